#pragma once
// One process at a time holds a data folder: a lock file in it ("aislemob.lock")
// carries an advisory lock of the operating system and the holder's process id.
// The system drops the lock when its holder dies however it dies, so a lock file
// left behind by a crashed or killed run is simply taken over by the next one.
#include <cstdint>
#include <string>

namespace engine {

class DataDirLock {
public:
    static constexpr const char* FILE_NAME = "aislemob.lock";

    DataDirLock() = default;
    ~DataDirLock() { Release(); }
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the folder. False when another live process holds it (error names the
    // folder and that process) or the lock file cannot be made.
    bool Acquire(const std::string& dir, std::string& error);
    // Gives the folder up and removes the lock file.
    void Release();
    bool held() const { return m_fd >= 0; }
    // The process id the lock file named before this lock took it (0: none or unreadable).
    int64_t previousHolder() const { return m_previousHolder; }
    // The process id written in dir's lock file, 0 when there is none.
    static int64_t HolderOf(const std::string& dir);

private:
    bool TryAcquire(const std::string& dir, std::string& error);

    int m_fd = -1;
    std::string m_path;
    int64_t m_previousHolder = 0;
};

}  // namespace engine
