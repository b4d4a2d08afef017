// Base of everything the UI draws on its rectangle (images, texts): a colour and whether it takes
// pointer hits. Hit targets are what pointer dispatch and IsPointerOverUi see: an element without
// one is transparent to the pointer, whatever it draws. The scene owns it; the UiSystem calls
// PrepareDraw and AppendQuads while it builds the frame's geometry.
//
// Cached geometry: a graphic that tells what its quads depend on (WriteLook) keeps the quads of
// its last build and is built again only when that look, its place on the screen, its groups'
// alpha or its clip changed; one that does not (the default) is built afresh every frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/UiMeshBuilder.h"

class RectTransform;

class UiGraphic : public Component {
public:
    // Everything a graphic's quads are made from, as plain words; a graphic keeps only their
    // 64-bit fingerprint, so telling an unchanged graphic reads one word of it. Room for a
    // sliced sprite's fields plus the draw context's.
    class Look {
    public:
        static constexpr int CAPACITY = 40;
        void Add(float value) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            Add(static_cast<uint64_t>(bits));
        }
        void Add(uint64_t word) {
            if (_count < CAPACITY) {
                _words[_count++] = word;
            } else {
                _overflow = true;
            }
        }
        void Add(const Color& c) {
            Add(c.r);
            Add(c.g);
            Add(c.b);
            Add(c.a);
        }
        // What of a sprite a quad reads (an atlas fills its sprites in when it is built); none
        // is one word.
        void Add(const Sprite* sprite);
        void Clear() {
            _count = 0;
            _overflow = false;
        }
        // False when more words were added than it holds: such a look is never cached.
        bool Fits() const { return !_overflow; }
        // A 64-bit fingerprint of the words (their count included).
        uint64_t Fingerprint() const;

    private:
        uint64_t _words[CAPACITY];
        int _count = 0;
        bool _overflow = false;
    };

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
    // Writes into `look` everything AppendQuads reads besides the draw context (colour, sprite
    // fields, fill...) and returns true; false (the default) builds it every frame.
    virtual bool WriteLook(Look& look) const {
        (void)look;
        return false;
    }

    // The UiSystem's geometry cache: whether the quads kept from the last build still hold for
    // the look of this frame (its fingerprint), and the kept quads.
    bool HoldsGeometryFor(uint64_t look) const { return _cacheValid && look == _cachedLook; }
    // Forgets the kept quads and takes `look` as the one they will be built for; a graphic that
    // is not `cacheable` is built again next time whatever its look.
    std::vector<UiQuad>& RestartGeometry(uint64_t look, bool cacheable);
    const std::vector<UiQuad>& CachedGeometry() const { return _cachedQuads; }

protected:
    // The tint with the groups' alpha folded in.
    Color TintFor(const UiDrawContext& context) const {
        return {_color.r, _color.g, _color.b, _color.a * context.alpha};
    }
    // The colour goes into every look.
    void WriteBaseLook(Look& look) const { look.Add(_color); }

private:
    Color _color{1, 1, 1, 1};
    bool _hitTarget = true;
    bool _cacheValid = false;
    uint64_t _cachedLook = 0;
    std::vector<UiQuad> _cachedQuads;
};
