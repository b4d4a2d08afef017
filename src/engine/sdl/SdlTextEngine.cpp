#include "engine/sdl/SdlTextEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/sdl/FontFace.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/GlyphCache.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/TextScript.h"
#include "engine/text/Utf8.h"

namespace {

// Face id of the built-in box glyphs that stand in when no font is there at all.
constexpr int BOX_FACE = 0;
// Longest side of a finished image in pixels; a larger layout is cut, not scaled.
constexpr int MAX_IMAGE_SIDE = 4096;
// Trim empties the whole shaping cache once it holds more entries than this.
constexpr size_t MAX_SHAPED_RUNS = 16384;
// Sizes the face table, and so relies on Other being the last TextScript.
constexpr int SCRIPT_COUNT = static_cast<int>(TextScript::Other) + 1;

// A run as shaped once: its glyphs and its advance in 1/64 pixels.
struct ShapedRun {
    std::vector<ShapedGlyph> glyphs;
    int64_t advance = 0;
};

// Rounds towards minus infinity, where plain division rounds towards zero: -1 gives -1 and -65
// gives -2. Glyphs left of the image thus keep a fraction from 0 to 63.
int64_t FloorDiv64(int64_t value) {
    return value >= 0 ? value / 64 : -((-value + 63) / 64);
}

}  // namespace

class SdlTextEngine::Impl final : public TextMeasurer {
public:
    explicit Impl(SdlTextEngineConfig config) : _config(config), _fonts(config) {
        if (FT_Init_FreeType(&_library) != 0) {
            _library = nullptr;
            Log::Error("Text: FreeType could not be started; texts are drawn as boxes");
        }
        _slots.push_back(Slot{});  // BOX_FACE
        _primary.fill(-1);
        for (int a = 0; a < 256; ++a) {
            const uint8_t pixel[4] = {255, 255, 255, static_cast<uint8_t>(a)};
            std::memcpy(&_whiteWithAlpha[static_cast<size_t>(a)], pixel, 4);
        }
    }

    ~Impl() override {
        // The faces must close while the library still lives, because FT_Done_FreeType frees every
        // face left in it. Left to the member destructors, they would close too late.
        _openFaces.clear();
        if (_library) {
            FT_Done_FreeType(_library);
        }
    }

    TextImage Render(std::string_view utf8, const TextStyle& style, int boxWidth, int boxHeight) {
        // Trimming happens only here and in Measure, before any layout, so references to shaped
        // runs stay valid for the rest of the call.
        Trim();
        const TextLayout layout = TextLayout::Build(utf8, style, boxWidth, boxHeight, *this);
        TextImage image;
        image.lineCount = static_cast<int>(layout.Lines().size());
        image.overflowed = layout.Overflowed();
        // Nothing to draw: the image has no pixels, but its line count and overflow flag are
        // already set.
        if (layout.Lines().empty() || layout.Width() <= 0 || layout.Height() <= 0) {
            return image;
        }
        image.width = std::min(layout.Width(), MAX_IMAGE_SIDE);
        image.height = std::min(layout.Height(), MAX_IMAGE_SIDE);
        if (image.width != layout.Width() || image.height != layout.Height()) {
            image.overflowed = true;
            if (!_warnedHugeBox) {
                _warnedHugeBox = true;
                Log::Warning(
                    FormatText("Text: a text box of {0} x {1} pixels was cut to {2}",
                               {std::to_string(layout.Width()), std::to_string(layout.Height()),
                                std::to_string(MAX_IMAGE_SIDE)}));
            }
        }
        // Glyphs are drawn into a plane of coverage bytes, top row first (contiguous, so cheap
        // to blend into); the texture's pixels are made from it at the end.
        _plane.width = image.width;
        _plane.height = image.height;
        _plane.alpha.assign(static_cast<size_t>(image.width) * image.height, 0);
        // Drawing uses the layout's own style, not the caller's, so glyphs have the size they were
        // measured at.
        const TextStyle& laidOut = layout.Style();
        for (const TextLine& line : layout.Lines()) {
            for (const TextRun& run : line.runs) {
                const ShapedRun& shaped = Shaped(layout.RunText(run), run.format, laidOut);
                // Lines start on whole pixels and runs are offset in 1/64 pixels: line.x 3 and
                // run.x64 96 give 288, which is 4.5 pixels.
                const int64_t originX = int64_t{line.x} * 64 + run.x64;
                for (const ShapedGlyph& glyph : shaped.glyphs) {
                    DrawGlyph(run.format.face, laidOut.fontSizePx, glyph, originX, line.baseline);
                }
            }
        }
        // White with the coverage as alpha, bottom row first.
        image.pixels.resize(_plane.alpha.size() * 4);
        for (int row = 0; row < image.height; ++row) {
            const uint8_t* source = _plane.alpha.data() + static_cast<size_t>(row) * image.width;
            uint8_t* destination =
                image.pixels.data() + static_cast<size_t>(image.height - 1 - row) * image.width * 4;
            for (int x = 0; x < image.width; ++x) {
                // The table turns one coverage byte into a whole pixel, so each pixel costs one
                // lookup and a 4-byte copy.
                std::memcpy(destination + x * 4, &_whiteWithAlpha[source[x]], 4);
            }
        }
        return image;
    }

