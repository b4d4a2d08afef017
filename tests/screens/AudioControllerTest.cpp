// The game's sounds over whole launches of the game scene: which clip and volume each sound
// event plays, and how the mute follows the saved sound setting at load and at every settings
// change while the play calls keep coming (the headless sound source records them).
#include "screens/AudioController.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/Events.h"
#include "engine/headless/LogCapture.h"
#include "engine/render/ParticleEffect.h"
#include "support/GameLaunch.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"

namespace {

namespace fs = std::filesystem;
using Play = HeadlessAudio::Play;

// Launches the whole game scene on temporary asset and data folders, raises game events by name
// and reads back the play calls the headless audio recorded. A test must build game, usually
// through Launch(), before it touches Audio(), which dereferences it. The data folder stays while
// launches come and go, so a save written by one launch is loaded by the next. The play list
// belongs to the backend of the current launch. Members are destroyed in reverse order, so game
// goes first, while its folders and the log still exist.
class AudioControllerTest : public ::testing::Test {
protected:
    TempFolder assets;
    TempFolder data;
    LogCapture log;
    std::unique_ptr<GameLaunch> game;

    // The game's own sounds and one small picture.
    void SetUp() override {
        fs::copy(fs::path(STITCH_ASSETS_DIR) / "sounds", assets / "sounds");
        ASSERT_TRUE(TestPictures::WritePng(assets / "tutorial.png", 4, 4, 16));
        ASSERT_TRUE(TestPictures::WritePng(assets / "collections/01-first/1.png", 4, 4, 10));
    }

    // Starts the game (again) up to and including its first frame, where the save is loaded.
    GameLaunch& Launch() {
        // Ends the old game before building the next. Assigning alone would construct the new one
        // first, and two games would briefly share the data folder.
        game.reset();
        game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), nullptr);
        game->backend.Step();
        return *game;
    }
    HeadlessAudio& Audio() { return game->backend.GetAudio(); }
    // The last play call.
    Play Last() {
        // With nothing played, the "none" entry makes a comparison fail cleanly, where back() on
        // an empty list would be undefined.
        return Audio().Plays().empty() ? Play{"none", 0, false} : Audio().Plays().back();
    }
};

// Volumes are compared without tolerance, and a muted play differs from a heard one even when clip
// and volume agree.
bool SamePlay(const Play& a, const Play& b) {
    return a.clip == b.clip && a.volumeScale == b.volumeScale && a.heard == b.heard;
}

}  // namespace

