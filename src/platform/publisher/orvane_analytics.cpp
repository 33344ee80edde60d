/*
 * Turns analytics events into JSON lines appended to a local file. Keyed and per-type events wait
 * in two maps until closed, while AddEvent skips the maps. All of them end in Send, which numbers
 * the record, and Write, which opens the file on first need and rotates it. Open has to come first
 * for lines to reach disk, since an empty path makes Send count the event and stop there.
 */
#include "platform/publisher/orvane_analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace engine {

OrvaneAnalytics::~OrvaneAnalytics() { Close(); }

void OrvaneAnalytics::Open(const std::string& dir) {
    // Runs before the path changes, so events still pending go to the previous file under its own
    // sequence numbers.
    Close();
    m_path = dir.empty() ? std::string() : (std::filesystem::path(dir) / FILE_NAME).string();
    m_sequence = 0;
    m_writeFailed = false;
}

void OrvaneAnalytics::Close() {
    // Events still open when the session ends go out as they stand.
    auto open = std::move(m_open);
    m_open.clear();
    for (const auto& [key, event] : open) Send(event.ToRecord());
    auto joined = std::move(m_joined);
    m_joined.clear();
    for (const auto& [type, event] : joined) Send(event->ToRecord());
    // Has to follow both loops, because Send opens the file if none is open yet.
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
    m_fileBytes = 0;
}

int OrvaneAnalytics::AddEventWithKey(GenericEvent event) {
    // Open and Close leave the counter alone, so a handle from an earlier session does not match a
    // later event.
    int key = m_nextKey++;
    m_open.emplace(key, std::move(event));
    return key;
}

GenericEvent* OrvaneAnalytics::GetOrJoinEventWithKey(int key) {
    auto it = m_open.find(key);
    if (it == m_open.end()) {
        Log::Error("Analytics event " + std::to_string(key) + " is not open");
        return nullptr;
    }
    // Map nodes stay put when others are added or erased, so the pointer holds until this event is
    // closed or Close runs.
    return &it->second;
}

void OrvaneAnalytics::CloseEventWithKey(int key) {
    auto it = m_open.find(key);
    if (it == m_open.end()) {
        Log::Error("Analytics event " + std::to_string(key) + " is not open");
        return;
    }
    GenericEvent event = std::move(it->second);
    m_open.erase(it);
    Send(event.ToRecord());
}

void OrvaneAnalytics::AddEvent(const AnalyticsEvent& event) { Send(event.ToRecord()); }

void OrvaneAnalytics::Send(const AnalyticsRecord& record) {
    ++m_sequence;
    if (m_path.empty()) return;
    int64_t now =
        m_clock
            ? m_clock()
            : std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count();
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& param : record.params) {
        // A lambda may not capture a structured binding before C++20's P1091 (clang 14).
        nlohmann::ordered_json& slot = params[param.first];
        std::visit([&slot](const auto& v) { slot = v; }, param.second);
    }
    nlohmann::ordered_json line;
    line["seq"] = m_sequence;
    line["time"] = now;
    line["kind"] = record.kind;
    line["event"] = record.name;
    line["params"] = std::move(params);
    // Invalid UTF-8 in a name or parameter is replaced rather than dropping the line.
    Write(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

bool OrvaneAnalytics::OpenFile() {
    m_file = std::fopen(m_path.c_str(), "ab");
    if (!m_file) {
        Log::Error("Analytics file '" + m_path + "' could not be opened; events are dropped");
        // An empty path makes later Sends stop early, so the failure is logged once, not per
        // event, until Open sets a path again.
        m_path.clear();
        return false;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(m_path, ec);
    // Append mode keeps lines from earlier runs, so their size counts towards rotation too.
    m_fileBytes = ec ? 0 : size;
    return true;
}

// With a limit of 100 and 80 bytes held, a 20-byte line still fits (100 is not above 100) but a
// 30-byte one rotates first. An empty file takes a line of whatever length.
void OrvaneAnalytics::Write(const std::string& line) {
    if (!m_file && !OpenFile()) return;
    // Lines are never split across files; a file only rotates once it holds some.
    if (m_fileBytes > 0 && m_fileBytes + line.size() > m_rotateBytes) {
        std::fclose(m_file);
        m_file = nullptr;
        std::error_code ec;
        std::filesystem::rename(m_path, m_path + ".1", ec);
        if (ec) Log::Error("Analytics file '" + m_path + "' could not be rotated: " + ec.message());
        if (!OpenFile()) return;
    }
    const bool written = std::fwrite(line.data(), 1, line.size(), m_file) == line.size();
    if ((!written || std::fflush(m_file) != 0) && !m_writeFailed) {
        // Said once: a full disk would otherwise repeat it for every event.
        m_writeFailed = true;
        Log::Error("Analytics events could not be written to '" + m_path + "': " + std::strerror(errno));
    }
    m_fileBytes += line.size();
}

}  // namespace engine
