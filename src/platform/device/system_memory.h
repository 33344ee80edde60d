#pragma once
// The machine's system memory, as the OS reports it.
#include <cstdint>
#include <string_view>

namespace engine::Device {

// Total system memory in megabytes (MemTotal of /proc/meminfo, else sysconf);
// 0 when neither answers.
int SystemMemorySizeMB();

// MemTotal of a /proc/meminfo text, in megabytes; -1 when absent or malformed.
int64_t ParseMemTotalMB(std::string_view meminfoText);

}  // namespace engine::Device
