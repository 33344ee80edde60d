#pragma once
// Shared pieces of the fuzz harnesses: a private scratch folder per process and
// writing the fuzzer's bytes into it as a file the loaders read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzz_support {

// A folder of this process's own under the temporary directory, made on first use.
inline const std::string& ScratchDir(const char* harness) {
    static const std::string dir = [harness] {
        const auto path = std::filesystem::temp_directory_path() /
                          (std::string("aislemob_fuzz_") + harness + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

inline bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzz_support
