// Texts that stand side by side and must read as one set (a dialog's buttons, the settings rows,
// the tutorial's buttons): each alone would shrink by best fit to its own box, so a long caption
// ended up half the size of its neighbour. A group draws every member at the size the one that
// needs the smallest can take; where that is below a readable minimum, the members wrap to two
// lines and take the size that fits then. Members share the group (a shared_ptr each); the group
// holds checked references to them and asks nothing of a member that is gone or switched off.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

class TextEngine;
class UiText;

class UiTextGroup : public std::enable_shared_from_this<UiTextGroup> {
public:
    // `readableMin`: the smallest em size, in canvas units, members are drawn at on one line.
    static std::shared_ptr<UiTextGroup> Make(float readableMin);

    // Makes `text` a member (it draws at the group's size from its next render on).
    void Add(UiText* text);

    // What every member draws with: the em size in pixels and whether it wraps.
    struct Shared {
        int fontPx = 0;
        bool wrap = false;
        bool operator==(const Shared&) const = default;
    };
    // The members' common size, worked out again when a member's text, size or box changed.
    // Called by a member as it renders; `engine` measures.
    Shared Resolve(TextEngine& engine);

    const std::vector<Ref<UiText>>& Members() const { return _members; }
    float ReadableMin() const { return _readableMin; }

private:
    explicit UiTextGroup(float readableMin) : _readableMin(readableMin) {}

    float _readableMin = 0;
    std::vector<Ref<UiText>> _members;
    std::string _signature;  // what the shared size was worked out for
    Shared _shared;
};
