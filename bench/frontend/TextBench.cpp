// What laying a label out costs with the real fonts: ICU's line breaker and a measure per candidate
// line (our layout) against SDL_ttf's own wrapping, for the longest texts of three scripts, and a full
// render of a wrapped label. Each label is rendered once and kept by the text cache, so this is the
// price of a language change, not of a frame.

#include "frontend/FontLibrary.h"
#include "frontend/TextCache.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kLatin = "Klicken Sie in den Hintergrund, um ihn zu ändern";
const std::string kThai = "ตรวจสอบการเชื่อมต่ออินเทอร์เน็ตของคุณ";
const std::string kArabic = "!ﺔﻴﻧﺪﻌﻤﻟﺍ ﺕﻼﻤﻌﻟﺍ ﻦﻣ ﺮﻴﺜﻜﻟﺍ ﺐﺴﻛﺍﻭ ﺕﺎﻋﻼﻄﺘﺳﻻﺍ ﺀﺍﺮﺟﺈﺑ ﻢﻗ";

frontend::FontLibrary& fonts()
{
    static frontend::FontLibrary library(nullptr);
    return library;
}

const std::string& textOf(std::int64_t which) { return which == 0 ? kLatin : which == 1 ? kThai : kArabic; }

frontend::TextStyle wrapped()
{
    frontend::TextStyle style;
    style.pixelSize = 32;
    style.weight = frontend::FontWeight::Bold;
    style.wrapWidth = 240;
    return style;
}

void OurLayout(benchmark::State& state)
{
    frontend::TextCache cache(nullptr, fonts());
    const std::string& text = textOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.layout(text, wrapped()));
}
BENCHMARK(OurLayout)->Arg(0)->Arg(1)->Arg(2);

void OurRender(benchmark::State& state)
{
    frontend::TextCache cache(nullptr, fonts());
    const std::string& text = textOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.renderSurface(text, wrapped()));
}
BENCHMARK(OurRender)->Arg(0)->Arg(1)->Arg(2);

void SdlTtfWrappedRender(benchmark::State& state)
{
    const std::string& text = textOf(state.range(0));
    int face = fonts().faceFor(text, frontend::FontWeight::Bold);
    TTF_Font* font = fonts().font(face, frontend::FontWeight::Bold, 32);
    SDL_Color white{255, 255, 255, 255};
    for (auto _ : state) {
        frontend::SurfaceHandle surface(TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 240));
        benchmark::DoNotOptimize(surface.get());
    }
}
BENCHMARK(SdlTtfWrappedRender)->Arg(0)->Arg(1)->Arg(2);

} // namespace

BENCHMARK_MAIN();
