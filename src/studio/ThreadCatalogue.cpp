/*
 * Turns the text of a thread list into records with a ready Lab colour and picks the one closest
 * to a given colour. Load reads the whole file and hands its text to Parse, which builds the
 * catalogue row by row. Nearest then scans those rows and compares Lab values, so it needs a
 * filled catalogue to give a result.
 */
#include "studio/ThreadCatalogue.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "studio/Ciede2000.h"

namespace {

bool ParseByte(const std::string& text, uint8_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it can't use, so "12a" leaves `end` on the 'a' and is
    // refused. Empty text needs its own check, because it would otherwise pass as 0.
    if (text.empty() || *end != '\0' || v < 0 || v > 255) {
        return false;
    }
    out = static_cast<uint8_t>(v);
    return true;
}

}  // namespace

ThreadCatalogue ThreadCatalogue::Parse(const std::string& text) {
    ThreadCatalogue catalogue;
    std::istringstream in(text);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // Load opens the file in binary mode, so a CRLF list keeps its '\r'; left there, it would
        // make the blue field fail ParseByte and drop the row.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::string field;
        std::istringstream cells(line);
        while (std::getline(cells, field, '\t')) {
            fields.push_back(field);
        }
        Thread t;
        if (fields.size() != 5 || fields[0].empty() || !ParseByte(fields[2], t.r) ||
            !ParseByte(fields[3], t.g) || !ParseByte(fields[4], t.b)) {
            continue;
        }
        t.number = fields[0];
        t.name = fields[1];
        t.lab = CieLab::FromBytes(t.r, t.g, t.b);
        catalogue._threads.push_back(std::move(t));
    }
    return catalogue;
}

ThreadCatalogue ThreadCatalogue::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the thread list '" + path + "'";
        return {};
    }
    std::ostringstream text;
    text << file.rdbuf();
    ThreadCatalogue catalogue = Parse(text.str());
    if (catalogue._threads.empty()) {
        error = "the thread list '" + path + "' holds no threads";
    }
    return catalogue;
}

const ThreadCatalogue::Thread* ThreadCatalogue::Nearest(const Color& colour) const {
    const CieLab lab = CieLab::FromSrgb(colour.r, colour.g, colour.b);
    const Thread* best = nullptr;
    double bestDistance = std::numeric_limits<double>::max();
    for (const Thread& t : _threads) {
        const double d = Ciede2000::Difference(lab, t.lab);
        // The strict comparison keeps the earlier row when two are equally near.
        if (d < bestDistance) {
            bestDistance = d;
            best = &t;
        }
    }
    return best;
}