    TextLayout Layout(std::string_view utf8, const TextStyle& style, int boxWidth) {
        Trim();
        return TextLayout::Build(utf8, style, boxWidth, 0, *this);
    }

    // Lays the text out as Render does, with a box height of 0, and returns the content's size
    // without drawing.
    Vec2 Measure(std::string_view utf8, const TextStyle& style, int boxWidth) {
        Trim();
        const TextLayout layout = TextLayout::Build(utf8, style, boxWidth, 0, *this);
        return Vec2{static_cast<float>(layout.ContentWidth()),
                    static_cast<float>(layout.ContentHeight())};
    }

    // Slots survive in both cases, so face numbers already held in the tables stay meaningful.
    // Without `closeFonts` the opened faces remain as well, and only shaping and glyph images are
    // redone.
    void ClearCaches(bool closeFonts) {
        _shaped.clear();
        _glyphs.Clear();
        if (!closeFonts) {
            return;
        }
        // The slots only borrow their faces, so the pointers are reset before the faces are
        // destroyed.
        for (Slot& slot : _slots) {
            slot.face = nullptr;
        }
        _openFaces.clear();
    }

    SdlTextCacheStats Stats() const {
        SdlTextCacheStats stats;
        stats.glyphs = _glyphs.Count();
        stats.glyphBytes = _glyphs.Bytes();
        stats.glyphHits = _glyphs.Hits();
        stats.glyphMisses = _glyphs.Misses();
        stats.shapedRuns = _shaped.size();
        stats.openFaces = _openFaces.size();
        return stats;
    }

    // TextMeasurer

    int ChooseFace(char32_t cp, TextScript script, const TextStyle& style) override {
        const int primary = PrimaryFace(script, style);
        if (primary == BOX_FACE || IsDefaultIgnorable(cp)) {
            return primary;
        }
        const int own = OwnFace(cp, primary, style);
        if (own != BOX_FACE) {
            return own;
        }
        const int other = SlotFor(_fonts.ForCharacter(cp, style.bold));
        return other != BOX_FACE && Covers(other, cp) ? other : primary;
    }

    std::u32string MissingCharacters(std::string_view utf8, const TextStyle& style) {
        std::u32string missing;
        for (size_t pos = 0; pos < utf8.size();) {
            const char32_t cp = Utf8::Decode(utf8, pos);
            if (cp < 0x20 || IsDefaultIgnorable(cp) || missing.find(cp) != std::u32string::npos) {
                continue;
            }
            TextScript script = ScriptOf(cp);
            if (script == TextScript::Common || script == TextScript::Inherited) {
                script = LanguageScript(style.language);
            }
            if (OwnFace(cp, PrimaryFace(script, style), style) == BOX_FACE) {
                missing.push_back(cp);
            }
        }
        return missing;
    }

    // The advance comes from real shaping, and the result stays cached for Render to draw from.
    // Ascent and descent depend only on face and size.
    TextRunMetrics MeasureRun(std::string_view utf8, const TextRunFormat& format,
                              const TextStyle& style) override {
        const ShapedRun& shaped = Shaped(utf8, format, style);
        TextRunMetrics metrics = VerticalMetrics(format.face, style.fontSizePx);
        metrics.advance64 = shaped.advance;
        return metrics;
    }

