// The game's import, run on raw pictures for the pattern-quality tool: reads a photo as raw RGBA
// bytes (top row first), scales it to each asked long side as the import dialog does, reduces it
// to each asked number of threads, and writes the scaled source and every pattern as raw RGBA
// bytes (top row first) into a folder, each also as the game saves it, its stray stitches tidied
// (pattern-CELLS-COLOURS-tidy.rgba). The Python side decodes and measures; this side only does
// what the game does.
//
//   pattern_import PHOTO.rgba WIDTH HEIGHT THREADS.tsv OUT_DIR CELLS[,CELLS...] COLOURS[,...]
//
// Prints one line per pattern: cells, colours asked, width, height, milliseconds, cells tidied.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "studio/ColorReducer.h"
#include "studio/PictureImporter.h"
#include "studio/PictureScaler.h"
#include "studio/RgbaImage.h"
#include "studio/ThreadCatalogue.h"

namespace {

std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        out.push_back(std::stoi(item));
    }
    return out;
}

bool WriteRaw(const std::string& path, const Texture& picture) {
    std::vector<unsigned char> bytes;
    bytes.reserve(picture.pixels.size() * 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        for (int x = 0; x < picture.width; ++x) {
            const Color& c = picture.GetPixel(x, y);
            for (float channel : {c.r, c.g, c.b, c.a}) {
                const float v = channel < 0 ? 0 : channel > 1 ? 1 : channel;
                bytes.push_back(static_cast<unsigned char>(v * 255.0f + 0.5f));
            }
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr,
                     "usage: pattern_import PHOTO.rgba WIDTH HEIGHT THREADS.tsv OUT_DIR "
                     "CELLS[,...] COLOURS[,...]\n");
        return 2;
    }
    RgbaImage photo;
    photo.width = std::stoi(argv[2]);
    photo.height = std::stoi(argv[3]);
    std::ifstream in(argv[1], std::ios::binary);
    photo.rgba.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (photo.rgba.size() != static_cast<size_t>(photo.width) * photo.height * 4) {
        std::fprintf(stderr, "pattern_import: %s is not %s x %s RGBA bytes\n", argv[1], argv[2],
                     argv[3]);
        return 1;
    }
    std::string error;
    const ThreadCatalogue threads = ThreadCatalogue::Load(argv[4], error);
    if (!error.empty()) {
        std::fprintf(stderr, "pattern_import: %s\n", error.c_str());
        return 1;
    }
    const std::string out = argv[5];
    for (int cells : Numbers(argv[6])) {
        const Texture scaled = PictureScaler::Scale(photo, cells);
        if (!WriteRaw(out + "/source-" + std::to_string(cells) + ".rgba", scaled)) {
            std::fprintf(stderr, "pattern_import: cannot write into %s\n", out.c_str());
            return 1;
        }
        for (int colours : Numbers(argv[7])) {
            const auto start = std::chrono::steady_clock::now();
            ColorReducer::Result result = ColorReducer::Reduce(scaled, colours, &threads);
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            const std::string name =
                out + "/pattern-" + std::to_string(cells) + "-" + std::to_string(colours) + ".rgba";
            PictureImporter::Result tidied;
            const bool written = WriteRaw(name, result.picture);
            PictureImporter::Finish(scaled, std::move(result), {}, tidied);
            const std::string tidyName = name.substr(0, name.size() - 5) + "-tidy.rgba";
            if (!written || !WriteRaw(tidyName, tidied.picture)) {
                std::fprintf(stderr, "pattern_import: cannot write %s\n", name.c_str());
                return 1;
            }
            std::printf("%d %d %d %d %.2f %d\n", cells, colours, scaled.width, scaled.height,
                        took.count(), tidied.tidied);
        }
    }
    return 0;
}
