/*
 * Collects a run's results as a tree of writers and turns it into JSON text. Plain values go
 * straight into a writer's own JSON object, while nested objects and list items are separate
 * writers that are merged in when Dump runs. RunReport keeps the callbacks that fill the tree.
 */
#include "platform/core/run_report.h"

#include <nlohmann/json.hpp>

namespace engine {

struct ReportWriter::Impl {
    // The ordered variant keeps keys in insertion order rather than sorting them.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
};

ReportWriter::ReportWriter() : m_impl(std::make_unique<Impl>()) {}
// Defined here because destroying m_impl needs the complete Impl type.
ReportWriter::~ReportWriter() = default;

// Setting a key again replaces its value and keeps its place. NaN and infinity are written as
// null.
void ReportWriter::Set(const std::string& key, double value) { m_impl->json[key] = value; }
void ReportWriter::Set(const std::string& key, int64_t value) { m_impl->json[key] = value; }
void ReportWriter::Set(const std::string& key, bool value) { m_impl->json[key] = value; }
void ReportWriter::Set(const std::string& key, const std::string& value) { m_impl->json[key] = value; }
void ReportWriter::Set(const std::string& key, const std::vector<double>& values) { m_impl->json[key] = values; }
void ReportWriter::Set(const std::string& key, const std::vector<std::string>& values) { m_impl->json[key] = values; }

// Asking again for the same key returns the same writer, so several callers can add to one
// section.
ReportWriter& ReportWriter::Object(const std::string& key) {
    for (size_t i = 0; i < m_childKeys.size(); ++i) {
        if (m_childKeys[i] == key) return *m_children[i];
    }
    // Reserves the key's place in the output; Build swaps in the real content.
    m_impl->json[key] = nlohmann::ordered_json::object();
    m_childKeys.push_back(key);
    // Held by pointer so that references already handed out survive growth of the vector.
    m_children.push_back(std::make_unique<ReportWriter>());
    return *m_children.back();
}

// A repeated call changes nothing, so items already appended stay.
void ReportWriter::EmptyList(const std::string& key) {
    for (const std::string& k : m_listKeys) {
        if (k == key) return;
    }
    m_impl->json[key] = nlohmann::ordered_json::array();
    m_listKeys.push_back(key);
    m_lists.emplace_back();
}

ReportWriter& ReportWriter::AppendToList(const std::string& key) {
    EmptyList(key);
    for (size_t i = 0; i < m_listKeys.size(); ++i) {
        if (m_listKeys[i] != key) continue;
        m_lists[i].push_back(std::make_unique<ReportWriter>());
        return *m_lists[i].back();
    }
    return *this;  // not reached: EmptyList made the list
}

struct ReportWriter::Builder {
    // Works recursively on a copy, so Dump can be called at any time and again later. Nested
    // content overwrites a plain value set under the same key, and a list overwrites an object.
    static nlohmann::ordered_json Build(const ReportWriter& w) {
        nlohmann::ordered_json out = w.m_impl->json;
        for (size_t i = 0; i < w.m_childKeys.size(); ++i) out[w.m_childKeys[i]] = Build(*w.m_children[i]);
        for (size_t i = 0; i < w.m_listKeys.size(); ++i) {
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const auto& item : w.m_lists[i]) list.push_back(Build(*item));
            out[w.m_listKeys[i]] = std::move(list);
        }
        return out;
    }
};

std::string ReportWriter::Dump(int indent) const { return Builder::Build(*this).dump(indent); }

namespace RunReport {
namespace {
std::vector<std::pair<int, Contributor>>& Contributors() {
    static std::vector<std::pair<int, Contributor>> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int AddContributor(Contributor contributor) {
    // Ids count up from 1 and are not reused after removal.
    int id = g_nextId++;
    Contributors().emplace_back(id, std::move(contributor));
    return id;
}

void RemoveContributor(int id) {
    std::erase_if(Contributors(), [id](auto& p) { return p.first == id; });
}

void Contribute(ReportWriter& writer) {
    // Walks the live list, so a contributor must not add or remove contributors while it runs.
    for (auto& [id, fn] : Contributors()) fn(writer);
}
}  // namespace RunReport

}  // namespace engine