    // Line height follows the language's own font, whatever the text contains.
    TextRunMetrics LineMetrics(const TextStyle& style) override {
        return VerticalMetrics(PrimaryFace(LanguageScript(style.language), style),
                               style.fontSizePx);
    }

private:
    // A face as the layout sees it: a font choice (with or without synthetic bold) and, while
    // caches are warm, the opened face drawing it.
    struct Slot {
        FontChoice choice;
        // Borrowed from _openFaces; null until first use and again after the fonts are closed.
        FontFace* face = nullptr;
        // Set once opening has failed and never reset, so the same font is not tried again.
        bool failed = false;
    };

    void Trim() {
        _glyphs.Trim();
        if (_shaped.size() > MAX_SHAPED_RUNS) {
            _shaped.clear();
        }
    }

    // The face among the game's own fonts that has `cp`: the script's (`primary`), then for
    // digits and punctuation next to letters of a script whose font lacks them and Latin names
    // in any text the language's own and the Latin one, then the symbol fonts. BOX_FACE when
    // none has it.
    int OwnFace(char32_t cp, int primary, const TextStyle& style) {
        if (Covers(primary, cp)) {
            return primary;
        }
        const int language = PrimaryFace(LanguageScript(style.language), style);
        if (Covers(language, cp)) {
            return language;
        }
        const int latin = PrimaryFace(TextScript::Latin, style);
        if (Covers(latin, cp)) {
            return latin;
        }
        for (const FontChoice& symbols : _fonts.SymbolFonts(style.bold)) {
            const int slot = SlotFor(symbols);
            if (Covers(slot, cp)) {
                return slot;
            }
        }
        return BOX_FACE;
    }

    // Whether the missing font file `path` is on its way; asks for it the first time.
    bool Fetching(const std::string& path) {
        if (!_config.fetchFont) {
            return false;
        }
        auto asked = _fetching.find(path);
        if (asked != _fetching.end()) {
            return asked->second;
        }
        const bool coming = _config.fetchFont(path, [this, path](bool arrived) {
            if (arrived) {
                FontArrived();
            } else {
                FetchFailed(path);
            }
        });
        _fetching[path] = coming;
        return coming;
    }

    // A fetch that did not bring its font (the network failed or took too long): the texts keep
    // the fonts there are, and a text laid out after the retry time asks for the file again.
    void FetchFailed(const std::string& path) {
        _fetching.erase(path);
        _failedFetches[path] = std::chrono::steady_clock::now();
        Log::Warning(FormatText(
            "Text: the font {0} could not be fetched; its letters are drawn with the fonts "
            "there are until it is asked for again",
            {path}));
    }

    // The fonts whose fetch failed long enough ago are tried again by the texts laid out from
    // now on (their faces are looked for afresh, which asks for the files again).
    void RetryFailedFetches() {
        const auto now = std::chrono::steady_clock::now();
        bool retried = false;
        for (auto it = _failedFetches.begin(); it != _failedFetches.end();) {
            const std::chrono::duration<double> since = now - it->second;
            if (since.count() < _config.fetchRetrySeconds) {
                ++it;
                continue;
            }
            for (Slot& slot : _slots) {
                if (slot.choice.path == it->first && !slot.face) {
                    slot.failed = false;
                }
            }
            it = _failedFetches.erase(it);
            retried = true;
        }
        if (retried) {
            _primary.fill(-1);
        }
    }

    // A fetched font is there: the faces that could not be opened are tried again and every
    // text is laid out afresh.
    void FontArrived() {
        for (Slot& slot : _slots) {
            slot.failed = false;
        }
        _fetching.clear();
        _failedFetches.clear();  // the network answers again: every missing font may come
        _primary.fill(-1);
        _shaped.clear();
        _glyphs.Clear();
        _revision += 1;
    }

public:
    int Revision() const { return _revision; }

private:
    // The face that draws `script` in the style's language and weight. Looked up for every
    // character, so the answers for the current language sit in a small table.
    int PrimaryFace(TextScript script, const TextStyle& style) {
        if (!_failedFetches.empty()) {
            RetryFailedFetches();
        }
        if (style.language != _tableLanguage) {
            _tableLanguage = style.language;
            _primary.fill(-1);
        }
        int& entry = _primary[static_cast<size_t>(script) * 2 + (style.bold ? 1 : 0)];
        if (entry < 0) {
            entry = BOX_FACE;
            // A font that fontconfig names but FreeType cannot open is set aside, and the
            // next best one tried.
            for (int attempt = 0; attempt < 4; ++attempt) {
                FontChoice choice = _fonts.ForScript(script, style.language, style.bold);
                const int slot = SlotFor(choice);
                if (choice.Empty() || Face(slot)) {
                    entry = slot;
                    break;
                }
            }
        }
        return entry;
    }

