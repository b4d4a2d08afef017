// The memory an import takes, measured on the real binary: a 10000 x 10000 PNG and JPEG import,
// and the JPEG cut short is refused, each in under 150 MB peak resident memory as /usr/bin/time
// reports it. Skipped where /usr/bin/time is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using PictureFiles::Rgba;

constexpr long LIMIT_KB = 150 * 1024;

// Runs `stitchbook --import path` on a fresh data folder: its exit status and peak memory in KB.
std::pair<int, long> Import(const TempFolder& folder, const std::string& path) {
    const std::string data = folder / ("data-" + fs::path(path).filename().string());
    const std::string report = folder / "time.txt";
    const std::string command = "/usr/bin/time -f %M -o '" + report + "' '" + STITCHBOOK_BINARY +
                                "' --import '" + path + "' --data-dir '" + data +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(report);
    long kb = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
            kb = std::atol(line.c_str());
        }
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, kb};
}

}  // namespace

TEST(ImportMemory, import_memory_TenThousandPixelsASideImportUnder150Megabytes) {
    if (!fs::exists("/usr/bin/time")) {
        GTEST_SKIP() << "no /usr/bin/time to measure with";
    }
    TempFolder folder;
    const int side = 10000;
    // Flat bands: cheap to write and small on the disk, as the hostile files were.
    const auto at = [](int x, int y) {
        return Rgba{uint8_t(x / 2000 * 50), uint8_t(y / 2500 * 60), 120};
    };
    const std::string png = folder / "big.png";
    ASSERT_TRUE(PictureFiles::WritePng(png, side, side, at));
    const std::string jpeg = folder / "big.jpg";
    ASSERT_TRUE(PictureFiles::WriteBytes(jpeg, PictureFiles::EncodeJpeg(side, side, at, {50})));
    std::vector<uint8_t> claim = PictureFiles::EncodeJpeg(side, side, at, {50});
    claim.resize(claim.size() * 2 / 3);
    const std::string cut = folder / "cut.jpg";
    ASSERT_TRUE(PictureFiles::WriteBytes(cut, claim));

    const struct {
        std::string path;
        int status;
    } cases[] = {{png, 0}, {jpeg, 0}, {cut, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto [status, kb] = Import(folder, c.path);
        EXPECT_EQ(status, c.status);
        EXPECT_GT(kb, 0);
        EXPECT_LT(kb, LIMIT_KB) << kb / 1024 << " MB";
        std::printf("import_memory: %s: exit %d, %ld MB peak\n",
                    fs::path(c.path).filename().c_str(), status, kb / 1024);
    }
}
