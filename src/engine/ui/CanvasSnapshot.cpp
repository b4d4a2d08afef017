#include "engine/ui/CanvasSnapshot.h"

#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiMeshBuilder.h"

void CanvasSnapshot::Build(const std::vector<Canvas*>& canvases) {
    BuildOnce(canvases);
    // A rectangle sized to its children's bounds moves what sits inside it; one more walk puts
    // them right (the next frame would anyway, but hits and drawing should agree now).
    if (_sizedAfterChildren) {
        BuildOnce(canvases);
    }
}

void CanvasSnapshot::BuildOnce(const std::vector<Canvas*>& canvases) {
    _sizedAfterChildren = false;
    _nodes.clear();
    _clips.clear();
    for (Canvas* canvas : canvases) {
        RectTransform* root = canvas->Rect();
        if (root && root->Object().ActiveInHierarchy()) {
            Visit(*root, canvas->RootTransform(), {}, 1, true, -1, true);
        }
    }
}

void CanvasSnapshot::Visit(RectTransform& rect, const UiAffine& parentToScreen,
                           const UiRect& parentLocal, float alpha, bool blocks, int clip,
                           bool root) {
    LayoutPass::BeforeChildren(rect);
    const RectTransform::Parts& parts = rect.GetParts();
    Node node;
    node.rect = &rect;
    if (root) {
        node.toScreen = parentToScreen;
        node.local = parts.canvas ? parts.canvas->RootRect() : UiRect{};
    } else {
        Vec2 position;
        rect.PlaceIn(parentLocal, node.local, position);
        Vec3 s = rect.LocalScale();
        node.toScreen = parentToScreen.Child(position, {s.x, s.y});
    }
    node.screen = node.toScreen.Apply(node.local);
    if (CanvasGroup* group = parts.group; group && group->IsActive()) {
        alpha *= group->Alpha();
        blocks = blocks && group->BlocksRaycasts();
    }
    node.alpha = alpha;
    node.clip = clip;
    if (UiGraphic* graphic = parts.graphic; graphic && graphic->IsActive()) {
        node.graphic = graphic;
        node.hitTarget = blocks && graphic->IsHitTarget();
    }
    UiAffine toScreen = node.toScreen;
    UiRect local = node.local;
    UiRect screen = node.screen;
    _nodes.push_back(node);

    // A scroll view clips everything below it to its own rectangle.
    if (ScrollView* scroll = parts.scrollView;
        scroll && scroll->IsActive() && scroll->ClipsContent()) {
        UiRect c =
            clip >= 0 ? UiRect::Intersect(_clips[static_cast<size_t>(clip)], screen) : screen;
        _clips.push_back(c);
        clip = static_cast<int>(_clips.size() - 1);
    }
    const SceneObject& object = rect.Object();
    for (size_t i = 0, n = object.ChildCount(); i < n; ++i) {
        SceneObject* child = object.Child(i);
        if (!child->ActiveSelf()) {
            continue;
        }
        // A canvas inside another one is a root of its own and is drawn in its own order.
        if (RectTransform* cr = RectTransform::Find(*child); cr && !cr->GetParts().canvas) {
            Visit(*cr, toScreen, local, alpha, blocks, clip, false);
        }
    }
    if (LayoutPass::AfterChildren(rect)) {
        _sizedAfterChildren = true;
    }
}

SceneObject* CanvasSnapshot::HitTest(Vec2 screen) const {
    for (size_t i = _nodes.size(); i-- > 0;) {
        const Node& n = _nodes[i];
        if (!n.hitTarget || !n.screen.Contains(screen)) {
            continue;
        }
        if (n.clip >= 0 && !_clips[static_cast<size_t>(n.clip)].Contains(screen)) {
            continue;
        }
        SceneObject& object = n.rect->Object();
        // Something switched off since the snapshot (by an earlier pointer's handler) no longer
        // takes hits.
        if (!object.ActiveInHierarchy() || !n.graphic->IsActive()) {
            continue;
        }
        return &object;
    }
    return nullptr;
}

