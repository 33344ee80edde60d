#pragma once
// Writing a whole output file (the run report, a screenshot) so that a full disk or
// a failing device is noticed: every write, the flush and the close are checked.
#include <string>
#include <string_view>

namespace engine {

// Writes bytes to path, replacing it; false with error naming the file and the reason.
bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
