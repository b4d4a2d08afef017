/*
 * Runs the headless audio player on the game's own sounds and on small files written byte by byte.
 * A folder load gives clips keyed by file name without the extension, and a file that cannot be
 * read as sound is left out with a warning while the rest still load. Play calls are recorded, so
 * the tests can read back the volume and whether a play would be heard.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/WavInfo.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/headless/LogCapture.h"
#include "support/TempFolder.h"

namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(Audio, TheGamesSoundsLoadFromTheAssetsFolder) {
    HeadlessAudio audio;
    auto clips = audio.LoadFolder(std::string(STITCH_ASSETS_DIR) + "/sounds");
    ASSERT_TRUE(clips.count("win"));
    ASSERT_TRUE(clips.count("fill_cross"));
    EXPECT_EQ(clips["win"]->name, "win");
    EXPECT_GT(clips["win"]->seconds, 0.05f);
    EXPECT_LT(clips["win"]->seconds, 10.0f);
}

TEST(Audio, PlaysOverlapAndMutingKeepsThePlayCallsButSilencesThem) {
    HeadlessAudio audio;
    auto clip = audio.LoadClip(std::string(STITCH_ASSETS_DIR) + "/sounds/click_down.wav");
    ASSERT_TRUE(clip);
    audio.PlayOneShot(clip, 0.5f);
    audio.PlayOneShot(clip, 0.55f);
    audio.SetMute(true);
    audio.PlayOneShot(clip, 0.9f);
    audio.PlayOneShot(nullptr);
    // Three, not four: the muted play is recorded with heard false, while the null clip leaves no
    // entry.
    ASSERT_EQ(audio.Plays().size(), 3u);
    EXPECT_TRUE(audio.Plays()[0].heard);
    EXPECT_FLOAT_EQ(audio.Plays()[1].volumeScale, 0.55f);
    EXPECT_FALSE(audio.Plays()[2].heard);
    audio.SetVolume(7);
    EXPECT_EQ(audio.Volume(), 1) << "clamped";
}

TEST(Audio, FilesThatAreNotWavAreRefusedWithAWarning) {
    TempFolder folder;
    WriteBytes(folder / "text.wav", "hello, not a sound");
    // Sixteen bytes end right after the "fmt " tag, before that chunk's size. The length is given
    // because the literal holds zero bytes, where a plain C string would stop.
    WriteBytes(folder / "cut.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
    std::string header("RIFF\0\0\0\0WAVEdata\4\0\0\0", 20);
    WriteBytes(folder / "noformat.wav", header);
    LogCapture log;
    HeadlessAudio audio;
    auto clips = audio.LoadFolder(folder.Path());
    EXPECT_TRUE(clips.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(audio.LoadFolder(folder / "missing").empty());
    std::string error;
    EXPECT_LT(WavInfo::Seconds(folder / "missing.wav", error), 0);
    EXPECT_FALSE(error.empty());
}

// The browser page carries its clips as Ogg Vorbis: their length comes from the stream's sample
// rate and its last page's sample count; a file that only looks like one is refused.
TEST(Audio, OggVorbisClipsLoadWithTheirLength) {
    const auto le = [](uint64_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            // Low byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
            out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
        }
        return out;
    };
    const auto page = [&](uint64_t granule, const std::string& packet) {
        // One length byte follows the segment count, which limits a packet here to 254 bytes; in
        // Ogg, 255 would mean that the packet goes on.
        return std::string("OggS\0\2", 6) + le(granule, 8) + le(1, 4) + le(0, 4) + le(0, 4) +
               std::string(1, '\1') + std::string(1, static_cast<char>(packet.size())) + packet;
    };
    const std::string identification = std::string("\1vorbis", 7) + le(0, 4) +
                                       std::string(1, '\1') + le(44100, 4) + std::string(14, '\0');
    TempFolder folder;
    // A sample count of all ones means in Ogg that no packet ends on that page, so the length
    // comes from the last page: 22050 / 44100 = 0.5 s.
    WriteBytes(folder / "half.ogg",
               page(0, identification) + page(~uint64_t{0}, "xx") + page(22050, "audio"));
    WriteBytes(folder / "opus.ogg", page(0, std::string("OpusHead", 8) + std::string(22, '\0')));
    WriteBytes(folder / "empty.ogg", page(0, identification));
    LogCapture log;
    HeadlessAudio audio;
    auto clips = audio.LoadFolder(folder.Path());
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_FLOAT_EQ(clips["half"]->seconds, 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "the Opus stream and the one without sound";
}
