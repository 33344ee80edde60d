#pragma once
// FNV-1a, 64 bits: a stable hash for pinning a simulation's exact result in a test.
#include <cstdint>
#include <cstring>
#include <string_view>

namespace testing_support {

class FnvHash {
public:
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            m_value ^= bytes[i];
            m_value *= 0x100000001b3ull;
        }
    }
    void Add(std::string_view text) { Add(text.data(), text.size()); }
    // The float's bits, so -0 and 0 or two NaNs that print alike still differ.
    void Add(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        Add(&bits, sizeof bits);
    }
    uint64_t value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

}  // namespace testing_support
