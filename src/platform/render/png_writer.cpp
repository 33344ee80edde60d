/*
 * Checks the pixel buffer against the stated size, encodes it to PNG bytes in memory and writes
 * them in one go; each failure returns false with a message that starts with what.
 */
#include "platform/render/png_writer.h"

#include <stb_image_write.h>

#include "platform/core/file_write.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error,
              const char* what) {
    // Widening before multiplying keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        error = std::string(what) + " '" + path + "': no image of that size to write";
        return false;
    }
    // Encoded in memory first, so that the file write itself can be checked to the close.
    std::string png;
    // Captures nothing, so it converts to the plain function pointer stb needs; the string arrives
    // through context.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = std::string(what) + " '" + path + "': the image could not be encoded";
        return false;
    }
    std::string writeError;
    if (!WriteWholeFile(path, png, writeError)) {
        error = std::string(what) + " " + writeError;
        return false;
    }
    return true;
}

}  // namespace engine