    // The slot of `choice`, made on first sight; BOX_FACE for no font.
    int SlotFor(const FontChoice& choice) {
        if (choice.Empty()) {
            return BOX_FACE;
        }
        // Starts at 1, because slot 0 is the box face. A choice that failed before maps to the box
        // face instead of getting a second slot.
        for (size_t i = 1; i < _slots.size(); ++i) {
            if (_slots[i].choice == choice) {
                return _slots[i].failed ? BOX_FACE : static_cast<int>(i);
            }
        }
        // Keeps every face number below 65536.
        if (_slots.size() >= (1u << 16)) {
            return BOX_FACE;
        }
        // Adding a slot may move the others in memory, so callers keep numbers, not references to
        // slots.
        _slots.push_back(Slot{choice, nullptr, false});
        return static_cast<int>(_slots.size() - 1);
    }

    // The opened face of slot `id`, opening it if the caches were cleared; nullptr if it
    // cannot be opened (the font library then looks for another).
    FontFace* Face(int id) {
        if (id <= BOX_FACE || static_cast<size_t>(id) >= _slots.size()) {
            return nullptr;
        }
        Slot& slot = _slots[static_cast<size_t>(id)];
        if (slot.face || slot.failed) {
            return slot.face;
        }
        const std::string key = slot.choice.path + "#" + std::to_string(slot.choice.faceIndex);
        auto found = _openFaces.find(key);
        if (found == _openFaces.end()) {
            std::unique_ptr<FontFace> face =
                FontFace::Open(_library, slot.choice.path, slot.choice.faceIndex);
            if (!face) {
                slot.failed = true;
                if (!Fetching(slot.choice.path)) {
                    _fonts.MarkUnusable(slot.choice);
                }
                return nullptr;
            }
            found = _openFaces.emplace(key, std::move(face)).first;
        }
        slot.face = found->second.get();
        return slot.face;
    }

    // False for the box face and for a font that cannot be opened, so ChooseFace moves on to its
    // next candidate.
    bool Covers(int id, char32_t cp) {
        FontFace* face = Face(id);
        return face && face->HasCharacter(cp);
    }

    TextRunMetrics VerticalMetrics(int id, int sizePx) {
        TextRunMetrics metrics;
        if (FontFace* face = Face(id)) {
            metrics.ascent = face->Ascent(sizePx);
            metrics.descent = face->Descent(sizePx);
        } else {
            // Adding 15 before dividing rounds up: at size 20 the ascent is 355 / 16 = 22 and the
            // descent 115 / 16 = 7.
            metrics.ascent = (sizePx * 17 + 15) / 16;  // about Noto Sans' 1.07 em
            metrics.descent = (sizePx * 5 + 15) / 16;
        }
        return metrics;
    }

    // Returns the cached run, shaping it on first request. The reference stays good while other
    // runs are added, since an unordered_map does not move its elements, but not past a Trim or
    // ClearCaches.
    const ShapedRun& Shaped(std::string_view utf8, const TextRunFormat& format,
                            const TextStyle& style) {
        // Key: face, size, direction, script, language, then the text itself.
        _key.clear();
        // Bold needs no place in the key: a synthetic bold font has its own slot and therefore
        // another face number.
        const int32_t header[4] = {format.face, style.fontSizePx, format.rightToLeft ? 1 : 0,
                                   static_cast<int32_t>(format.script)};
        _key.append(reinterpret_cast<const char*>(header), sizeof header);
        _key.append(style.language);
        // Separates language from text; without it "en" with "a" and "e" with "na" would share a
        // key.
        _key.push_back('\0');
        _key.append(utf8);
        auto found = _shaped.find(_key);
        if (found != _shaped.end()) {
            return found->second;
        }
        ShapedRun& run = _shaped[_key];
        FontFace* face = Face(format.face);
        if (face) {
            const bool emboldened = _slots[static_cast<size_t>(format.face)].choice.syntheticBold;
            run.advance =
                face->Shape(utf8, style.fontSizePx, format.rightToLeft, ScriptTag(format.script),
                            style.language.c_str(), emboldened, run.glyphs);
        } else {
            ShapeBoxes(utf8, style.fontSizePx, run);
        }
        return run;
    }

