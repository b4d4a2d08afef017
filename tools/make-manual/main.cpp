// make-manual: writes the manual page stitchbook(6) from the game's own flag table.
//   make-manual VERSION DATE OUT     e.g. make-manual 0.1.0 2027-01-05 stitchbook.6
// Exit codes: 0 written, 1 the file could not be written, 2 wrong usage.
#include <cstdio>
#include <fstream>
#include <string>

#include "app/ManualPage.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make-manual VERSION DATE OUT\n", stderr);
        return 2;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << ManualPage::Roff(argv[1], argv[2]);
    out.close();
    if (!out) {
        std::fprintf(stderr, "make-manual: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
