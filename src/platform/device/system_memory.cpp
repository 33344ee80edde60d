/*
 * Finds the total memory by parsing /proc/meminfo, and falls back to page count times page size
 * when the file can't be opened or the parser returns -1.
 */
#include "platform/device/system_memory.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace engine::Device {

int64_t ParseMemTotalMB(std::string_view text) {
    constexpr std::string_view kLabel = "MemTotal:";
    size_t at = text.find(kLabel);
    if (at == std::string_view::npos) return -1;
    size_t pos = at + kLabel.size();
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    int64_t kib = 0;
    // from_chars doesn't skip leading blanks, hence the loop above. The figure is in KiB: 16384256
    // gives 16000 MB, rounded down.
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), kib);
    if (ec != std::errc() || end == text.data() + pos || kib < 0) return -1;
    return kib / 1024;
}

int SystemMemorySizeMB() {
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::stringstream buffer;
        buffer << in.rdbuf();
        int64_t mb = ParseMemTotalMB(buffer.str());
        if (mb >= 0) return static_cast<int>(mb);
    }
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<int64_t>(pages) * pageSize / (1024 * 1024));
}

}  // namespace engine::Device
