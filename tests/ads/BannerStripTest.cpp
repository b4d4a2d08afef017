// The local banner as the player sees it: nothing until a banner has loaded, then a strip along
// the bottom edge exactly as tall as the room the screens leave for it.
#include <gtest/gtest.h>

#include "ads/AdsController.h"
#include "ads/BannerStrip.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuFixture.h"

TEST(BannerStrip, ShowsAlongTheBottomAtTheBannersHeight) {
    struct Case {
        int w, h;
    };
    for (const Case& c : {Case{540, 960}, Case{1280, 800}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        LogCapture log;
        TempFolder data;
        MenuLaunch l(data.Path(), STITCH_ASSETS_DIR, c.w, c.h);
        l.Settle();
        BannerStrip& banner = *l.game->bannerStrip;
        AdsController& ads = *l.game->adsController;
        ASSERT_NE(banner.Strip(), nullptr);
        EXPECT_FALSE(banner.Strip()->Object().ActiveInHierarchy()) << "no banner yet";

        ads.ShowBanner();
        l.backend.RunFor(1.0);
        ASSERT_TRUE(ads.IsBannerShow());
        ASSERT_GT(ads.BannerHeight(), 0);
        ASSERT_TRUE(banner.Strip()->Object().ActiveInHierarchy());
        const UiRect strip = banner.Strip()->ScreenRect();
        EXPECT_NEAR(strip.y, 0, 0.5f);
        EXPECT_NEAR(strip.height, ads.BannerHeight(), 1.0f);
        EXPECT_NEAR(strip.width, static_cast<float>(c.w), 0.5f);
    }
}
