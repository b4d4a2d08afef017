// A piece of UI text: UTF-8, wrapped in its rectangle and aligned there, in any interface
// language. The font size is in canvas units; the text is rendered at the physical pixel size it
// takes on the screen, so it stays crisp on every screen and scale, and the texture is cached: it
// is rendered again only when the text, the style, the rectangle's pixel size or the pixel font
// size change. Texts draw through the scene's TextEngine (Services::text); without one they draw
// nothing. Each text has its own texture, so it is its own draw call. The scene owns it; it owns
// its texture.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "engine/Vec.h"
#include "engine/render/Renderer.h"
#include "engine/text/TextStyle.h"
#include "engine/ui/UiGraphic.h"

class UiTextGroup;

class UiText final : public UiGraphic {
public:
    UiText();
    ~UiText() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text);
    // Em size in canvas units (default 32).
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    // Everything else about the look; the style's own pixel size is replaced by FontSize at the
    // text's screen scale.
    const TextStyle& Style() const { return _style; }
    void SetStyle(const TextStyle& style);
    void SetAlignment(TextAlign align, TextVerticalAlign verticalAlign);
    void SetWrap(bool wrap);
    void SetBold(bool bold);
    // Best fit: a text too long or too tall for its box is drawn smaller, down to `minSize`
    // canvas units, instead of being cut (0, the default, keeps FontSize always).
    void SetBestFit(float minSize);
    float BestFitMinSize() const { return _bestFitMin; }
    // The em size of the last render in canvas units: FontSize, or less when best fit shrank it.
    float RenderedFontSize() const { return _renderedFontSize; }
    // Draws at the size its group shares (and wraps when the group does) instead of its own
    // best fit; UiTextGroup::Add sets it.
    void SetGroup(std::shared_ptr<UiTextGroup> group);
    const std::shared_ptr<UiTextGroup>& Group() const { return _group; }
    // The interface language code the text is set in ("en", "ar", ...).
    void SetLanguage(std::string language);

    // The size the text needs in canvas units, wrapped at the rectangle's width when it wraps;
    // 0, 0 without a text engine.
    Vec2 PreferredSize() const;
    // What the last render reported: lines laid out and whether the text did not fit.
    int LineCount() const { return _lineCount; }
    bool Overflowed() const { return _overflowed; }
    // The texture of the last render (0 when nothing is shown).
    TextureId Texture() const { return _texture; }

    void PrepareDraw(const UiDrawContext& context) override;
    void AppendQuads(const UiDrawContext& context, UiMeshBuilder& mesh) const override;
    bool WriteLook(Look& look) const override;

protected:
    void OnDestroyed() override;

private:
    void ReleaseTexture();

    std::string _text;
    TextStyle _style;
    float _fontSize = 32;
    float _bestFitMin = 0;
    float _renderedFontSize = 32;
    bool _dirty = true;  // text or style changed since the last render
    std::shared_ptr<UiTextGroup> _group;
    int _renderedGroupPx = -1;  // the group's size and wrap of the last render
    bool _renderedGroupWrap = false;

    // What the cached texture was rendered for.
    int _renderedFontPx = -1;
    int _renderedBoxW = -1;
    int _renderedBoxH = -1;
    int _renderedRevision = 0;  // the text engine's revision then
    TextureId _texture = 0;
    Ref<Renderer> _textureOwner;  // the renderer holding _texture; may go before the text
    int _imageW = 0;
    int _imageH = 0;
    int _lineCount = 0;
    bool _overflowed = false;
};
