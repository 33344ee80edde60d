// Finger scripts (--input): any bytes either parse into events or give a message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/scripted_finger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto finger = engine::ScriptedFinger::Parse(text, "fuzz.json", error);
    if (!finger && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
