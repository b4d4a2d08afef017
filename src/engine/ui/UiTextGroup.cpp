/*
 * Looks for one em size in pixels at which every measured member fits its box. Each member's
 * PrepareDraw calls Resolve, which gathers the active members and answers from the cached result
 * while their signature is unchanged. One line is tried first; wrapping is taken only when that
 * size is below the readable minimum and wrapping allows a larger one.
 */
#include "engine/ui/UiTextGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/text/TextEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace {

// A member as it stands: its text, its asked em size and its box, in pixels.
struct Member {
    const UiText* text = nullptr;
    int fontPx = 0;
    int boxW = 0;
    int boxH = 0;
    int readablePx = 1;
};

bool Fits(TextEngine& engine, const Member& m, int px, bool wrap) {
    TextStyle style = m.text->Style();
    style.fontSizePx = px;
    style.wrap = wrap;
    // Lines are not counted: a wrapped text passes with as many as its box height holds.
    const Vec2 size = engine.Measure(m.text->Text(), style, wrap ? m.boxW : 0);
    return size.x <= static_cast<float>(m.boxW) && size.y <= static_cast<float>(m.boxH);
}

// The largest em size in pixels, up to the asked one, at which the member fits its box.
int FitPx(TextEngine& engine, const Member& m, bool wrap) {
    if (Fits(engine, m, m.fontPx, wrap)) {
        return m.fontPx;
    }
    // 1 px is the untested floor, returned even when nothing fits. With 40 asked and 25 the
    // largest that fits, the trials run 21, 31, 26, 23, 24, 25.
    int lo = 1;
    int hi = m.fontPx;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (Fits(engine, m, mid, wrap)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

}  // namespace

std::shared_ptr<UiTextGroup> UiTextGroup::Make(float readableMin) {
    return std::shared_ptr<UiTextGroup>(new UiTextGroup(readableMin));
}

// A null is ignored. shared_from_this needs the group to be held by a shared_ptr, which Make
// provides. The cleared signature makes the next Resolve with a usable member measure again.
void UiTextGroup::Add(UiText* text) {
    if (text == nullptr) {
        return;
    }
    _members.emplace_back(text);
    _signature.clear();
    text->SetGroup(shared_from_this());
}

UiTextGroup::Shared UiTextGroup::Resolve(TextEngine& engine) {
    std::vector<Member> members;
    std::string signature;
    for (const Ref<UiText>& ref : _members) {
        const UiText* text = ref.Get();
        RectTransform* rect = text ? text->Rect() : nullptr;
        if (!text || !rect || !text->Object().ActiveInHierarchy() || text->Text().empty()) {
            continue;
        }
        const UiAffine toScreen = rect->ScreenTransform();
        const float sx = std::fabs(toScreen.scale.x);
        const float sy = std::fabs(toScreen.scale.y);
        Member m;
        m.text = text;
        m.fontPx = std::max(1, static_cast<int>(std::lround(text->FontSize() * sy)));
        m.boxW = static_cast<int>(std::lround(rect->Rect().width * sx));
        m.boxH = static_cast<int>(std::lround(rect->Rect().height * sy));
        m.readablePx = std::max(1, static_cast<int>(std::lround(_readableMin * sy)));
        // An empty box has no room for the text and would pull the whole group down to 1 px.
        if (m.boxW <= 0 || m.boxH <= 0) {
            continue;
        }
        members.push_back(m);
        signature += text->Text();
        // The separators keep the fields apart; without them "A1" at 2 px and "A" at 12 px would
        // begin alike.
        signature += '\x1f' + std::to_string(m.fontPx) + ',' + std::to_string(m.boxW) + ',' +
                     std::to_string(m.boxH) + ',' + text->Style().language + '\x1e';
    }
    if (signature == _signature && !members.empty()) {
        return _shared;
    }
    _signature = signature;
    Shared shared;
    if (members.empty()) {
        _shared = shared;
        return shared;
    }
    int oneLine = members.front().fontPx;
    int readable = 1;
    for (const Member& m : members) {
        oneLine = std::min(oneLine, FitPx(engine, m, false));
        readable = std::max(readable, m.readablePx);
    }
    shared.fontPx = oneLine;
    if (oneLine < readable) {
        // Too small on one line: two lines at the size every member fits then.
        int twoLines = members.front().fontPx;
        for (const Member& m : members) {
            twoLines = std::min(twoLines, FitPx(engine, m, true));
        }
        // Wrapping must gain something: with a readable size of 14 and 10 px on one line, 18 px
        // wrapped is taken, but 10 px wrapped leaves the group on one line.
        if (twoLines > oneLine) {
            shared.fontPx = twoLines;
            shared.wrap = true;
        }
    }
    _shared = shared;
    return shared;
}
