#pragma once
// Longs and bools over the device's plain key-value store (which holds only
// strings, ints and floats).
#include <cstdint>
#include <string_view>

class KeyValueStoreExtension {
public:
    // The string slot parsed as a signed 64-bit decimal: missing or empty gives
    // defaultValue, text that does not parse gives 0.
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static void SetLong(std::string_view key, int64_t value);
    // The int slot: 1 for true, 0 for false; any other number reads false.
    static void SetBool(std::string_view key, bool value);
    static bool GetBool(std::string_view key, bool defaultValue);
};
