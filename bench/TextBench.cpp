// What drawing a text costs in the desktop text engine: a button label and a wrapped paragraph,
// with warm caches (the steady state: glyphs and shaped runs cached), with cold glyph and shape
// caches (a text in a size or language not drawn before; fonts already open), and from nothing
// (fonts opened too, as on the first screen). Measuring is timed on its own, as layouts that size
// themselves to a text call it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/sdl/SdlTextEngine.h"

namespace {

// One language's test texts; `language` goes into the TextStyle and also labels the row in the
// report.
struct Sample {
    const char* language;
    const char* label;
    const char* paragraph;
};

// The benchmark argument is an index into this table: 0 is "en", 1 "ar", 2 "hi", 3 "ja".
// Reordering the entries changes what a run such as BM_TextLabelWarm/1 measures; a new entry joins
// all seven benchmarks through SAMPLE_COUNT.
constexpr Sample SAMPLES[] = {
    {"en", "Play",
     "Pick a colour and stitch every cell of the picture. Finished pictures stay in your "
     "collection, and every collection opens new pictures as you stitch. 3 of 12 done!"},
    {"ar", "\u0627\u0644\u0639\u0628",
     "\u0627\u062e\u062a\u0631 \u0644\u0648\u0646\u064b\u0627 \u0648\u0637\u0631\u0651\u0632 "
     "\u0643\u0644 \u062e\u0627\u0646\u0629 \u0641\u064a \u0627\u0644\u0635\u0648\u0631\u0629. "
     "\u062a\u0628\u0642\u0649 \u0627\u0644\u0635\u0648\u0631 \u0627\u0644\u0645\u0643\u062a"
     "\u0645\u0644\u0629 \u0641\u064a \u0645\u062c\u0645\u0648\u0639\u062a\u0643. \u062a\u0645 "
     "\u0625\u0646\u062c\u0627\u0632 3 \u0645\u0646 12 \u0641\u064a Stitchbook!"},
    {"hi", "\u0916\u0947\u0932\u0947\u0902",
     "\u090f\u0915 \u0930\u0902\u0917 \u091a\u0941\u0928\u0947\u0902 \u0914\u0930 "
     "\u091a\u093f\u0924\u094d\u0930 \u0915\u0947 \u0939\u0930 \u0916\u093e\u0928\u0947 "
     "\u0915\u0940 \u0915\u0922\u093c\u093e\u0908 \u0915\u0930\u0947\u0902\u0964 12 "
     "\u092e\u0947\u0902 \u0938\u0947 3 \u092a\u0942\u0930\u0947 \u0939\u0941\u090f!"},
    {"ja", "\u30d7\u30ec\u30a4",
     "\u8272\u3092\u9078\u3093\u3067\u3001\u7d75\u306e\u30de\u30b9\u3092\u3072\u3068\u3064"
     "\u305a\u3064\u523a\u3057\u3085\u3046\u3057\u307e\u3057\u3087\u3046\u3002\u5b8c\u6210"
     "\u3057\u305f\u7d75\u306f\u30b3\u30ec\u30af\u30b7\u30e7\u30f3\u306b\u6b8b\u308a\u307e"
     "\u3059\u300212\u500b\u4e2d3\u500b\u5b8c\u4e86\uff01"},
};

// Only the label has a box height. The paragraph is given a width alone, the same for rendering
// and measuring, so that the two figures can be compared.
constexpr int LABEL_BOX_W = 260, LABEL_BOX_H = 70, PARAGRAPH_BOX_W = 420;

TextStyle LabelStyle(const Sample& sample) {
    TextStyle style;
    style.language = sample.language;
    style.fontSizePx = 36;
    style.bold = true;
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    return style;
}

TextStyle ParagraphStyle(const Sample& sample) {
    TextStyle style;
    style.language = sample.language;
    style.fontSizePx = 24;
    return style;
}

// What is dropped before each timed render: nothing for Warm, ClearCaches(false) for ColdGlyphs,
// ClearCaches(true) for FromNothing.
enum class Cache { Warm, ColdGlyphs, FromNothing };

// Shared body of the six render benchmarks: `paragraph` picks text, style and box together. Each
// call builds its own engine, so no run starts with one that another language has filled.
void RenderText(benchmark::State& state, bool paragraph, Cache cache) {
    const Sample& sample = SAMPLES[state.range(0)];
    const TextStyle style = paragraph ? ParagraphStyle(sample) : LabelStyle(sample);
    const char* text = paragraph ? sample.paragraph : sample.label;
    const int boxW = paragraph ? PARAGRAPH_BOX_W : LABEL_BOX_W;
    const int boxH = paragraph ? 0 : LABEL_BOX_H;
    SdlTextEngine engine;
    // Being outside the timed loop, this also lets the first Warm iteration find its glyphs and
    // shaped runs cached.
    engine.Render(text, style, boxW, boxH);  // fonts chosen and opened once
    for (auto _ : state) {
        // Each render fills the caches again, so they are cleared in every iteration, not once
        // before the loop. The clearing stays off the clock. Warm skips the whole branch, as
        // pausing and resuming the timer has a cost of its own that can show in short
        // measurements.
        if (cache != Cache::Warm) {
            state.PauseTiming();
            engine.ClearCaches(cache == Cache::FromNothing);
            state.ResumeTiming();
        }
        TextImage image = engine.Render(text, style, boxW, boxH);
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetLabel(sample.language);
}

// BENCHMARK is given functions that take only the state, so each pairing of text and cache state
// has a thin wrapper, whose name appears in the report.
void BM_TextLabelWarm(benchmark::State& state) {
    RenderText(state, false, Cache::Warm);
}
void BM_TextLabelColdGlyphs(benchmark::State& state) {
    RenderText(state, false, Cache::ColdGlyphs);
}
void BM_TextLabelFromNothing(benchmark::State& state) {
    RenderText(state, false, Cache::FromNothing);
}
void BM_TextParagraphWarm(benchmark::State& state) {
    RenderText(state, true, Cache::Warm);
}
void BM_TextParagraphColdGlyphs(benchmark::State& state) {
    RenderText(state, true, Cache::ColdGlyphs);
}
void BM_TextParagraphFromNothing(benchmark::State& state) {
    RenderText(state, true, Cache::FromNothing);
}

// The first call is untimed and warms the caches. The style is built anew inside the loop, so its
// cost counts here, while RenderText makes it once beforehand.
void BM_TextParagraphMeasureWarm(benchmark::State& state) {
    const Sample& sample = SAMPLES[state.range(0)];
    SdlTextEngine engine;
    engine.Measure(sample.paragraph, ParagraphStyle(sample), PARAGRAPH_BOX_W);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine.Measure(sample.paragraph, ParagraphStyle(sample), PARAGRAPH_BOX_W));
    }
    state.SetLabel(sample.language);
}

constexpr int SAMPLE_COUNT = static_cast<int>(std::size(SAMPLES));

// DenseRange includes both ends, hence the minus 1: four samples give arguments 0 to 3.
BENCHMARK(BM_TextLabelWarm)->DenseRange(0, SAMPLE_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLabelColdGlyphs)->DenseRange(0, SAMPLE_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextLabelFromNothing)->DenseRange(0, SAMPLE_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextParagraphWarm)->DenseRange(0, SAMPLE_COUNT - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextParagraphColdGlyphs)
    ->DenseRange(0, SAMPLE_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextParagraphFromNothing)
    ->DenseRange(0, SAMPLE_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextParagraphMeasureWarm)
    ->DenseRange(0, SAMPLE_COUNT - 1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