TEST_F(AudioControllerTest, EverySoundEventPlaysItsClipOnceAtItsVolume) {
    Launch();
    struct Case {
        std::string_view event;
        const char* clip;
        float volume;
    };
    const Case cases[] = {
        {Events::BUTTON_PRESS, "click_down", 0.5f},
        {Events::BUTTON_RELEASE, "click_up", 0.55f},
        {Events::TOGGLE_ON, "toggle_on", 0.5f},
        {Events::TOGGLE_OFF, "toggle_off", 0.5f},
        {Events::MAXIMIZE, "maximize", 0.65f},
        {Events::MINIMIZE, "minimize", 0.65f},
        {Events::TRANSITION_IN, "transition_in", 0.65f},
        {Events::TRANSITION_OUT, "transition_out", 0.65f},
        {Events::LEVEL_COMPLETED, "win", 0.75f},
        {Events::FILL_CROSS, "fill_cross", 0.9f},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so a size of 1 proves that this event alone played exactly one
        // sound.
        Audio().ClearPlays();
        game->Raise(c.event);
        ASSERT_EQ(Audio().Plays().size(), 1u) << c.event;
        EXPECT_TRUE(SamePlay(Last(), Play{c.clip, c.volume, true})) << c.event;
    }
    // Sounds overlap: raising one twice plays it twice.
    Audio().ClearPlays();
    game->Raise(Events::FILL_CROSS);
    game->Raise(Events::FILL_CROSS);
    EXPECT_EQ(Audio().Plays().size(), 2u);
    // The completion meant here is the LEVEL_COMPLETED row of the loop above.
    EXPECT_TRUE(game->game.confetti->IsPlaying()) << "the completion also fired the confetti";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(AudioControllerTest, SoundOffInTheSaveSilencesEveryPlayAndASettingsChangeSwitchesIt) {
    Launch().Data().IsSoundOn = false;
    // Puts the changed setting on disk, where the second launch below finds it.
    game->Data().SaveAll();

    Launch();
    EXPECT_TRUE(Audio().IsMuted()) << "muted from the save at its load";
    game->Raise(Events::BUTTON_PRESS);
    game->Raise(Events::LEVEL_COMPLETED);
    // Mute does not drop a play call: it is recorded with heard false. The assert also guards the
    // two index reads that follow.
    ASSERT_EQ(Audio().Plays().size(), 2u) << "the play calls still happen";
    EXPECT_FALSE(Audio().Plays()[0].heard);
    EXPECT_FALSE(Audio().Plays()[1].heard);

    // The field has to change before the event is raised, because the mute is taken from it when
    // SETTINGS_CHANGE arrives.
    game->Data().IsSoundOn = true;
    game->Raise(Events::SETTINGS_CHANGE);
    game->Raise(Events::BUTTON_RELEASE);
    EXPECT_TRUE(SamePlay(Last(), Play{"click_up", 0.55f, true}));

    game->Data().IsSoundOn = false;
    game->Raise(Events::SETTINGS_CHANGE);
    game->Raise(Events::TOGGLE_OFF);
    EXPECT_TRUE(SamePlay(Last(), Play{"toggle_off", 0.5f, false}));
}

TEST_F(AudioControllerTest, TheMuteKeepsTheScenesValueUntilTheSaveIsLoaded) {
    // Built by hand because Launch() also steps the first frame, and the mute must be set before
    // the save loads in that frame.
    game = std::make_unique<GameLaunch>(data.Path(), assets.Path(), nullptr);
    Audio().SetMute(true);
    game->backend.Step();
    EXPECT_FALSE(Audio().IsMuted()) << "a fresh save has the sound on";
    // Now the mute contradicts the saved setting, so a play that synchronised the two would be
    // heard.
    Audio().SetMute(true);
    game->Raise(Events::FILL_CROSS);
    EXPECT_FALSE(Last().heard) << "nothing but a load or a settings change touches the mute";
}

TEST_F(AudioControllerTest, AnInactiveControllerHearsNoneOfItsEvents) {
    Launch();
    // Switched off only after the load. The mute set next disagrees with the saved sound-on
    // setting, so a SAVE_LOADED or SETTINGS_CHANGE that still got through would clear it.
    game->game.audioController->SetEnabled(false);
    Audio().SetMute(true);
    Audio().ClearPlays();
    for (std::string_view event :
         {Events::SAVE_LOADED, Events::SETTINGS_CHANGE, Events::BUTTON_PRESS,
          Events::BUTTON_RELEASE, Events::TOGGLE_ON, Events::TOGGLE_OFF, Events::MAXIMIZE,
          Events::MINIMIZE, Events::TRANSITION_IN, Events::TRANSITION_OUT, Events::LEVEL_COMPLETED,
          Events::FILL_CROSS}) {
        game->Raise(event);
    }
    EXPECT_TRUE(Audio().Plays().empty());
    EXPECT_TRUE(Audio().IsMuted()) << "the load and settings events were not heard either";
}

TEST_F(AudioControllerTest, AMissingClipIsNamedOnceAndStaysSilent) {
    // Removed before the launch, since the warning is expected during it.
    fs::remove(assets / "sounds/win.wav");
    Launch();
    EXPECT_EQ(log.Count(LogLevel::Warning, "Sound 'win.wav' is missing from '" + assets.Path() +
                                               "/sounds'; it stays silent"),
              1);
    // The total is also 1, so no other clip was reported.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    Audio().ClearPlays();
    game->Raise(Events::LEVEL_COMPLETED);
    game->Raise(Events::BUTTON_PRESS);
    // Unlike a muted sound, a missing clip leaves no play record at all, so the only entry is the
    // button's.
    ASSERT_EQ(Audio().Plays().size(), 1u);
    EXPECT_EQ(Audio().Plays()[0].clip, "click_down");
}

TEST_F(AudioControllerTest, WithoutASoundFolderTheGameIsSilentWithoutWarnings) {
    fs::remove_all(assets / "sounds");
    Launch();
    // A missing folder counts as a choice: one info line replaces a warning for each clip.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "No sound folder at '" + assets.Path() +
                                            "/sounds': the game plays silently"),
              1);
    game->Raise(Events::BUTTON_PRESS);
    EXPECT_TRUE(Audio().Plays().empty());
}