    // One box per character that starts a cluster, spaces left blank.
    static void ShapeBoxes(std::string_view utf8, int sizePx, ShapedRun& run) {
        for (size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            // The lead byte gives the length of the UTF-8 sequence: below 0x80 one byte, below
            // 0xE0 two, below 0xF0 three, else four.
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t cp = lead < 0x80 ? lead : 0;
            if (length > 1 && i + length <= utf8.size()) {
                // Masks off the length bits, then adds 6 bits per following byte: C3 A9 gives 3,
                // then 3 * 64 + 0x29 = 0xE9. A sequence cut off by the end of the text is not read
                // and leaves cp at 0.
                cp = lead & (0x7F >> length);
                for (size_t k = 1; k < length; ++k) {
                    cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
                }
            }
            i += length;
            if (ExtendsCluster(cp) || IsDefaultIgnorable(cp)) {
                continue;
            }
            const bool space = IsCollapsibleSpace(cp) || cp == 0xA0;
            // Glyph 1 means a box and 0 a blank, which is what DrawGlyph tests for the box face.
            // The glyph takes the advance reached before its own width is added.
            run.glyphs.push_back(ShapedGlyph{space ? 0u : 1u, 0, run.advance});
            // A space is 0.3 of the size wide, anything else 0.6: at size 20 that is 384 and 768,
            // or 6 and 12 pixels.
            run.advance += sizePx * 64 * (space ? 3 : 6) / 10;
        }
    }

    // Adds one glyph to the plane, taking its image from the glyph cache and rasterising it on a
    // miss. `originX` is in 1/64 pixels, `baseline` in whole pixels from the top.
    void DrawGlyph(int faceId, int sizePx, const ShapedGlyph& glyph, int64_t originX,
                   int baseline) {
        const int64_t x = originX + glyph.x;
        const int64_t wholeX = FloorDiv64(x);
        // Glyphs of a line too long for its box are clipped before any work is done on them.
        if (wholeX < -4 * int64_t{sizePx} || wholeX > _plane.width + 4 * int64_t{sizePx}) {
            return;
        }
        int pixelX = static_cast<int>(wholeX);
        // Rounds the fraction to the nearest step. With 4 steps, for example, 20/64 gives (80 +
        // 32) / 64 = 1, while 60/64 gives 4, which is a full pixel and is carried into pixelX
        // below.
        int step = static_cast<int>(((x - wholeX * 64) * GlyphCache::SUBPIXEL_STEPS + 32) / 64);
        if (step == GlyphCache::SUBPIXEL_STEPS) {
            ++pixelX;
            step = 0;
        }
        const int pixelY = baseline - (glyph.y + 32) / 64;  // y down
        if (faceId == BOX_FACE) {
            if (glyph.glyph != 0) {
                DrawBox(sizePx, pixelX, pixelY);
            }
            return;
        }
        // The step is part of the key because a glyph shifted by a fraction of a pixel has
        // different coverage.
        const uint64_t key = GlyphCache::Key(faceId, sizePx, glyph.glyph, step);
        const CachedGlyph* cached = _glyphs.Find(key);
        if (!cached) {
            FontFace* face = Face(faceId);
            const bool emboldened = _slots[static_cast<size_t>(faceId)].choice.syntheticBold;
            if (face) {
                // Turns the step back into 1/64 pixels: with 4 steps, step 1 is a shift of 16.
                face->Rasterise(glyph.glyph, sizePx, step * 64 / GlyphCache::SUBPIXEL_STEPS,
                                emboldened, _raster);
            } else {
                _raster = GlyphRaster();
            }
            cached = &_glyphs.Insert(key, _raster.left, _raster.top, _raster.width, _raster.height,
                                     _raster.coverage.data());
        }
        const uint8_t* coverage = _glyphs.Coverage(*cached);
        const int left = pixelX + cached->left;
        const int top = pixelY - cached->top;
        // Columns count from the glyph's left edge: left -3 starts at column 3, and left 95 in a
        // plane 100 wide stops before column 5. A glyph wholly outside leaves an empty range.
        const int firstColumn = std::max(0, -left);
        const int lastColumn = std::min<int>(cached->width, _plane.width - left);
        for (int row = std::max(0, -top); row < cached->height && top + row < _plane.height;
             ++row) {
            uint8_t* destination =
                _plane.alpha.data() + static_cast<size_t>(top + row) * _plane.width + left;
            const uint8_t* source = coverage + static_cast<size_t>(row) * cached->width;
            // Neighbouring glyphs that touch (joined Arabic letters, the Devanagari headline)
            // share edge pixels: their coverage adds up.
            for (int column = firstColumn; column < lastColumn; ++column) {
                // Capped at 255, since 200 + 100 would otherwise wrap round to 44 and leave a
                // faint spot in the join.
                destination[column] =
                    static_cast<uint8_t>(std::min(255, destination[column] + source[column]));
            }
        }
    }