CanvasSnapshot::GeometryStats CanvasSnapshot::UpdateGeometry(UiMeshBuilder& mesh,
                                                             std::vector<const UiGraphic*>& drawn,
                                                             Renderer* renderer, TextEngine* text) {
    GeometryStats stats;
    // The mesh is left alone while every graphic so far is the one it holds at that place with
    // its kept quads; from the first difference on it is built again, from the kept quads of
    // the graphics before it and whatever each one after it brings.
    size_t drawnCount = 0;
    auto rebuildFromHere = [&] {
        stats.meshRebuilt = true;
        mesh.Clear();
        for (size_t k = 0; k < drawnCount; ++k) {
            mesh.SetClip(_drawnClips[k]);
            for (const UiQuad& quad : drawn[k]->CachedGeometry()) {
                mesh.AddQuad(quad);
            }
        }
    };
    UiGraphic::Look look;
    for (const Node& n : _nodes) {
        if (!n.graphic || n.alpha <= 0) {
            continue;
        }
        std::optional<UiRect> clip;
        if (n.clip >= 0) {
            clip = _clips[static_cast<size_t>(n.clip)];
            // Nothing of it shows: skip it, texture and all.
            const UiRect shown = UiRect::Intersect(*clip, n.screen);
            if (shown.width <= 0 || shown.height <= 0) {
                continue;
            }
        }
        UiDrawContext context;
        context.toScreen = n.toScreen;
        context.rect = n.local;
        context.alpha = n.alpha;
        context.clip = clip;
        context.renderer = renderer;
        context.text = text;
        n.graphic->PrepareDraw(context);

        // The look: where it is drawn, then what it draws.
        look.Clear();
        look.Add(context.toScreen.scale.x);
        look.Add(context.toScreen.scale.y);
        look.Add(context.toScreen.offset.x);
        look.Add(context.toScreen.offset.y);
        look.Add(context.rect.x);
        look.Add(context.rect.y);
        look.Add(context.rect.width);
        look.Add(context.rect.height);
        look.Add(context.alpha);
        if (clip) {
            look.Add(clip->x);
            look.Add(clip->y);
            look.Add(clip->width);
            look.Add(clip->height);
        } else {
            look.Add(uint64_t{0xC11F});
        }
        const bool cacheable = n.graphic->WriteLook(look) && look.Fits();
        const uint64_t fingerprint = look.Fingerprint();
        const bool kept = cacheable && n.graphic->HoldsGeometryFor(fingerprint);
        if (!stats.meshRebuilt &&
            (!kept || drawnCount >= drawn.size() || drawn[drawnCount] != n.graphic)) {
            rebuildFromHere();
        }
        if (stats.meshRebuilt) {
            mesh.SetClip(clip);
            if (kept) {
                for (const UiQuad& quad : n.graphic->CachedGeometry()) {
                    mesh.AddQuad(quad);
                }
            } else {
                // Built straight into the mesh, and kept for the frames to come.
                mesh.CaptureInto(&n.graphic->RestartGeometry(fingerprint, cacheable));
                n.graphic->AppendQuads(context, mesh);
                mesh.CaptureInto(nullptr);
                stats.graphicsRebuilt += 1;
            }
        }
        if (drawnCount < drawn.size()) {
            drawn[drawnCount] = n.graphic;
            _drawnClips[drawnCount] = clip;
        } else {
            drawn.push_back(n.graphic);
            _drawnClips.push_back(clip);
        }
        ++drawnCount;
    }
    if (!stats.meshRebuilt && drawnCount != drawn.size()) {
        rebuildFromHere();  // graphics at the end went
    }
    drawn.resize(drawnCount);
    _drawnClips.resize(drawnCount);
    return stats;
}
