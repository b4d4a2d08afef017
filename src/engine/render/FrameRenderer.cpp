/*
 * Runs one frame by one of two paths that share DrawInto. Directly, the world and overlays go
 * straight to the real renderer. When unchanged frames are skipped, they go into the Recorder,
 * whose batches are hashed and then either replayed to the real renderer or dropped. The last
 * fingerprint and size carry over from frame to frame, and the recorded batches only borrow their
 * geometry, so hashing and replaying both have to happen before the owners touch their buffers
 * again.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/Scene.h"
#include "engine/render/Camera.h"

FrameRenderer::FrameRenderer(Scene& scene, Renderer& renderer)
    : _scene(scene), _renderer(renderer), _world(scene) {
    Services& services = scene.GetServices();
    services.renderer = &renderer;
    services.frame = this;
    services.world = &_world;
    // The stage captures `this`, so it must not outlive this object; the destructor clears it.
    scene.SetStage(FrameStage::Render, [this] { RenderFrame(); });
}

FrameRenderer::~FrameRenderer() {
    Services& services = _scene.GetServices();
    // If another FrameRenderer has since put itself in the services, its entries and its Render
    // stage are left alone.
    if (services.frame == this) {
        services.frame = nullptr;
        services.world = nullptr;
        services.renderer = nullptr;
        _scene.SetStage(FrameStage::Render, nullptr);
    }
}

void FrameRenderer::AddOverlay(OverlayDrawer* overlay, int order) {
    for (Overlay& o : _overlays) {
        if (o.drawer == overlay) {
            o.order = order;
            return;
        }
    }
    // Sequence numbers are not reused, so an overlay that was removed and added again goes behind
    // those of equal order.
    _overlays.push_back({overlay, order, _nextSequence++});
}

void FrameRenderer::RemoveOverlay(OverlayDrawer* overlay) {
    for (Overlay& o : _overlays) {
        if (o.drawer == overlay) {
            // Clearing the pointer instead of erasing keeps the indices steady for the loop in
            // DrawInto, which skips null drawers; the entry itself goes once nothing is being
            // drawn.
            o.drawer = nullptr;
        }
    }
    if (_drawing) {
        _removedWhileDrawing = true;
        return;
    }
    std::erase_if(_overlays, [](const Overlay& o) { return o.drawer == nullptr; });
}

void FrameRenderer::SetSkipUnchangedFrames(bool skip) {
    if (skip != _skipUnchanged) {
        _skipUnchanged = skip;
        // The direct path does not update the stored fingerprint, so after a switch it may
        // describe an older picture than the one on the screen.
        _forceNext = true;
    }
}

// Leaves the frame open: the direct path calls EndFrame itself, the recorded one leaves that to
// Replay.
void FrameRenderer::DrawInto(Renderer& renderer) {
    const ScreenInfo& screen = _scene.GetServices().screen;
    Camera* camera = _world.MainCamera();
    renderer.BeginFrame(screen.width, screen.height, camera ? camera->BackgroundColor() : _clear);
    _world.Draw(renderer, screen);

    // Sorting happens only here, before the loop. An overlay added during drawing lands at the end
    // and is still drawn this frame; an order changed meanwhile counts from the next frame.
    std::stable_sort(_overlays.begin(), _overlays.end(), [](const Overlay& a, const Overlay& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    _drawing = true;
    // Index loop: an overlay may add or remove overlays while it draws.
    for (size_t i = 0; i < _overlays.size(); ++i) {
        if (OverlayDrawer* drawer = _overlays[i].drawer) {
            drawer->DrawOverlay(renderer, screen);
        }
    }
    _drawing = false;
    if (_removedWhileDrawing) {
        _removedWhileDrawing = false;
        std::erase_if(_overlays, [](const Overlay& o) { return o.drawer == nullptr; });
    }
}

void FrameRenderer::RenderFrame() {
    if (!_skipUnchanged) {
        DrawInto(_renderer);
        _renderer.EndFrame();
        _frames += 1;
        return;
    }
    DrawInto(_recorder);
    // The multiplier is odd, so two different revisions never give the same product: with equal
    // batches, a new texture revision always changes the fingerprint.
    uint64_t fingerprint =
        _recorder.Fingerprint() ^ (_renderer.TextureRevision() * 0x9E3779B97F4A7C15ull);
    bool changed = fingerprint != _lastFingerprint;
    bool resized = _recorder.width != _lastWidth || _recorder.height != _lastHeight;
    // A forced frame is drawn but, unless its fingerprint changed too, asks for no further one, so
    // a single input event does not keep the loop running.
    bool forced = _forceNext || resized || _scene.InputEventThisFrame();
    _forceNext = false;
    _lastFingerprint = fingerprint;
    _lastWidth = _recorder.width;
    _lastHeight = _recorder.height;
    if (changed) {
        // It may be moving: look again next frame, until it stands still.
        _scene.RequestFrame();
    }
    if (changed || forced) {
        _recorder.Replay();
        _frames += 1;
    } else {
        _skipped += 1;
    }
    // The batches point into buffers that their owners may rebuild before the next frame, so none
    // are kept.
    _recorder.batches.clear();
}

void FrameRenderer::Recorder::BeginFrame(int widthPx, int heightPx, Color clearColor) {
    batches.clear();
    width = widthPx;
    height = heightPx;
    clear = clearColor;
}

namespace {

// A 64-bit running hash: words in, multiply and fold. Fast over megabytes of vertices, and
// frames are only told apart by it, never trusted with anything else.
struct FrameHash {
    uint64_t h = 0x243F6A8885A308D3ull;
    void Word(uint64_t w) {
        h ^= w;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    // Takes 32 bytes a round, then the tail byte by byte: 70 bytes make two rounds and six single
    // words. The size goes in last, and memcpy spares `data` any alignment requirement.
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Four independent lanes, so the multiplications overlap.
        uint64_t a = h, b = ~h, c = h * 3, d = h ^ 0x5851F42D4C957F2Dull;
        size_t i = 0;
        for (; i + 32 <= size; i += 32) {
            uint64_t w[4];
            std::memcpy(w, p + i, sizeof w);
            a = (a ^ w[0]) * 0x9E3779B97F4A7C15ull;
            b = (b ^ w[1]) * 0xC2B2AE3D27D4EB4Full;
            c = (c ^ w[2]) * 0x165667B19E3779F9ull;
            d = (d ^ w[3]) * 0xD6E8FEB86659FD93ull;
            a ^= a >> 29;
            b ^= b >> 31;
            c ^= c >> 27;
            d ^= d >> 33;
        }
        Word(a);
        Word(b);
        Word(c);
        Word(d);
        for (; i < size; ++i) {
            Word(p[i]);
        }
        Word(size);
    }
    // Hashes the bit pattern, so 0.0 and -0.0 count as different; that costs at most a needless
    // draw.
    void Float(float f) {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Word(bits);
    }
};

}  // namespace

uint64_t FrameRenderer::Recorder::Fingerprint() const {
    FrameHash hash;
    // Going through uint32_t stops a negative value from spreading its sign over the other half.
    // 1920 x 1080 and 1080 x 1920 give different words.
    hash.Word(static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 |
              static_cast<uint32_t>(height));
    hash.Float(clear.r);
    hash.Float(clear.g);
    hash.Float(clear.b);
    hash.Float(clear.a);
    for (const DrawBatch& b : batches) {
        // Primitive and blend are one byte each, so the fields cannot overlap: texture 3 with
        // Lines and Additive gives 0x30101.
        hash.Word(static_cast<uint64_t>(b.texture) << 16 | static_cast<uint64_t>(b.primitive) << 8 |
                  static_cast<uint64_t>(b.blend));
        hash.Float(b.view.scale.x);
        hash.Float(b.view.scale.y);
        hash.Float(b.view.offset.x);
        hash.Float(b.view.offset.y);
        if (b.clip) {
            hash.Word(static_cast<uint64_t>(static_cast<uint32_t>(b.clip->x)) << 32 |
                      static_cast<uint32_t>(b.clip->y));
            hash.Word(static_cast<uint64_t>(static_cast<uint32_t>(b.clip->width)) << 32 |
                      static_cast<uint32_t>(b.clip->height));
        } else {
            // One fixed word stands in for the two of a clip, so gaining or losing a clip changes
            // the hash.
            hash.Word(0xC11Full);
        }
        if (b.contentRevision != 0) {
            // The owner vouches for the contents: where they are and their revision say it all.
            hash.Word(b.contentRevision);
            hash.Word(reinterpret_cast<uintptr_t>(b.vertices));
            hash.Word(b.vertexCount);
            hash.Word(reinterpret_cast<uintptr_t>(b.indices));
            hash.Word(b.indexCount);
        } else {
            // Without a revision the contents are hashed and not their address, so geometry
            // rebuilt to the same values in another buffer still counts as unchanged.
            hash.Bytes(b.vertices, b.vertexCount * sizeof(Vertex));
            hash.Bytes(b.indices, b.indexCount * sizeof(uint32_t));
        }
    }
    hash.Word(batches.size());
    return hash.h;
}

void FrameRenderer::Recorder::Replay() {
    _target.BeginFrame(width, height, clear);
    for (const DrawBatch& batch : batches) {
        _target.Draw(batch);
    }
    _target.EndFrame();
}
