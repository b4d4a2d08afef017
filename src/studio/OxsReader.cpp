#include "studio/OxsReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>

namespace {

// Whether `text` is well-formed UTF-8 without NUL bytes: no stray continuation bytes, no
// overlong forms, no surrogates, nothing past U+10FFFF (a UTF-16 file reads as NULs here).
bool IsUtf8Text(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == 0) {
            return false;
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uint32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            more = 1;
            c = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2;
            c = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3;
            c = b & 0x07u;
        } else {
            return false;
        }
        if (i + static_cast<size_t>(more) >= text.size()) {
            return false;  // cut short
        }
        for (int k = 1; k <= more; ++k) {
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (n & 0x3Fu);
        }
        static constexpr uint32_t LEAST[] = {0, 0x80, 0x800, 0x10000};
        if (c < LEAST[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(more) + 1;
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
            std::tolower(static_cast<unsigned char>(word[i]))) {
            return false;
        }
    }
    return true;
}

// Looks over the raw text before any parser sees it: no document type (entities, external
// resources), no nesting deeper than MAX_DEPTH. Comments, processing instructions and CDATA
// are stepped over; quoted attribute values may hold any character.
bool Screen(std::string_view text, std::string& error) {
    int depth = 0;
    size_t i = 0;
    auto skipTo = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        if (text.compare(i, 4, "<!--") == 0) {
            skipTo("-->");
        } else if (text.compare(i, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
        } else if (text.compare(i, 2, "<?") == 0) {
            skipTo("?>");
        } else if (text.compare(i, 2, "<!") == 0) {
            if (StartsWithNoCase(text, i, "<!DOCTYPE") || StartsWithNoCase(text, i, "<!ENTITY")) {
                error = "the file declares a document type or entities, which no pattern needs";
            } else {
                error = "the file holds a declaration no pattern needs";
            }
            return false;
        } else if (text.compare(i, 2, "</") == 0) {
            --depth;
            skipTo(">");
        } else {
            // An element's start tag: to its '>', over quoted values.
            char quote = 0;
            size_t j = i + 1;
            for (; j < text.size(); ++j) {
                const char c = text[j];
                if (quote) {
                    quote = c == quote ? 0 : quote;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                }
            }
            if (j >= text.size()) {
                error = "the file ends inside a tag";
                return false;
            }
            if (text[j - 1] != '/' && ++depth > OxsReader::MAX_DEPTH) {
                error = "the file nests deeper than " + std::to_string(OxsReader::MAX_DEPTH) +
                        " elements, which no pattern does";
                return false;
            }
            i = j + 1;
        }
    }
    return true;
}

bool Hex(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') {
        text.remove_prefix(1);
    }
    if (text.size() != 6) {
        return false;
    }
    uint8_t bytes[3];
    for (int k = 0; k < 3; ++k) {
        int v = 0;
        for (int d = 0; d < 2; ++d) {
            const char c =
                static_cast<char>(std::tolower(static_cast<unsigned char>(text[k * 2 + d])));
            const int n = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (n < 0) {
                return false;
            }
            v = v * 16 + n;
        }
        bytes[k] = static_cast<uint8_t>(v);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], 255);
    return true;
}

// A whole number attribute, or `fallback` when missing or not a number.
long Number(const pugi::xml_node& node, const char* name, long fallback) {
    const pugi::xml_attribute a = node.attribute(name);
    if (!a) {
        return fallback;
    }
    const char* text = a.value();
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    return end == text ? fallback : v;
}

// Element names compared without case: programs differ in how they write them.
pugi::xml_node Child(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node n : parent.children()) {
        if (n.type() == pugi::node_element && strcasecmp(n.name(), name) == 0) {
            return n;
        }
    }
    return {};
}

bool Named(const pugi::xml_node& n, const char* name) {
    return n.type() == pugi::node_element && strcasecmp(n.name(), name) == 0;
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool OxsReader::Read(const std::vector<uint8_t>& bytes, int maxSide, Pattern& pattern,
                     std::string& error) {
    pattern = Pattern{};
    if (!Parse(bytes, maxSide, pattern, error)) {
        pattern = Pattern{};  // nothing half-read
        return false;
    }
    return true;
}

namespace {

// The checks before any XML is read, then the parse: the document, or false with `error`.
bool LoadDocument(const std::vector<uint8_t>& bytes, pugi::xml_document& doc, std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return false;
    }
    if (bytes.size() > OxsReader::MAX_BYTES) {
        error = "the file is larger than " + std::to_string(OxsReader::MAX_BYTES >> 20) +
                " MB, more than any pattern a board holds";
        return false;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.remove_prefix(3);
    }
    if (!IsUtf8Text(text)) {
        error = "the file is not UTF-8 text";
        return false;
    }
    if (!Screen(text, error)) {
        return false;
    }
    // No doctype, no processing instructions, no entity of the file's own: only the five XML
    // ones and character references are read.
    const pugi::xml_parse_result parsed = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default & ~pugi::parse_doctype, pugi::encoding_utf8);
    if (!parsed) {
        error = std::string("the file is not well-formed XML: ") + parsed.description() +
                " at byte " + std::to_string(parsed.offset);
        return false;
    }
    return true;
}

