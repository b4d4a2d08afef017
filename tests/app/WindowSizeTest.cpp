// A window whose pictures would take more memory than the game allows them is refused, with what
// it needs, before any window or backend is made.
#include <gtest/gtest.h>

#include "app/App.h"
#include "app/AppOptions.h"

TEST(WindowSize, window_size_AWindowTooLargeForMemoryIsRefusedWithWhatItNeeds) {
    AppOptions options;
    options.width = 16384;
    options.height = 16384;
    options.assetsDir = "/nonexistent";
    testing::internal::CaptureStderr();
    EXPECT_EQ(App::Run(options), 2);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("--size 16384x16384: a window that large needs about 3072 MB"),
              std::string::npos)
        << said;
}
