/*
 * Opens and closes the collections drawer, moving it and the level list together. A click flips
 * the saved flag, stops the running sequence and starts the one for the new state; both sequences
 * work out their targets and leave the movement to DrawerAnim. SetFromSave applies the flag at
 * once, but only to the drawer's visibility and the arrow, not to positions.
 */
#include "menu/CollectionDrawer.h"

#include <algorithm>

#include "core/ModelController.h"
#include "engine/AnimationCurve.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "menu/MenuPanel.h"
#include "menu/MenuParts.h"
#include "menu/MenuRects.h"
#include "menu/TileGrid.h"
#include "uikit/AnimationController.h"

using namespace menu_rects;

bool CollectionDrawer::IsOpen() const {
    return _p.modelController && _p.modelController->Data().IsCollectionsOpened;
}

void CollectionDrawer::SetFromSave() {
    const bool opened = IsOpen();
    SetActive(_p.tCollectionScrollView.Get(), opened);
    if (UiImage* arrow = _p.imageButtonArrow.Get()) {
        arrow->SetSprite(opened ? _p.spriteArrowUp : _p.spriteArrowDown);
    }
}

void CollectionDrawer::Stop() {
    _menu.StopSequence(_collectionAnim);
}

void CollectionDrawer::OnClickCollectionsButton() {
    ModelController* model = _p.modelController.Get();
    if (model == nullptr) {
        return;
    }
    SaveData& data = model->Data();
    data.IsCollectionsOpened = !data.IsCollectionsOpened;
    if (UiImage* arrow = _p.imageButtonArrow.Get()) {
        arrow->SetSprite(data.IsCollectionsOpened ? _p.spriteArrowUp : _p.spriteArrowDown);
    }
    // Two sequences would write the same rectangles in every frame, so the old one has to end
    // first.
    _menu.StopSequence(_collectionAnim);
    _collectionAnim =
        _menu.StartSequence(data.IsCollectionsOpened ? ShowCollections() : HideCollections());
}

Sequence CollectionDrawer::ShowCollections() {
    SetActive(_p.tCollectionScrollView.Get(), true);
    const float barH = Height(_p.tBar.Get());
    // Compared with the closed state, the list's position drops by half of COLLECTION_HEIGHT while
    // its height shrinks by all of it.
    _p.posScrollDefault = {0, -barH * 0.5f - MenuLayout::COLLECTION_HEIGHT * 0.5f};
    _p.posCollectionDefault = {0, MenuLayout::COLLECTION_DEFAULT_POS_Y - _p.topPadding};
    co_await DrawerAnim(_p.posCollectionDefault, _p.posScrollDefault,
                        _p.levelsScaleY - _p.topPadding - MenuLayout::COLLECTION_HEIGHT, false);
}

Sequence CollectionDrawer::HideCollections() {
    const float barH = Height(_p.tBar.Get());
    const float drawerH = Height(_p.tCollectionScrollView.Get());
    // With a bar 100 high and a drawer 300 high, the list goes to y = -50 and the drawer to 150 -
    // 100 = 50.
    _p.posScrollDefault = {0, -barH * 0.5f};
    _p.posCollectionDefault = {0, drawerH * 0.5f - barH};
    co_await DrawerAnim(_p.posCollectionDefault, _p.posScrollDefault,
                        _p.levelsScaleY - _p.topPadding, true);
}

Sequence CollectionDrawer::DrawerAnim(Vec2 drawerTo, Vec2 scrollTo, float scrollHeight,
                                      bool deactivateAtEnd) {
    RectTransform* drawer = _p.tCollectionScrollView.Get();
    RectTransform* scroll = _p.tLevelScrollView.Get();
    // Starting from the present places lets a click in mid-movement turn the drawer round without
    // a jump.
    const Vec2 drawerFrom = drawer ? drawer->AnchoredPosition() : Vec2{};
    const Vec2 scrollFrom = scroll ? scroll->AnchoredPosition() : Vec2{};
    const float heightFrom = Height(scroll);
    AnimationCurve curve =
        _p.animationController ? _p.animationController->EaseInOut() : AnimationCurve::EaseInOut();
    float elapsed = 0;
    while (elapsed < MenuLayout::DRAWER_ANIM_DURATION) {
        elapsed += _menu.Time().unscaledDeltaTime;
        const float t =
            std::clamp(curve.Evaluate(elapsed / MenuLayout::DRAWER_ANIM_DURATION), 0.0f, 1.0f);
        SetPosition(drawer, Lerp(drawerFrom, drawerTo, t));
        SetPosition(scroll, Lerp(scrollFrom, scrollTo, t));
        SetHeight(scroll, heightFrom + (scrollHeight - heightFrom) * t);
        _grid.KeepInRange();
        co_await NextFrame{};
    }
    // The curve need not end on exactly 1, so the targets are set outright once the time is up.
    SetPosition(drawer, drawerTo);
    SetPosition(scroll, scrollTo);
    SetHeight(scroll, scrollHeight);
    _grid.KeepInRange();
    // Reached only when the sequence runs to its end: a hide stopped by a new click leaves the
    // drawer active.
    if (deactivateAtEnd) {
        SetActive(drawer, false);
    }
}
