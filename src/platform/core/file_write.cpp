/*
 * Writes byte strings through C stdio and turns failures into an error text naming the path.
 * ReplaceWholeFile runs WriteWholeFile on a temporary name and then moves the finished copy into
 * place with one rename. CanCreateFile only inspects the path and its folder and creates nothing,
 * so the later write still needs its own check.
 */
#include "platform/core/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace engine {

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    auto fail = [&](int code) {
        error = "cannot write '" + path + "': " + std::strerror(code);
        return false;
    };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(errno);
    const size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // A short write is remembered instead of returned, so the file still gets closed; the first
    // error code wins over later ones.
    int code = written == bytes.size() ? 0 : errno;
    // Buffered bytes reach the file system only here: a full disk often shows first at the flush.
    if (std::fflush(f) != 0 && code == 0) code = errno;
    if (std::fclose(f) != 0 && code == 0) code = errno;
    if (code != 0 || written != bytes.size()) return fail(code != 0 ? code : EIO);
    return true;
}

bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    // The process id keeps two running programs off each other's temporary file, and sharing the
    // folder keeps the rename within one directory.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    if (!WriteWholeFile(temporary, bytes, error)) {
        std::remove(temporary.c_str());
        // The inner message names the temporary file, so only the reason after its last ": " is
        // kept and put behind the real path.
        error = "cannot write '" + path + "': " + error.substr(error.rfind(": ") + 2);
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        std::remove(temporary.c_str());
        error = "cannot write '" + path + "': " + std::strerror(code);
        return false;
    }
    return true;
}

bool CanCreateFile(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    auto fail = [&](const std::string& why) {
        error = "cannot write '" + path + "': " + why;
        return false;
    };
    std::error_code ec;
    if (path.empty()) return fail("no file name");
    if (fs::is_directory(path, ec)) return fail("it is a folder");
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "out.txt" has no parent path and means the current directory.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) return fail("there is no folder '" + folder.string() + "'");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return fail(std::strerror(errno));
    return true;
}

}  // namespace engine
