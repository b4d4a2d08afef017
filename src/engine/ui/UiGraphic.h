// Base of everything the UI draws on its rectangle (images, texts): a colour and whether it takes
// pointer hits. Hit targets are what pointer dispatch and IsPointerOverUi see: an element without
// one is transparent to the pointer, whatever it draws. The scene owns it; the UiSystem calls
// PrepareDraw and AppendQuads while it builds the frame's geometry.
#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/UiDrawContext.h"

class RectTransform;
class UiMeshBuilder;

class UiGraphic : public Component {
public:
    // The tint multiplied into every pixel; its alpha also scales the graphic's opacity.
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }
    // Whether this element takes pointer hits (default yes). Icons and labels inside a button
    // are usually not hit targets, so the press lands on the button itself.
    bool IsHitTarget() const { return _hitTarget; }
    void SetHitTarget(bool hitTarget) { _hitTarget = hitTarget; }

    // The element's rectangle (on the same object); null when the object is not a UI object.
    RectTransform* Rect() const;

    // Brings what the graphic draws with up to date for this frame (a text renders here).
    virtual void PrepareDraw(const UiDrawContext& context) { (void)context; }
    // Adds the graphic's quads for this frame.
    virtual void AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const = 0;

protected:
    // The tint with the groups' alpha folded in.
    Color TintFor(const UiDrawContext& context) const {
        return {_color.r, _color.g, _color.b, _color.a * context.alpha};
    }

private:
    Color _color{1, 1, 1, 1};
    bool _hitTarget = true;
};
