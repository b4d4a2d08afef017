// One level tile of the menu's grid: the picture's thumbnail (its aspect kept), the stitched
// share as a fill bar and a whole percentage, and a lock with a dimmed picture while the level is
// locked, with a few words saying how it opens. A tile whose picture cannot be used shows as
// unavailable and does not open. Tapping it asks the menu to choose its level; while the menu waits
// for the advertisement before it, the tile shows a small busy mark. Made by the menu's tile template under the grid content and
// destroyed by the next rebuild; the scene owns it.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/render/Sprite.h"
#include "menu/TileButton.h"

class MenuPanel;
class RectTransform;
class UiButton;
class UiImage;
class UiText;

class LevelPanel final : public TileButton {
public:
    // The template's parts.
    struct Wiring {
        RectTransform* tPanel = nullptr;  // the rectangle the pointer animations scale
        UiText* progressText = nullptr;
        UiText* progressText2 = nullptr;  // the same text again (a shadow layer), may be null
        UiButton* button = nullptr;
        UiImage* image = nullptr;         // the picture, fitted to its aspect in its parent
        UiImage* maskProgress = nullptr;  // a filled image: the stitched share
        UiImage* lock = nullptr;
        UiText* unavailable = nullptr;  // shown instead of the picture when it cannot be used
        UiText* lockedText = nullptr;   // under the lock: how a locked picture opens (may be null)
        RectTransform* busy = nullptr;  // the busy mark: its children are dots that pulse in turn
    };
    // Seconds after the tap before the busy mark shows (a quick answer never flashes it), and
    // the time one dot's pulse takes.
    static constexpr float BUSY_DELAY = 0.2f;
    static constexpr float BUSY_PULSE = 0.4f;
    // Called by the template before the tile goes active.
    void Wire(const Wiring& wiring);

    // Sets up a freshly made tile: the menu it asks, its level index, its picture and the
    // stitched share 0..1.
    void SetLevelPanel(MenuPanel* menuPanel, int index, SpritePtr sprite, float progressAmount);
    // Shows a new stitched share.
    void SetProgress(float progressAmount);
    // Shows or hides the lock (its visibility is the tile's lock state).
    void SetLock(bool isLocked);
    // A picture that cannot be used: the tile shows it as unavailable and does not open.
    void SetUnavailable(bool unavailable);
    // Shows a thumbnail (a redrawn one: same picture, new stitches); none hides the picture
    // until one comes.
    void SetSprite(SpritePtr sprite);
    // Shows the busy mark while the menu waits for this tile's level (it hides itself when the
    // wait ends, however it ends).
    void ShowBusy();
    bool IsBusyShown() const;
    // The words under the lock (null without them).
    UiText* LockedText() const { return _lockedText.Get(); }

    int IndexLevel() const { return _indexLevel; }
    bool IsLocked() const;
    bool IsUnavailable() const { return _unavailable; }
    // The text shown instead of the picture when it cannot be used (null without one).
    UiText* UnavailableMark() const { return _unavailableMark.Get(); }
    // The tile shows its picture's thumbnail.
    bool ShowsPicture() const;
    const std::string& ProgressText() const;
    float ProgressAmount() const { return _progressAmount; }
    RectTransform* Panel() const { return _tPanel.Get(); }
    UiButton* Button() const { return _button.Get(); }

    // The whole percentage a tile shows for a stitched share: rounded half to even, at least 1
    // once a stitch is made, and 100 only for a finished picture (an unfinished one tops out at
    // 99).
    static int Percent(float progressAmount);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void OnClick();
    void FitImage(const Sprite& sprite);
    Sequence BusyMark();

    Ref<RectTransform> _tPanel;
    Ref<UiText> _progressText;
    Ref<UiText> _progressText2;
    Ref<UiButton> _button;
    Ref<UiImage> _image;
    Ref<UiImage> _maskProgress;
    Ref<UiImage> _lock;
    Ref<UiText> _unavailableMark;
    Ref<UiText> _lockedText;
    Ref<RectTransform> _busy;
    SequenceHandle _busyMark;
    Ref<MenuPanel> _menuPanel;
    int _indexLevel = 0;
    float _progressAmount = 0;
    bool _unavailable = false;
};
