/*
 * Turns marked-up text into styled runs in one pass from left to right. ReadTag recognises a tag
 * at each '<', and ParseRichText keeps a current style plus a stack of open tags, each holding the
 * style to restore. Whatever ReadTag or the stack rejects goes into the output as plain
 * characters, so no input is an error.
 */
#include "platform/ui/rich_text.h"

#include <charconv>
#include <cstdlib>

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Underline, Strike, Colour, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    size_t length = 0;  // characters of markup, brackets included
    Color colour;
    float size = 0.0f;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts 7 or 9 characters, '#' included, so the digits come in whole pairs and s[i + 1] stays in
// range. Without an alpha pair alpha stays 1: "#FF8000" gives 1, 128/255 (about 0.5), 0 and 1.
bool ParseHexColour(std::string_view s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool ParseSize(std::string_view s, float& out) {
    if (s.empty()) return false;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    // The whole string must be the number, so "12px" is refused, as are zero, negative sizes and
    // NaN.
    return ec == std::errc() && ptr == last && out > 0.0f;
}

// Reads a tag starting at markup[at] == '<'; false when it is not one we know.
bool ReadTag(std::string_view markup, size_t at, Tag& tag) {
    // The first '>' ends the tag whatever lies between. In "a < b <b>c" the first '<' yields the
    // body " b <b", which matches nothing, and the caller then resumes just after that '<' and
    // still finds the real tag.
    size_t close = markup.find('>', at);
    if (close == std::string_view::npos) return false;
    std::string_view body = markup.substr(at + 1, close - at - 1);
    tag = {};
    tag.length = close - at + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    if (body == "b")
        tag.kind = TagKind::Bold;
    else if (body == "i")
        tag.kind = TagKind::Italic;
    else if (body == "u")
        tag.kind = TagKind::Underline;
    else if (body == "s")
        tag.kind = TagKind::Strike;
    else if (tag.closing && body == "color")
        tag.kind = TagKind::Colour;
    else if (tag.closing && body == "size")
        tag.kind = TagKind::Size;
    else if (!tag.closing && body.starts_with("color=")) {
        tag.kind = TagKind::Colour;
        std::string_view value = body.substr(6);
        // Quotes around the colour are optional. The length check keeps a single '"' from counting
        // as both the opening and the closing quote.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!ParseHexColour(value, tag.colour)) return false;
    } else if (!tag.closing && body.starts_with("size=")) {
        tag.kind = TagKind::Size;
        if (!ParseSize(body.substr(5), tag.size)) return false;
    } else {
        return false;
    }
    return true;
}

struct OpenTag {
    TagKind kind;
    RichTextStyle before;  // the style to return to when it closes
};

}  // namespace

std::vector<RichTextRun> ParseRichText(std::string_view markup, const RichTextStyle& base) {
    std::vector<RichTextRun> runs;
    std::vector<OpenTag> open;
    RichTextStyle style = base;
    // Text joins the last run when the style is unchanged, so "a<b></b>c" gives one run "ac". This
    // is what keeps adjacent runs different in style.
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (runs.empty() || !(runs.back().style == style)) runs.push_back({std::string(), style});
        runs.back().text.append(piece);
    };

    size_t i = 0;
    while (i < markup.size()) {
        size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            append(markup.substr(i));
            break;
        }
        append(markup.substr(i, lt - i));
        Tag tag;
        bool handled = false;
        if (ReadTag(markup, lt, tag)) {
            if (!tag.closing) {
                // The style is saved before the switch changes it, so closing the tag brings back
                // exactly what surrounded it.
                open.push_back({tag.kind, style});
                switch (tag.kind) {
                    case TagKind::Bold: style.bold = true; break;
                    case TagKind::Italic: style.italic = true; break;
                    case TagKind::Underline: style.underline = true; break;
                    case TagKind::Strike: style.strikethrough = true; break;
                    case TagKind::Colour: style.color = tag.colour; break;
                    case TagKind::Size: style.size = tag.size; break;
                }
                handled = true;
            } else {
                // Closes the innermost open tag of its kind; tags opened inside it
                // close with it, as a browser would end them.
                for (size_t k = open.size(); k-- > 0;) {
                    if (open[k].kind == tag.kind) {
                        style = open[k].before;
                        open.resize(k);
                        handled = true;
                        break;
                    }
                }
            }
        }
        if (handled) {
            i = lt + tag.length;
        } else {
            // Only the '<' is emitted, not the whole rejected tag, because another tag may begin
            // inside it.
            append(markup.substr(lt, 1));
            i = lt + 1;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view markup) {
    std::string out;
    for (const RichTextRun& run : ParseRichText(markup)) out += run.text;
    return out;
}

}  // namespace engine