// The threads of <palette> into `pattern`, and where each palette index went. Item 0 is the
// cloth; indices may skip numbers.
std::map<long, size_t> ReadThreads(const pugi::xml_node& chart, OxsReader::Pattern& pattern) {
    std::map<long, size_t> threadAt;
    const pugi::xml_node palette = Child(chart, "palette");
    if (!palette) {
        return threadAt;
    }
    long next = 0;
    for (pugi::xml_node item : palette.children()) {
        if (!Named(item, "palette_item")) {
            continue;
        }
        const long index = Number(item, "index", next);
        next = index + 1;
        if (index <= 0 || threadAt.count(index)) {
            continue;  // the cloth, or an index given twice (the first one holds)
        }
        OxsReader::Thread t;
        t.index = static_cast<int>(index);
        t.number = item.attribute("number").value();
        t.name = item.attribute("name").value();
        t.symbol = item.attribute("symbol").value();
        if (!Hex(item.attribute("color").value(), t.colour)) {
            t.colour = Color::FromBytes(128, 128, 128, 255);  // a thread without a colour
        }
        threadAt[index] = pattern.threads.size();
        pattern.threads.push_back(std::move(t));
    }
    return threadAt;
}

// The full stitches of <fullstitches> as the pattern's picture, at most maxSide a side.
bool ReadPicture(const pugi::xml_node& chart, const std::map<long, size_t>& threadAt, int maxSide,
                 OxsReader::Pattern& pattern, std::string& error) {
    const pugi::xml_node properties = Child(chart, "properties");
    pattern.title = properties.attribute("charttitle").value();
    long width = Number(properties, "chartwidth", 0);
    long height = Number(properties, "chartheight", 0);
    struct Stitch {
        long x, y, palindex;
    };
    std::vector<Stitch> stitches;
    const pugi::xml_node full = Child(chart, "fullstitches");
    for (pugi::xml_node s : full.children()) {
        if (Named(s, "stitch")) {
            stitches.push_back({Number(s, "x", -1), Number(s, "y", -1), Number(s, "palindex", -1)});
        }
    }
    // A file without a size is as large as its stitches reach.
    if (width <= 0 || height <= 0) {
        width = height = 0;
        for (const Stitch& s : stitches) {
            if (s.x >= 0 && s.y >= 0 && s.x < maxSide * 4 && s.y < maxSide * 4) {
                width = std::max(width, s.x + 1);
                height = std::max(height, s.y + 1);
            }
        }
    }
    if (width <= 0 || height <= 0) {
        error = "the pattern has no size and no stitches";
        return false;
    }
    if (width > maxSide || height > maxSide) {
        error = "the pattern is " + std::to_string(width) + " x " + std::to_string(height) +
                " stitches and a board holds at most " + std::to_string(maxSide) + " x " +
                std::to_string(maxSide);
        return false;
    }
    Texture& picture = pattern.picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color{});
    for (const Stitch& s : stitches) {
        auto thread = threadAt.find(s.palindex);
        if (s.x < 0 || s.y < 0 || s.x >= width || s.y >= height || thread == threadAt.end()) {
            ++pattern.badStitches;
            continue;
        }
        // The file counts rows from the top; the picture's row 0 is its bottom.
        Color& cell = picture.pixels[static_cast<size_t>((height - 1 - s.y) * width + s.x)];
        pattern.stitches += cell.a == 0 ? 1 : 0;
        cell = pattern.threads[thread->second].colour;
    }
    if (pattern.stitches == 0) {
        error = "the pattern has no full stitches";
        return false;
    }
    return true;
}

// Counts what the board leaves out: part stitches, backstitches, knots, beads and the rest.
void CountLeftOut(const pugi::xml_node& chart, OxsReader::Pattern& pattern) {
    for (pugi::xml_node n : Child(chart, "partstitches").children()) {
        pattern.partStitches += Named(n, "partstitch") ? 1 : 0;
    }
    for (pugi::xml_node n : Child(chart, "backstitches").children()) {
        pattern.backstitches += Named(n, "backstitch") ? 1 : 0;
    }
    for (pugi::xml_node n : Child(chart, "ornaments_inc_knots_and_beads").children()) {
        if (!Named(n, "object")) {
            continue;
        }
        const std::string type = n.attribute("objecttype").value();
        if (type.find("knot") != std::string::npos) {
            ++pattern.knots;
        } else if (type.find("bead") != std::string::npos) {
            ++pattern.beads;
        } else {
            ++pattern.otherObjects;
        }
    }
}

}  // namespace

bool OxsReader::Parse(const std::vector<uint8_t>& bytes, int maxSide, Pattern& pattern,
                      std::string& error) {
    pugi::xml_document doc;
    if (!LoadDocument(bytes, doc, error)) {
        return false;
    }
    const pugi::xml_node chart = Child(doc, "chart");
    if (!chart) {
        error = "the file is XML but not a pattern: it has no <chart>";
        return false;
    }
    const std::map<long, size_t> threadAt = ReadThreads(chart, pattern);
    if (pattern.threads.empty()) {
        error = "the pattern lists no threads";
        return false;
    }
    if (!ReadPicture(chart, threadAt, maxSide, pattern, error)) {
        return false;
    }
    CountLeftOut(chart, pattern);
    return true;
}

std::string OxsReader::LeftOut(const Pattern& p) {
    std::vector<std::string> parts;
    if (p.partStitches) {
        parts.push_back(Plural(p.partStitches, "part stitch", "part stitches"));
    }
    if (p.backstitches) {
        parts.push_back(Plural(p.backstitches, "backstitch", "backstitches"));
    }
    if (p.knots) {
        parts.push_back(Plural(p.knots, "knot", "knots"));
    }
    if (p.beads) {
        parts.push_back(Plural(p.beads, "bead", "beads"));
    }
    if (p.otherObjects) {
        parts.push_back(Plural(p.otherObjects, "other ornament", "other ornaments"));
    }
    if (p.badStitches) {
        parts.push_back(Plural(p.badStitches, "stitch outside the chart or of no listed thread",
                               "stitches outside the chart or of no listed thread"));
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + parts[i];
    }
    return text;
}
