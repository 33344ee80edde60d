/*
 * Reads a whole regular file into a string, up to a byte limit, and reports failure as a status
 * with a reason phrased to follow the file's name. The size is tested twice, once from the file's
 * metadata and again while reading. On every failure out is left empty and the descriptor, if
 * opened, is closed.
 */
#include "platform/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string SizeText(size_t bytes) {
    // 3145728 gives "3 MiB", while 1500000 stays "1500000 bytes", so the limit is never rounded.
    if (bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult Fail(FileReadStatus status, std::string reason) { return {status, std::move(reason)}; }

}  // namespace

FileReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out) {
    out.clear();
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        return Fail(e == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed,
                    e == ENOENT ? "does not exist" : std::string("cannot be opened: ") + std::strerror(e));
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the file checked is the one read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Fail(FileReadStatus::NotRegular, "is not a regular file");
    }
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes) {
        ::close(fd);
        return Fail(FileReadStatus::TooLarge, "is larger than the limit of " + SizeText(maxBytes));
    }
    // Read to the end rather than trusting the size: the file may change meanwhile.
    out.reserve(static_cast<size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A signal interrupted the call before any data arrived, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first because close may overwrite errno.
            const int e = errno;
            ::close(fd);
            out.clear();
            return Fail(FileReadStatus::Failed, std::string("cannot be read: ") + std::strerror(e));
        }
        if (n == 0) break;
        // Checked before appending, so out never exceeds maxBytes; a file of exactly maxBytes
        // passes.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            out.clear();
            return Fail(FileReadStatus::TooLarge, "is larger than the limit of " + SizeText(maxBytes));
        }
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return {};
}

}  // namespace engine
