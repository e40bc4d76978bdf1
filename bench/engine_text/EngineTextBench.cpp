// CPU time to lay out 10,000 glyphs of rich text (colours, sizes, bold, sprite glyphs, line
// breaks) wrapped into a 900 px wide label with the fixed test font, once the atlases hold the
// glyphs: through one reused layout engine (a label relaying out) and through the one-shot
// LayoutText. Also the parse alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"

namespace {

const char* const kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::string kLine =
    "<color=#FFAA00>Pilot</color> <b>[Clan]</b> took <size=20>the flag</size> "
    "<sprite name=\"EmojiGold\" tint=1/> <alpha=#80>+250</alpha> <COLOR=#33CCFF80>valor</COLOR>\n";

struct Fixture {
    std::shared_ptr<engine::Font> font = engine::Font::Load(kTestFont);
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(64, 64);
    engine::SpriteAtlas atlas;
    engine::TextSettings settings;
    std::string text;

    // Lines are added until the layout draws 10,000 glyph quads.
    Fixture() {
        auto gold = engine::Sprite::Create(texture, {0, 0, 64, 64});
        gold->name = "EmojiGold";
        atlas.Add(gold);
        settings.font = font;
        settings.fontSize = 16;
        settings.spriteLookup = engine::SpriteGlyphsFrom(atlas);
        settings.verticalOverflow = engine::VerticalWrapMode::Overflow;
        const std::size_t perLine = engine::LayoutText(settings, kLine, {900, 100}).quads.size();
        for (std::size_t quads = 0; quads < 10000; quads += perLine) {
            text += kLine;
        }
    }
};

void CountGlyphs(benchmark::State& state, std::size_t glyphs) {
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.counters["glyphs/s"] =
        benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LayoutRichText_ReusedEngine(benchmark::State& state) {
    Fixture f;
    engine::TextLayoutEngine layout;
    std::size_t glyphs = layout.Layout(f.settings, f.text, {900, 100}).quads.size();
    for (auto _ : state) {
        const auto& result = layout.Layout(f.settings, f.text, {900, 100});
        benchmark::DoNotOptimize(result.quads.data());
        glyphs = result.quads.size();
    }
    CountGlyphs(state, glyphs);
}
BENCHMARK(BM_LayoutRichText_ReusedEngine)->Unit(benchmark::kMillisecond);

void BM_LayoutRichText_OneShot(benchmark::State& state) {
    Fixture f;
    std::size_t glyphs = 0;
    for (auto _ : state) {
        const auto result = engine::LayoutText(f.settings, f.text, {900, 100});
        benchmark::DoNotOptimize(result.quads.data());
        glyphs = result.quads.size();
    }
    CountGlyphs(state, glyphs);
}
BENCHMARK(BM_LayoutRichText_OneShot)->Unit(benchmark::kMillisecond);

void BM_ParseRichText(benchmark::State& state) {
    Fixture f;
    std::vector<engine::TextRun> runs;
    for (auto _ : state) {
        engine::RichText::Parse(f.text, true, runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(BM_ParseRichText)->Unit(benchmark::kMicrosecond);

}  // namespace
