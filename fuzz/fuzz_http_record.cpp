// Server answers mapped onto a record type: every field kind the records use.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/vector.h"
#include "services/http/server_data.h"
#include "services/save/project_starter_data.h"

namespace {

// Holds members of different types so that one body can exercise their conversions side by side.
// DescribeFields pairs each JSON name with its member, which is how MapJSON finds where a value
// goes.
struct FuzzRecord : ServerData {
    std::string m_text;
    int m_count = 0;
    int64_t m_big = 0;
    uint8_t m_small = 0;
    float m_ratio = 0.0f;
    double m_wide = 0.0;
    bool m_flag = false;
    std::vector<int> m_list;
    std::map<std::string, float> m_map;
    engine::Vector3 m_vector;
    static void DescribeFields(engine::FieldTable<FuzzRecord>& t) {
        t.Field("m_text", &FuzzRecord::m_text)
            .Field("m_count", &FuzzRecord::m_count)
            .Field("m_big", &FuzzRecord::m_big)
            .Field("m_small", &FuzzRecord::m_small)
            .Field("m_ratio", &FuzzRecord::m_ratio)
            .Field("m_wide", &FuzzRecord::m_wide)
            .Field("m_flag", &FuzzRecord::m_flag)
            .Field("m_list", &FuzzRecord::m_list)
            .Field("m_map", &FuzzRecord::m_map)
            .Field("m_vector", &FuzzRecord::m_vector);
    }
    // Makes a new record and leaves this one unchanged, which is why a const, default-constructed
    // object can serve as the factory.
    std::shared_ptr<ServerData> CreateFromJSON(const std::string& json) const override {
        return MapJSON<FuzzRecord>(json);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built from pointer and length, so zero bytes inside the input stay part of the body.
    const std::string body(reinterpret_cast<const char*>(data), size);
    const FuzzRecord recordType;
    std::shared_ptr<ServerData> record = recordType.CreateFromJSON(body);
    // No record exactly when the text is not a JSON object, and then the problem is named.
    const std::string problem = ServerData::DescribeJSONProblem(body);
    // The trap ends the process, which makes the fuzzer keep the input that broke the rule.
    if (!record && problem.empty()) __builtin_trap();
    if (record && !problem.empty()) __builtin_trap();
    // A record type of the game gets the same body; its result is not checked, only that the call
    // returns.
    const ProjectStarterData starterType;
    (void)starterType.CreateFromJSON(body);
    return 0;
}
