#pragma once
// Writing a whole output file (the run report, a screenshot) so that a full disk or
// a failing device is noticed: every write, the flush and the close are checked.
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to path, replacing it; false with error naming the file and the reason.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// The same through a temporary file beside it, renamed over path once complete: a
// failed write leaves path as it was (or absent) and no half-written file behind.
bool ReplaceWholeFile(const std::string& path, std::string_view bytes, std::string& error);

// Whether a file can be made at path before any work is done for it: its folder exists
// and takes new files, and path is not a folder. False with error naming the path.
bool CanCreateFile(const std::string& path, std::string& error);

}  // namespace engine
