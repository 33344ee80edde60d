/*
 * Keeps 64-bit integers as decimal text and bools as 1 or 0, reaching the device store through one
 * helper.
 */
#include "services/save/key_value_store_extension.h"

#include <charconv>
#include <string>

#include "platform/publisher/orvane.h"

namespace {
engine::DeviceKeyValueStore& Store() { return engine::Orvane::Core().KeyValueStore(); }
}  // namespace

int64_t KeyValueStoreExtension::GetLong(std::string_view key, int64_t defaultValue) {
    std::string text = Store().GetString(key, "");
    if (text.empty()) return defaultValue;
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes a leading minus but no plus, so the plus is stepped over: "+12" gives 12.
    if (*begin == '+') {  // decimal text may carry its sign either way
        ++begin;
        // Without this test "+-5" would parse as -5.
        if (begin != end && *begin == '-') return 0;
    }
    auto [stop, ec] = std::from_chars(begin, end, value);
    // Catches missing digits, values beyond 64 bits and trailing characters: "12a" gives 0, not
    // 12.
    if (ec != std::errc() || stop != end) return 0;
    return value;
}

void KeyValueStoreExtension::SetLong(std::string_view key, int64_t value) {
    Store().SetString(key, std::to_string(value));
}

void KeyValueStoreExtension::SetBool(std::string_view key, bool value) { Store().SetInt(key, value ? 1 : 0); }

bool KeyValueStoreExtension::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}
