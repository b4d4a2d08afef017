// Choosing a level on the menu, with its wait for the advertisement: a chosen picture opens
// through the ad pacing (an interstitial may come first; a locked picture needs a rewarded
// advertisement, whose reward unlocks it), and until its action runs or the advertisement fails
// the menu takes no pointer input and the tile shows it is busy. A wait that finds the tutorial
// or another screen opened leaves the picture closed; "Stitch it now" on a full-screen
// advertisement during a wait shows its collection when the wait ends. A rewarded advertisement
// that cannot be shown or was closed early brings the message card over the tile. A plain part
// of MenuPanel, which owns it and hosts its sequences.
#pragma once

#include <string_view>

#include "engine/Sequence.h"

class CollectionTabs;
class MenuPanel;
class TileGrid;
struct MenuParts;

class LevelChoice {
public:
    LevelChoice(MenuPanel& menu, MenuParts& parts, TileGrid& grid, CollectionTabs& tabs)
        : _menu(menu), _p(parts), _grid(grid), _tabs(tabs) {}

    // Opens the picture at `index` of the current collection; a locked one through a rewarded
    // advertisement.
    void SelectLevel(int index, bool isLocked);
    // True from a level choice's hand-off to the ad pacing until its action ran or the
    // rewarded advertisement failed.
    bool IsWaitingForLevel() const { return _waitingForLevel; }
    // The level whose choice waits (-1 when none does).
    int WaitingLevel() const { return _waitingForLevel ? _waitingLevel : -1; }
    // The full-screen advertisement's "Stitch it now": shows `collection`, or after the wait.
    void OpenCollectionFromAd(int collection);
    // The rewarded advertisement could not be shown ("ERROR_REWARDED").
    void OnErrorRewarded();
    // A rewarded advertisement left before its end: input comes back, and a message says that
    // watching to the end opens the picture.
    void OnRewardedSkipped();

private:
    void RunLevelAction(int collection, int index, bool unlock);
    // Ends the wait of a level choice (input comes back); returns the level that waited or -1.
    int EndWait();
    // Shows the message card with the text of `key` over tile `tile` (the middle of the grid
    // when that tile is not on screen).
    void ShowMessage(std::string_view key, int tile);
    void PlaceMessageOver(int tile);
    Sequence ErrorTextAnim();

    MenuPanel& _menu;
    MenuParts& _p;
    TileGrid& _grid;
    CollectionTabs& _tabs;
    SequenceHandle _errorTextAnim;
    bool _waitingForLevel = false;
    int _waitingLevel = -1;
    int _redirectCollection = -1;  // "Stitch it now" during a wait: shown when the wait ends
};
