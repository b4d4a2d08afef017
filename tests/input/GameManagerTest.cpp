// Game flow control: the frame pacing, board input off at the first frame, the half-second
// pause after a completion and what cuts it short, the Pen on every opened level, and the exit
// that writes every save file before quitting.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/SaveData.h"
#include "engine/services/QuitRequest.h"
#include "input/InputFixture.h"

namespace {

using namespace input_test;

constexpr Vec2 ON_BOARD{540, 1000};

TEST(GameManager, PacesFramesAtCreationAndSwitchesBoardInputOffAtTheFirstFrame) {
    InputFixture f;
    EXPECT_EQ(f.backend.GetPlatform().vsyncCount, 0);
    f.Step();
    EXPECT_EQ(f.backend.GetPlatform().vsyncCount, 1);
    EXPECT_EQ(f.backend.GetPlatform().targetFrameRate, 60);
    EXPECT_FALSE(f.input->IsActive());
    f.game->EnableInput();
    EXPECT_TRUE(f.input->IsActive());
}

// Taps the board once and says whether a stitch came of it.
bool TapStitches(InputFixture& f) {
    const size_t before = f.input->stitches.size();
    f.backend.FingerDown(9, ON_BOARD);
    f.Step();
    f.backend.FingerUp(9, ON_BOARD);
    f.Step();
    return f.input->stitches.size() > before;
}

TEST(GameManager, BoardInputIsOffForHalfASecondAfterACompletion) {
    InputFixture f;
    f.Play();
    f.Raise(Events::LEVEL_COMPLETED);
    EXPECT_FALSE(f.input->IsActive());
    EXPECT_FALSE(TapStitches(f)) << "a touch in the pause does nothing";
    f.backend.RunFor(0.4);  // 0.43 s since the completion
    EXPECT_FALSE(f.input->IsActive());
    f.backend.RunFor(0.1);
    EXPECT_TRUE(f.input->IsActive());
    EXPECT_TRUE(TapStitches(f));
}

TEST(GameManager, SecondCompletionRestartsThePause) {
    InputFixture f;
    f.Play();
    f.Raise(Events::LEVEL_COMPLETED);
    f.backend.RunFor(0.3);
    f.Raise(Events::LEVEL_COMPLETED);
    f.backend.RunFor(0.45);
    EXPECT_FALSE(f.input->IsActive());
    f.backend.RunFor(0.1);
    EXPECT_TRUE(f.input->IsActive());
}

// Events that, raised within the pause, keep board input off for good.
class GameManagerPauseCut : public ::testing::TestWithParam<std::string_view> {};

TEST_P(GameManagerPauseCut, EventInThePauseKeepsBoardInputOff) {
    InputFixture f;
    f.Play();
    f.Raise(Events::LEVEL_COMPLETED);
    f.Steps(10);
    f.Raise(GetParam());
    f.backend.RunFor(2);
    EXPECT_FALSE(f.input->IsActive());
    EXPECT_FALSE(f.game->IsWaitingToEnableInput());
}

INSTANTIATE_TEST_SUITE_P(Events, GameManagerPauseCut,
                         ::testing::Values(Events::CLICK_MENU, Events::CLICK_HELP_SKIP,
                                           Events::CLICK_CLEAR));

TEST(GameManager, ClearDialogSwitchesInputOffUntilItCloses) {
    InputFixture f;
    f.Play();
    for (std::string_view close : {Events::CLICK_CLEAR_YES, Events::CLICK_CLEAR_NO}) {
        f.Raise(Events::CLICK_CLEAR);
        EXPECT_FALSE(f.input->IsActive());
        f.Raise(close);
        EXPECT_TRUE(f.input->IsActive()) << close;
    }
}

TEST(GameManager, EveryOpenedLevelStartsWithThePen) {
    InputFixture f;
    f.Play();
    f.Raise(Events::CLICK_HAND);
    ASSERT_EQ(f.input->CurrentTool(), Tool::Hand);
    f.Raise(Events::CLICK_MENU);
    f.OpenLevel(InputFixture::LEVEL_64);
    EXPECT_EQ(f.input->CurrentTool(), Tool::Pen);
}

// Notes, when the quit is carried out, whether every save file is on disk.
struct QuitWatch {
    std::string dataPath;
    bool quit = false;
    bool filesThere = false;
    void OnQuit() {
        quit = true;
        filesThere = std::filesystem::exists(SaveData::MainFilePath(dataPath)) &&
                     std::filesystem::exists(SaveData::CollectionFilePath(dataPath, 0));
    }
};

TEST(GameManager, ExitWritesEverySaveFileBeforeQuitting) {
    InputFixture f;
    QuitWatch watch{f.data.Path()};
    // Added before start-up, so it runs before the catalogue's own save on quit.
    f.backend.GetQuit().AddHook(Callback::Of<&QuitWatch::OnQuit>(&watch));
    f.Step();
    std::filesystem::remove(SaveData::MainFilePath(f.data.Path()));
    std::filesystem::remove(SaveData::CollectionFilePath(f.data.Path(), 0));
    f.Raise(Events::EXIT_GAME);
    EXPECT_TRUE(watch.quit);
    EXPECT_TRUE(watch.filesThere);
    EXPECT_EQ(f.backend.GetPlatform().quitCalls, 1);
}

}  // namespace
