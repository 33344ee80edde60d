#pragma once
// Reading a whole input file the program was pointed at (an asset, a finger script).
// Only regular files are read: opening a FIFO or a device would block or never end,
// and a signal could not stop it. Sizes are bounded before anything is allocated.
#include <cstddef>
#include <string>

namespace engine {

enum class FileReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Ok;
    std::string reason;  // for everything but Ok: "is not a regular file", ...
    bool ok() const { return status == FileReadStatus::Ok; }
};

// Reads path into out; never blocks on a FIFO and refuses files over maxBytes.
FileReadResult ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out);

}  // namespace engine
