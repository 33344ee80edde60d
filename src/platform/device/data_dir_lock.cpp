#include "platform/device/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

std::string LockPath(const std::string& dir) { return (std::filesystem::path(dir) / DataDirLock::FILE_NAME).string(); }

int64_t ReadPid(int fd) {
    char text[32] = {};
    const ssize_t n = pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    return std::strtoll(text, nullptr, 10);
}

}  // namespace

int64_t DataDirLock::HolderOf(const std::string& dir) {
    std::ifstream in(LockPath(dir));
    int64_t pid = 0;
    in >> pid;
    return in ? pid : 0;
}

bool DataDirLock::Acquire(const std::string& dir, std::string& error) {
    Release();
    // A holder that is just leaving removes the file it locked; a lock on that
    // removed file would guard nothing, so take the one that is there now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!TryAcquire(dir, error)) return false;
        struct stat named {
        }, locked{};
        if (::stat(m_path.c_str(), &named) == 0 && ::fstat(m_fd, &locked) == 0 && named.st_ino == locked.st_ino &&
            named.st_dev == locked.st_dev) {
            return true;
        }
        ::close(m_fd);
        m_fd = -1;
    }
    error = "cannot lock the data folder '" + dir + "': its lock file keeps being replaced";
    return false;
}

bool DataDirLock::TryAcquire(const std::string& dir, std::string& error) {
    const std::string path = LockPath(dir);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create the lock file '" + path + "': " + std::strerror(errno);
        return false;
    }
    const int64_t named = ReadPid(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int why = errno;
        ::close(fd);
        if (why == EWOULDBLOCK) {
            error = "the data folder '" + dir + "' is in use by another Aisle Mob (process " + std::to_string(named) +
                    ", lock file '" + path + "'); close it first, or run this one without saving: --data-dir " + dir +
                    " --read-only";
        } else {
            error = "cannot lock '" + path + "': " + std::strerror(why);
        }
        return false;
    }
    // Ours now, whatever the file said: whoever wrote it no longer holds it.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        error = "cannot write the lock file '" + path + "': " + std::strerror(errno);
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_previousHolder = named;
    return true;
}

void DataDirLock::Release() {
    if (m_fd < 0) return;
    // Removed while still locked, so a new run never locks a file that is going away.
    ::unlink(m_path.c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace engine
