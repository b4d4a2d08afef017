// The UI as the pointer and the drawing see it in one frame: every active rectangle of the active
// canvases in drawing order, with its place on the screen, the groups' alpha and flags, and the
// clip rectangle of the scroll views above it. Built by the UiSystem (after the layout pass)
// before pointer dispatch, for hit tests, and in the layout stage; hits and geometry read it. It
// holds plain pointers that are valid until the next deferred destruction, so it is rebuilt
// before every use.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Vec.h"
#include "engine/ui/UiAffine.h"
#include "engine/ui/UiRect.h"

class Canvas;
class RectTransform;
class Renderer;
class SceneObject;
class TextEngine;
class UiGraphic;
class UiMeshBuilder;

class CanvasSnapshot {
public:
    struct Node {
        RectTransform* rect = nullptr;
        UiGraphic* graphic = nullptr;  // active graphic of the object, if any
        UiAffine toScreen;
        UiRect local;   // own units, relative to the pivot
        UiRect screen;  // screen pixels
        float alpha = 1;
        int clip = -1;           // index into clips, -1 when unclipped
        bool hitTarget = false;  // an active hit-target graphic under blocking groups
    };

    // Lays out and reads the canvases (in drawing order) and everything active below them.
    void Build(const std::vector<Canvas*>& canvases);
    // The topmost hit target at `screen` (inside its clips), or null.
    SceneObject* HitTest(Vec2 screen) const;
    // What a geometry build did: graphics whose quads were built afresh (the others' kept
    // quads were used), and whether the mesh itself was rebuilt.
    struct GeometryStats {
        size_t graphicsRebuilt = 0;
        bool meshRebuilt = false;
    };
    // Brings `mesh` up to date with every visible graphic, preparing their textures first.
    // `drawn` is the graphics the mesh holds, in order, from the last build into it (empty for
    // a fresh mesh); it is updated. A graphic's quads are built again only when its look or
    // its draw context changed; the mesh is left as it is when nothing in it changed. One
    // snapshot serves one mesh.
    GeometryStats UpdateGeometry(UiMeshBuilder& mesh, std::vector<const UiGraphic*>& drawn,
                                 Renderer* renderer, TextEngine* text);

    const std::vector<Node>& Nodes() const { return _nodes; }
    // The clip rectangles (screen pixels) that Node::clip indexes.
    const std::vector<UiRect>& Clips() const { return _clips; }
    bool Empty() const { return _nodes.empty(); }

private:
    void BuildOnce(const std::vector<Canvas*>& canvases);
    void Visit(RectTransform& rect, const UiAffine& parentToScreen, const UiRect& parentLocal,
               float alpha, bool blocks, int clip, bool root);

    std::vector<Node> _nodes;
    std::vector<UiRect> _clips;
    std::vector<std::optional<UiRect>> _drawnClips;  // the clip of each graphic in the mesh
    bool _sizedAfterChildren = false;  // a fitter resized a rectangle after placing its children
};
