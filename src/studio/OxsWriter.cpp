#include "studio/OxsWriter.h"

#include <cstdio>
#include <map>

#include "studio/SymbolTable.h"

namespace {

// Text made safe for an attribute value.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\n':
                out += "&#10;";
                break;
            default:
                // Other control characters have no place in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
                    out += c;
                }
        }
    }
    return out;
}

uint32_t Key(const Color& c) {
    return (static_cast<uint32_t>(Color::ToByte(c.r)) << 16) |
           (static_cast<uint32_t>(Color::ToByte(c.g)) << 8) | Color::ToByte(c.b);
}

std::string HexOf(uint32_t rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return buffer;
}

}  // namespace

std::string OxsWriter::Write(const Texture& picture, const ThreadCatalogue& threads,
                             const std::string& title, const std::vector<Color>& palette,
                             int strands) {
    // Palette indices from 1, in the game's order, then any colour it lacks.
    std::map<uint32_t, int> indexOf;
    std::vector<Color> colours;
    auto add = [&](const Color& c) {
        if (indexOf.emplace(Key(c), static_cast<int>(colours.size()) + 1).second) {
            colours.push_back(c);
        }
    };
    std::map<uint32_t, bool> used;
    for (const Color& c : picture.pixels) {
        if (c.a != 0) {
            used[Key(c)] = true;
        }
    }
    for (const Color& c : palette) {
        if (used.count(Key(c))) {
            add(c);
        }
    }
    for (const Color& c : picture.pixels) {
        if (c.a != 0) {
            add(c);
        }
    }

    const std::string strandText = std::to_string(strands);
    // The shared symbols go to the first colours; a colour past them is left for the reading
    // program to give one, rather than repeat one of them and make two colours read alike.
    auto symbolOf = [](size_t i) {
        return i < static_cast<size_t>(SymbolTable::COUNT)
                   ? Escape(SymbolTable::Utf8(static_cast<int>(i)))
                   : std::string();
    };
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chart>\n";
    out += "<format comments01=\"Open cross-stitch format, written by Stitchbook\" />\n";
    out +=
        "<properties oxsversion=\"1.0\" software=\"Stitchbook\" software_version=\"1\" "
        "chartwidth=\"" +
        std::to_string(picture.width) + "\" chartheight=\"" + std::to_string(picture.height) +
        "\" charttitle=\"" + Escape(title) +
        "\" author=\"\" copyright=\"\" instructions=\"\" stitchesperinch=\"14\" "
        "stitchesperinch_y=\"14\" palettecount=\"" +
        std::to_string(colours.size() + 1) + "\" />\n";
    out += "<palette>\n";
    out +=
        "<palette_item index=\"0\" number=\"cloth\" name=\"cloth\" color=\"FFFFFF\" "
        "printcolor=\"FFFFFF\" blendcolor=\"nil\" comments=\"aida\" strands=\"" +
        strandText + "\" symbol=\"\" dashpattern=\"\" bsstrands=\"" + strandText +
        "\" bscolor=\"FFFFFF\" />\n";
    for (size_t i = 0; i < colours.size(); ++i) {
        const ThreadCatalogue::Thread* thread = threads.Nearest(colours[i]);
        const std::string hex = HexOf(Key(colours[i]));
        out += "<palette_item index=\"" + std::to_string(i + 1) + "\" number=\"" +
               (thread ? Escape("DMC " + thread->number) : std::string("")) + "\" name=\"" +
               (thread ? Escape(thread->name) : std::string("")) + "\" color=\"" + hex +
               "\" printcolor=\"" + hex + "\" blendcolor=\"nil\" comments=\"\" strands=\"" +
               strandText + "\" symbol=\"" + symbolOf(i) +
               "\" dashpattern=\"\" bsstrands=\"1\" bscolor=\"" + hex + "\" />\n";
    }
    out += "</palette>\n<fullstitches>\n";
    // Rows from the top, as the format counts them.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color& c = picture.GetPixel(x, picture.height - 1 - y);
            if (c.a == 0) {
                continue;
            }
            out += "<stitch x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                   "\" palindex=\"" + std::to_string(indexOf[Key(c)]) + "\" />\n";
        }
    }
    out +=
        "</fullstitches>\n<partstitches>\n</partstitches>\n<backstitches>\n</backstitches>\n"
        "<ornaments_inc_knots_and_beads>\n</ornaments_inc_knots_and_beads>\n"
        "<commentboxes>\n</commentboxes>\n</chart>\n";
    return out;
}
