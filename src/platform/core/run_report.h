#pragma once
// The JSON summary a run writes with --report. Subsystems add their sections through
// contributors, so the front end does not need to know every part of the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ReportWriter {
public:
    ReportWriter();
    ~ReportWriter();
    ReportWriter(const ReportWriter&) = delete;
    ReportWriter& operator=(const ReportWriter&) = delete;

    void Set(const std::string& key, double value);
    void Set(const std::string& key, int64_t value);
    void Set(const std::string& key, int value) { Set(key, static_cast<int64_t>(value)); }
    void Set(const std::string& key, bool value);
    void Set(const std::string& key, const std::string& value);
    void Set(const std::string& key, const char* value) { Set(key, std::string(value)); }
    void Set(const std::string& key, const std::vector<double>& values);
    void Set(const std::string& key, const std::vector<std::string>& values);
    // A nested object; the returned writer lives as long as this one.
    ReportWriter& Object(const std::string& key);
    // A new object at the end of the list under key (an empty list is written too, once asked for).
    ReportWriter& AppendToList(const std::string& key);
    // The list under key, empty, when nothing is appended.
    void EmptyList(const std::string& key);

    std::string Dump(int indent = 2) const;

private:
    struct Impl;
    struct Builder;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::unique_ptr<ReportWriter>> m_children;
    std::vector<std::string> m_childKeys;
    std::vector<std::string> m_listKeys;
    std::vector<std::vector<std::unique_ptr<ReportWriter>>> m_lists;
};

namespace RunReport {
using Contributor = std::function<void(ReportWriter&)>;
// Contributors run in registration order when the report is written.
int AddContributor(Contributor contributor);
void RemoveContributor(int id);
void Contribute(ReportWriter& writer);
}  // namespace RunReport

}  // namespace engine
