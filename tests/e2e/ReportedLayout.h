// What `stitchbook --report-layout` logs, read back for scripts aimed at the game: the blocks
// of "Layout:" lines (screen, board placement, the colour each cell wants, palette entries, the
// progress bar; the menu's grid, tiles, drawer tabs; the buttons that show), and the screenshot
// probes the end-to-end tests share.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "E2eRunner.h"

namespace e2e {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    int Cx() const { return x + w / 2; }
    int Cy() const { return y + h / 2; }
};

// A level tile of the menu.
struct Tile {
    int collection = 0, level = 0;
    Box rect;
    bool locked = false;
    int percent = 0;  // -1: the picture cannot be used
};

// A tab of the collections drawer.
struct Tab {
    int collection = 0;
    Box rect;
    bool selected = false;
};

// One block the game logged with --report-layout.
struct BoardLayout {
    int screenW = 0, screenH = 0;
    int w = 0, h = 0;
    double x = 0, y = 0, step = 0;  // centre of cell (0, 0) and pixels per cell
    // The palette entry each cell wants, -1 for none; rows from the bottom.
    std::vector<std::vector<int>> rows;
    std::vector<Box> entries;
    std::vector<Rgb> colours;
    Box progress;
    bool hasMenu = false;
    Box menu;  // the tile grid's viewport
    std::vector<Tile> tiles;
    std::vector<Tab> tabs;
    std::map<std::string, Box> buttons;  // by name, those that show

    bool Has(const std::string& button) const { return buttons.count(button) > 0; }
    // The tile of `level` in `collection`, or null.
    const Tile* FindTile(int collection, int level) const {
        for (const Tile& t : tiles) {
            if (t.collection == collection && t.level == level) {
                return &t;
            }
        }
        return nullptr;
    }

    double CellX(int cx) const { return x + cx * step; }
    double CellY(int cy) const { return y + cy * step; }
    int Want(int cx, int cy) const {
        return rows[static_cast<size_t>(cy)][static_cast<size_t>(cx)];
    }
};

// Every block in the log, in order.
inline std::vector<BoardLayout> LayoutsIn(const std::string& log) {
    std::vector<BoardLayout> blocks;
    BoardLayout now;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string level, tag, kind;
        words >> level >> tag >> kind;
        if (tag != "Layout:") {
            continue;
        }
        if (kind == "screen") {
            words >> now.screenW >> now.screenH;
        } else if (kind == "board") {
            words >> now.w >> now.h >> now.x >> now.y >> now.step;
        } else if (kind == "row") {
            int y = 0;
            words >> y;
            std::vector<int> row;
            std::string cell;
            while (words >> cell) {
                row.push_back(cell == "-" ? -1 : std::stoi(cell));
            }
            now.rows.push_back(row);
        } else if (kind == "colour") {
            int index = 0;
            std::string hex;
            Box b;
            words >> index >> hex >> b.x >> b.y >> b.w >> b.h;
            const unsigned long rgb = std::stoul(hex, nullptr, 16);
            now.colours.push_back({static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 255),
                                   static_cast<int>(rgb & 255)});
            now.entries.push_back(b);
        } else if (kind == "progress") {
            words >> now.progress.x >> now.progress.y >> now.progress.w >> now.progress.h;
        } else if (kind == "menu") {
            now.hasMenu = true;
            words >> now.menu.x >> now.menu.y >> now.menu.w >> now.menu.h;
        } else if (kind == "tile") {
            Tile t;
            int locked = 0;
            words >> t.collection >> t.level >> t.rect.x >> t.rect.y >> t.rect.w >> t.rect.h >>
                locked >> t.percent;
            t.locked = locked != 0;
            now.tiles.push_back(t);
        } else if (kind == "tab") {
            Tab t;
            int selected = 0;
            words >> t.collection >> t.rect.x >> t.rect.y >> t.rect.w >> t.rect.h >> selected;
            t.selected = selected != 0;
            now.tabs.push_back(t);
        } else if (kind == "button") {
            std::string name;
            Box b;
            words >> name >> b.x >> b.y >> b.w >> b.h;
            now.buttons[name] = b;
        } else if (kind == "end") {
            blocks.push_back(now);
            now = BoardLayout{};
        }
    }
    return blocks;
}

// The colour at (x, y) from the bottom-left, clamped to the picture.
inline Rgb At(const std::shared_ptr<const Texture>& shot, double x, double y) {
    const int px = std::clamp(static_cast<int>(std::lround(x)), 0, shot->width - 1);
    const int py = std::clamp(static_cast<int>(std::lround(y)), 0, shot->height - 1);
    const Color& c = shot->GetPixel(px, py);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

// Sum of the channel differences.
// A script's "X Y" for a point in screen pixels.
inline std::string Point(double x, double y) {
    return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
}

// The runs of entry `want` in each row: [first, last] cell columns.
struct CellRun {
    int y, x0, x1;
};
inline std::vector<CellRun> RunsOf(const BoardLayout& board, int want) {
    std::vector<CellRun> runs;
    for (int cy = 0; cy < board.h; ++cy) {
        for (int cx = 0; cx < board.w; ++cx) {
            if (board.Want(cx, cy) != want) {
                continue;
            }
            int end = cx;
            while (end + 1 < board.w && board.Want(end + 1, cy) == want) {
                ++end;
            }
            runs.push_back({cy, cx, end});
            cx = end;
        }
    }
    return runs;
}

inline int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace e2e
