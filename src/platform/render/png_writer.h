#pragma once
// PNG files of RGBA pixels (rows from the top), for screenshots.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False with error naming the file when it cannot be written or the size is wrong;
// what: the kind of picture, for the message.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error,
              const char* what = "screenshot");

}  // namespace engine
