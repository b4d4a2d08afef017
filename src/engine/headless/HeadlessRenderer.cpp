#include "engine/headless/HeadlessRenderer.h"

#include "engine/Log.h"

TextureId HeadlessRenderer::CreateTexture(const Texture& pixels, TextureFilter filter) {
    if (!pixels.HasPixels()) {
        Log::Warning(FormatText("Texture '{0}' has no usable pixels; not created", {pixels.name}));
        return 0;
    }
    TextureId id = _nextId++;
    _textures[id] = TextureInfo{pixels.width, pixels.height, filter, 1};
    NoteTextureChange();
    return id;
}

void HeadlessRenderer::UpdateTexture(TextureId id, const Texture& pixels) {
    auto it = _textures.find(id);
    if (it == _textures.end()) {
        Log::Warning(FormatText("Texture {0} is not there to update", {std::to_string(id)}));
        return;
    }
    it->second.width = pixels.width;
    it->second.height = pixels.height;
    it->second.uploads += 1;
    NoteTextureChange();
}

void HeadlessRenderer::DestroyTexture(TextureId id) {
    if (_textures.erase(id) > 0) {
        NoteTextureChange();
    }
}

const HeadlessRenderer::TextureInfo* HeadlessRenderer::Find(TextureId id) const {
    auto it = _textures.find(id);
    return it == _textures.end() ? nullptr : &it->second;
}

void HeadlessRenderer::BeginFrame(int widthPx, int heightPx, Color clear) {
    _current = {};
    _current.width = widthPx;
    _current.height = heightPx;
    _current.clear = clear;
}

void HeadlessRenderer::Draw(const DrawBatch& batch) {
    _current.drawCalls += 1;
    _current.vertices += batch.vertexCount;
    _current.indices += batch.indexCount;
    _current.textures.push_back(batch.texture);
    if (_checkBatches && batch.texture != 0) {
        for (size_t i = 0; i < batch.vertexCount; ++i) {
            const Vec2& uv = batch.vertices[i].uv;
            if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) {
                _current.uvOutOfRange += 1;
            }
        }
    }
    for (size_t i = 0; _checkBatches && i < batch.indexCount; ++i) {
        if (batch.indices[i] >= batch.vertexCount) {
            _current.badIndices += 1;
        }
    }
    if (_keepBatches) {
        RecordedBatch r;
        r.texture = batch.texture;
        r.primitive = batch.primitive;
        r.blend = batch.blend;
        r.vertexCount = batch.vertexCount;
        r.indexCount = batch.indexCount;
        r.view = batch.view;
        r.clip = batch.clip;
        r.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
        r.indices.assign(batch.indices, batch.indices + batch.indexCount);
        _current.batches.push_back(std::move(r));
    }
}

void HeadlessRenderer::EndFrame() {
    _last = _current;
    _framesEnded += 1;
}
