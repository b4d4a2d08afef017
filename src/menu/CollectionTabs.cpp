/*
 * Keeps the strip of tabs in step with the catalogue, the selected collection and the reading
 * direction. All state but one flag lives in the shared MenuParts, and a missing part makes the
 * step that needs it do nothing.
 */
#include "menu/CollectionTabs.h"

#include <algorithm>
#include <cmath>

#include "core/ModelController.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "localization/LocalizationController.h"
#include "menu/CollectionPanel.h"
#include "menu/MenuParts.h"

void CollectionTabs::ShowTabs() {
    // Without a model the count is 0, which hides the whole strip.
    const int count =
        _p.modelController ? static_cast<int>(_p.modelController->Images().size()) : 0;
    for (size_t i = 0; i < _p.collections.size(); ++i) {
        if (CollectionPanel* tab = _p.collections[i].Get()) {
            tab->Object().SetActive(static_cast<int>(i) < count);
        }
    }
}

void CollectionTabs::Select(int index) {
    for (size_t i = 0; i < _p.collections.size(); ++i) {
        if (CollectionPanel* tab = _p.collections[i].Get()) {
            tab->SetSelect(static_cast<int>(i) == index);
        }
    }
}

void CollectionTabs::ScrollTabs() {
    RectTransform* content = _p.collectionsContent.Get();
    RectTransform* viewport = _p.collectionsScroll.Get();
    if (content == nullptr || viewport == nullptr) {
        return;
    }
    const float contentW = content->Size().x;
    const float viewportW = viewport->Size().x;
    // The furthest left the strip may go. With a content width of 1000, a viewport of 600 and a
    // margin of 20 it is -420; a strip that fits gives 0, which pins it in place.
    const float b =
        contentW > viewportW ? -MenuLayout::STRIP_END_MARGIN - std::fabs(contentW - viewportW) : 0;
    const int k = _p.modelController ? _p.modelController->Data().CollectionIndex : 0;
    const bool ltr = !_p.localizationController || _p.localizationController->IsLTR();
    if (ltr) {
        const float x = std::clamp(-MenuLayout::TAB_STEP * static_cast<float>(k), b, 0.0f);
        content->SetAnchoredPosition({x, 0});
    } else {
        // Right to left, tab 0 sits at the right end, so index 0 starts at b and higher indices
        // move towards 0.
        const float x = std::clamp(b + MenuLayout::TAB_STEP * static_cast<float>(k), b, 0.0f);
        content->SetAnchoredPosition({x, 0});
    }
}

void CollectionTabs::UpdateCollections() {
    ScrollTabs();
    RectTransform* content = _p.collectionsContent.Get();
    const bool ltr = !_p.localizationController || _p.localizationController->IsLTR();
    if (content && _p.collectionsScroll && !ltr) {
        SceneObject& strip = content->Object();
        const size_t count = strip.ChildCount();
        for (size_t i = 0; i < count; ++i) {
            // Reverses the order in place: A B C becomes B C A, then C B A. A second run would
            // undo it, hence the guard in UpdateTabsOnce.
            strip.Child(0)->SetSiblingIndex(count - 1 - i);
        }
    }
}

void CollectionTabs::UpdateTabsOnce() {
    if (!_tabsUpdated) {
        _tabsUpdated = true;
        UpdateCollections();
    }
}
