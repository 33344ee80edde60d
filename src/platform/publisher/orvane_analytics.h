#pragma once
// Analytics transport: every event sent becomes one JSON line in analytics.jsonl in
// the data directory; nothing leaves the machine. Past the rotation size the file
// is renamed to analytics.jsonl.1 (replacing an older one) and a fresh one begun.
//
// Line format: {"seq":N,"time":unix-ms,"kind":K,"event":NAME,"params":{...}}
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/publisher/analytics_schemas.h"
#include "platform/publisher/generic_event.h"

namespace engine {

class OrvaneAnalytics {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr uint64_t DEFAULT_ROTATE_BYTES = 10ull * 1024 * 1024;

    OrvaneAnalytics() = default;
    ~OrvaneAnalytics();
    OrvaneAnalytics(const OrvaneAnalytics&) = delete;
    OrvaneAnalytics& operator=(const OrvaneAnalytics&) = delete;

    // Sends to <dir>/analytics.jsonl; an empty dir keeps events in memory only.
    void Open(const std::string& dir);
    // Sends the open events and closes the file.
    void Close();

    // Opens an event and returns its handle (> 0).
    int AddEventWithKey(GenericEvent event);
    // The open event of that handle; null when it is not open (logged).
    GenericEvent* GetOrJoinEventWithKey(int key);
    // Sends and forgets the event of that handle.
    void CloseEventWithKey(int key);

    // Sends an event at once.
    void AddEvent(const AnalyticsEvent& event);
    // The open event of a schema type, opened when none is: it collects counts
    // until CloseEvent<T>() or Close sends it.
    template <class T>
    T& GetOrJoinEvent();
    template <class T>
    void CloseEvent();

    // Where lines go; a test swaps in a small threshold to see rotation.
    void SetRotateBytes(uint64_t bytes) { m_rotateBytes = bytes; }
    const std::string& FilePath() const { return m_path; }
    uint64_t EventsSent() const { return m_sequence; }
    // The time stamp in lines; tests fix it.
    void SetClock(std::function<int64_t()> unixMillis) { m_clock = std::move(unixMillis); }

private:
    void Send(const AnalyticsRecord& record);
    void Write(const std::string& line);
    bool OpenFile();

    std::string m_path;
    std::FILE* m_file = nullptr;
    uint64_t m_fileBytes = 0;
    bool m_writeFailed = false;  // a failed write was reported for this run
    uint64_t m_rotateBytes = DEFAULT_ROTATE_BYTES;
    uint64_t m_sequence = 0;
    int m_nextKey = 1;
    std::map<int, GenericEvent> m_open;
    std::unordered_map<std::type_index, std::unique_ptr<AnalyticsEvent>> m_joined;
    std::function<int64_t()> m_clock;
};

template <class T>
T& OrvaneAnalytics::GetOrJoinEvent() {
    auto& slot = m_joined[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>();
    return static_cast<T&>(*slot);
}

template <class T>
void OrvaneAnalytics::CloseEvent() {
    auto it = m_joined.find(std::type_index(typeid(T)));
    if (it == m_joined.end()) return;
    std::unique_ptr<AnalyticsEvent> event = std::move(it->second);
    m_joined.erase(it);
    Send(event->ToRecord());
}

}  // namespace engine
