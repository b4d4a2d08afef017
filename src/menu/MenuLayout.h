// The menu's layout numbers in one table: where its bar, title, collections drawer and options
// panel stand (canvas units, y up from the anchor), how long its moves take (seconds) and how its
// tile grid grows on a wide window. The menu, its parts and the scene that builds the menu read
// them; nothing changes them.
#pragma once

struct MenuLayout {
    // The grid's padding above and below its tiles, unless the scene gives another.
    static constexpr int DEFAULT_TB_PADDING = 25;
    // The drawer's resting place below the bar when open (less the top inset), and its height.
    static constexpr float COLLECTION_DEFAULT_POS_Y = -241.5f;
    static constexpr float COLLECTION_HEIGHT = 225;
    // The bar below the top inset, and how far the title's middle stands above its bottom.
    static constexpr float BAR_HEIGHT = 129;
    static constexpr float TITLE_ABOVE_BAR_BOTTOM = 22;
    // Seconds the launch splash stands, and the launch, show and hide moves.
    static constexpr float LAUNCH_WAIT = 3;
    static constexpr float MENU_ANIM_DURATION = 0.5f;
    // The message card grows, holds and shrinks in these seconds; it keeps this margin from the
    // edges of the screen.
    static constexpr float ERROR_GROW = 0.25f;
    static constexpr float ERROR_HOLD = 1.2f;
    static constexpr float MESSAGE_MARGIN = 40;
    // From one collection tab to the next, and the strip's margin at its ends.
    static constexpr float TAB_STEP = 316.62f;
    static constexpr float STRIP_END_MARGIN = 16;
    // The options panel's place when open (less the top inset) and closed, and its tint.
    static constexpr float OPTIONS_OPEN_Y = -307;
    static constexpr float OPTIONS_CLOSED_Y = 50;
    static constexpr float TINT_ALPHA = 0.75f;
    static constexpr float DRAWER_ANIM_DURATION = 0.25f;
    static constexpr float OPTIONS_ANIM_DURATION = 0.25f;
    // On a window wider than a phone's, the tiles are at least this many pixels across, so the
    // grid fills the window with pictures that read rather than a row of small cards.
    static constexpr float WIDE_TILE_PX = 160;
    // Thumbnails made in each frame after a grid build for the tiles below the first screen.
    static constexpr int THUMBNAILS_PER_FRAME = 8;
};
