// A quad whose texture repeats: the tiled background behind the board. The quad is the unit
// square centred on its scene object, so the object's scale is its size in world units; the
// texture coordinates are the quad's 0..1 corners times TextureScale plus TextureOffset, as in
// a tiled material (a scale of (w, h) repeats the picture w times across). The renderer only
// draws texture coordinates inside 0..1, so the picture is uploaded pre-tiled (up to 16 x 16
// repeats per texture) and the quad is cut at the seams of that texture. The geometry is cached
// and rebuilt only when the scale, offset, colour or placement changed.
#pragma once

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Vec.h"
#include "engine/render/WorldDrawable.h"
#include "engine/render/WorldSpace.h"

class BackgroundQuad : public WorldDrawable {
public:
    // Pieces per axis the quad is cut into at most; beyond that the repeats are cut short.
    static constexpr int MAX_PIECES_PER_AXIS = 256;

    ~BackgroundQuad() override;

    // The picture to repeat; uploaded before the next frame. Null draws plain colour.
    void SetTexture(std::shared_ptr<const Texture> tile,
                    TextureFilter filter = TextureFilter::Linear);
    void SetColor(Color color);
    Color GetColor() const { return _color; }
    // Repeats of the picture across the quad, per axis.
    void SetTextureScale(Vec2 scale);
    Vec2 TextureScale() const { return _textureScale; }
    // Shift of the texture, in repeats.
    void SetTextureOffset(Vec2 offset);
    Vec2 TextureOffset() const { return _textureOffset; }

    // How many picture repeats fit side by side in the uploaded texture (1..16); for tests.
    int RepeatsPerTexture() const { return _repeats; }
    // Cached world vertices, current after the last frame; for tests.
    const std::vector<Vertex>& CachedVertices() const { return _world; }

private:
    void Refresh(WorldFrameStats& stats) override;
    float SortDepth() const override { return _placement.position.z; }
    TextureId SortTexture() const override { return _texture; }
    void Submit(Renderer& renderer, const ViewTransform& view, WorldFrameStats& stats) override;
    void OnDrawableActivated() override { _dirty = true; }
    void Upload();
    void BuildGeometry();

    std::shared_ptr<const Texture> _tile;
    TextureFilter _filter = TextureFilter::Linear;
    bool _textureDirty = false;
    TextureId _texture = 0;
    Ref<Renderer> _textureOwner;
    int _repeats = 1;
    Color _color{1, 1, 1, 1};
    Vec2 _textureScale{1, 1};
    Vec2 _textureOffset{0, 0};
    WorldPlacement _placement{};
    std::vector<Vertex> _world;
    std::vector<uint32_t> _indices;
    bool _dirty = true;
};
