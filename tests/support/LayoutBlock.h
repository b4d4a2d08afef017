// The game's layout report (`--report-layout`, LayoutReporter) read back in-process: the last
// block of "Layout:" lines a LogCapture holds, by line, for tests that compare two runs or aim
// at what a block names.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/headless/LogCapture.h"

namespace layout {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Top() const { return y + h; }
    bool Inside(const Rect& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && Top() <= o.Top();
    }
};

// The last block of "Layout:" lines: each line's first words (the kind and, for named lines,
// the name or index) lead to the rest of the line.
struct Block {
    std::map<std::string, std::string> lines;
    std::vector<std::string> order;

    static Block LastIn(const LogCapture& log) {
        Block now, last;
        for (const LogCapture::Line& line : log.Lines()) {
            if (line.text.rfind("Layout: ", 0) != 0) {
                continue;
            }
            const std::string body = line.text.substr(8);
            if (body == "end") {
                last = now;
                now = {};
                continue;
            }
            std::istringstream words(body);
            std::string kind, name;
            words >> kind;
            std::string key = kind;
            if (kind == "colour" || kind == "button" || kind == "tab" || kind == "row") {
                words >> name;
                key += " " + name;
            } else if (kind == "tile") {
                std::string c;
                words >> c >> name;
                key += " " + c + " " + name;
            }
            std::string rest;
            std::getline(words, rest);
            now.lines[key] = rest;
            now.order.push_back(key);
        }
        return last;
    }
    bool Has(const std::string& key) const { return lines.count(key) > 0; }
    // The rectangle of a line whose rest starts with it (tabs and colours carry more words).
    Rect RectOf(const std::string& key) const {
        std::istringstream words(lines.at(key));
        Rect r;
        if (key.rfind("colour", 0) == 0) {
            std::string hex;
            words >> hex;
        }
        words >> r.x >> r.y >> r.w >> r.h;
        return r;
    }
    std::vector<std::string> Keys(const std::string& kind) const {
        std::vector<std::string> keys;
        for (const std::string& k : order) {
            if (k.rfind(kind + " ", 0) == 0 || k == kind) {
                keys.push_back(k);
            }
        }
        return keys;
    }
};

}  // namespace layout
