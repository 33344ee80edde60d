#include "platform/core/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    auto fail = [&](int code) {
        error = "cannot write '" + path + "': " + std::strerror(code);
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(errno);
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    int code = written == bytes.size() ? 0 : errno;
    // Buffered bytes reach the file system only here: a full disk often shows first at the flush.
    if (std::fflush(f) != 0 && code == 0) code = errno;
    if (std::fclose(f) != 0 && code == 0) code = errno;
    if (code != 0 || written != bytes.size()) return fail(code != 0 ? code : EIO);
    return true;
}

}  // namespace engine