    // The stand-in for a letter no font can draw: an outlined box on the baseline.
    void DrawBox(int sizePx, int x, int baseline) {
        // All measures scale with the font: size 32 gives a box 16 wide and 22 high, with a stroke
        // of 2 and a gap of 1 on the left. The minimums keep it visible at tiny sizes.
        const int width = std::max(2, sizePx / 2);
        const int height = std::max(2, sizePx * 7 / 10);
        const int stroke = std::max(1, sizePx / 16);
        const int left = x + std::max(0, sizePx / 20);
        for (int row = std::max(0, baseline - height); row < std::min(baseline, _plane.height);
             ++row) {
            for (int column = std::max(0, left); column < std::min(left + width, _plane.width);
                 ++column) {
                // The edges are tested against the full box, not its clipped part, so a box cut by
                // the image border gets no false edge there.
                if (row < baseline - height + stroke || row >= baseline - stroke ||
                    column < left + stroke || column >= left + width - stroke) {
                    _plane.alpha[static_cast<size_t>(row) * _plane.width + column] = 255;
                }
            }
        }
    }

    // Coverage of the text being drawn, top row first; kept to reuse its memory.
    struct Plane {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> alpha;
    };

    FT_Library _library = nullptr;
    SdlTextEngineConfig _config;
    FontLibrary _fonts;
    std::vector<Slot> _slots;
    std::unordered_map<std::string, std::unique_ptr<FontFace>> _openFaces;
    std::string _tableLanguage;
    std::array<int, SCRIPT_COUNT * 2> _primary{};
    std::unordered_map<std::string, ShapedRun> _shaped;
    std::string _key;
    GlyphCache _glyphs;
    GlyphRaster _raster;
    Plane _plane;
    std::array<uint32_t, 256> _whiteWithAlpha{};  // an RGBA pixel's bytes for each coverage
    bool _warnedHugeBox = false;
    std::map<std::string, bool> _fetching;  // font files asked for: whether they are coming
    // Font files whose fetch failed, and when.
    std::map<std::string, std::chrono::steady_clock::time_point> _failedFetches;
    int _revision = 0;
};

SdlTextEngine::SdlTextEngine(SdlTextEngineConfig config)
    : _impl(std::make_unique<Impl>(std::move(config))) {}

// Defined here, where Impl is complete, because destroying the unique_ptr needs the full type.
SdlTextEngine::~SdlTextEngine() = default;

TextImage SdlTextEngine::Render(std::string_view utf8, const TextStyle& style, int boxWidthPx,
                                int boxHeightPx) {
    return _impl->Render(utf8, style, boxWidthPx, boxHeightPx);
}

Vec2 SdlTextEngine::Measure(std::string_view utf8, const TextStyle& style, int boxWidthPx) {
    return _impl->Measure(utf8, style, boxWidthPx);
}

TextLayout SdlTextEngine::Layout(std::string_view utf8, const TextStyle& style, int boxWidthPx) {
    return _impl->Layout(utf8, style, boxWidthPx);
}

void SdlTextEngine::ClearCaches(bool closeFonts) {
    _impl->ClearCaches(closeFonts);
}

SdlTextCacheStats SdlTextEngine::CacheStats() const {
    return _impl->Stats();
}

int SdlTextEngine::Revision() const {
    return _impl->Revision();
}

std::u32string SdlTextEngine::MissingCharacters(std::string_view utf8, const TextStyle& style) {
    return _impl->MissingCharacters(utf8, style);
}
