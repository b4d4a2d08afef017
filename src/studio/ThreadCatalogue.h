// The embroidery threads a chart can name: number, name and approximate screen colour of each
// DMC six-strand cotton, read from the tab-separated list in the assets, and the thread that
// looks nearest to a colour by CIEDE2000. Screen colours only approximate real threads; the
// chart says so.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "studio/CieLab.h"

class ThreadCatalogue {
public:
    static constexpr const char* FILE_NAME = "threads-dmc.tsv";

    struct Thread {
        std::string number;  // "310", "B5200", "Ecru"
        std::string name;
        uint8_t r = 0, g = 0, b = 0;
        CieLab lab;
    };

    // Reads the list (a header line, then number, name, red, green, blue per line); lines that
    // do not parse are skipped. An unreadable file gives an empty catalogue and `error`.
    static ThreadCatalogue Load(const std::string& path, std::string& error);
    // Parses the text of the list.
    static ThreadCatalogue Parse(const std::string& text);

    const std::vector<Thread>& Threads() const { return _threads; }
    // The thread nearest to `colour` by CIEDE2000; null when the catalogue is empty.
    const Thread* Nearest(const Color& colour) const;

private:
    std::vector<Thread> _threads;
};
