/*
 * Decides whether the machine is offline by scanning the text of the two kernel route tables for
 * one usable route. IsAirplaneMode reads the IPv4 table, then the IPv6 one only if the first gave
 * no route, and each text goes through ForEachLine, Fields and ParseHex. The path overrides are
 * unguarded globals, so set them while no probe is running.
 */
#include "platform/device/network_state.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace engine::Device {
namespace {

std::string g_ipv4Path;
std::string g_ipv6Path;

const std::string& IPv4Path() {
    static const std::string kDefault = "/proc/net/route";
    return g_ipv4Path.empty() ? kDefault : g_ipv4Path;
}
const std::string& IPv6Path() {
    static const std::string kDefault = "/proc/net/ipv6_route";
    return g_ipv6Path.empty() ? kDefault : g_ipv6Path;
}

// Runs of blanks count as one separator, so no field is empty. The views point into the caller's
// text and must not outlive it.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

template <class F>
void ForEachLine(std::string_view text, F&& f) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        f(text.substr(start, end - start));
        // Steps past the newline; a last line without one is still visited, and then start exceeds
        // the size and ends the loop.
        start = end + 1;
    }
}

bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

unsigned long ParseHex(std::string_view s) {
    unsigned long v = 0;
    for (char c : s) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : -1;
        // One bad digit makes the whole value 0, so a route with malformed flags counts as down.
        if (d < 0) return 0;
        v = v * 16 + static_cast<unsigned long>(d);
    }
    return v;
}

constexpr unsigned long kRouteUp = 0x1;

}  // namespace

// Columns: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
bool HasIPv4Route(std::string_view text) {
    bool found = false;
    bool header = true;
    ForEachLine(text, [&](std::string_view line) {
        // The IPv4 table opens with a line of column names; the IPv6 table has none, so
        // HasIPv6Route reads from its first line.
        if (header) {
            header = false;
            return;
        }
        auto f = Fields(line);
        if (f.size() < 4 || f[0] == "lo") return;
        if (ParseHex(f[3]) & kRouteUp) found = true;
    });
    return found;
}

// Columns: dest destLen src srcLen nextHop metric refCnt use flags iface
bool HasIPv6Route(std::string_view text) {
    bool found = false;
    ForEachLine(text, [&](std::string_view line) {
        auto f = Fields(line);
        if (f.size() < 10 || f[9] == "lo") return;
        if (!(ParseHex(f[8]) & kRouteUp)) return;
        // Link-local (fe80::/10) and multicast (ff00::/8) routes exist on any up
        // interface without a network behind it.
        std::string_view dest = f[0];
        if (dest.substr(0, 2) == "ff") return;
        // A /10 prefix fixes two bits of the third hex digit, leaving 8 to b: "fe90" is skipped,
        // "fec0" is not.
        if (dest.size() >= 3 && dest.substr(0, 2) == "fe" && dest[2] >= '8' && dest[2] <= 'b') return;
        found = true;
    });
    return found;
}

bool IsAirplaneMode() {
    std::string text;
    // A table that can't be read counts as having no route, so if both fail the answer is true.
    if (ReadFile(IPv4Path(), text) && HasIPv4Route(text)) return false;
    if (ReadFile(IPv6Path(), text) && HasIPv6Route(text)) return false;
    return true;
}

void SetRouteTablePaths(std::string ipv4Path, std::string ipv6Path) {
    g_ipv4Path = std::move(ipv4Path);
    g_ipv6Path = std::move(ipv6Path);
}

}  // namespace engine::Device
