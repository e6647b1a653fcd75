// Speed of the drawing hot paths: filling and copying a desktop-sized surface, and the keyed
// transfer of a map-sized surface.
#include <benchmark/benchmark.h>

#include "platform/ui/blit.h"
#include "platform/ui/draw.h"

namespace {

void BM_FillRect1024x768(benchmark::State& state) {
  pf::Surface s(1024, 768);
  pf::DrawContext dc(&s);
  int i = 0;
  for (auto _ : state) {
    // The red part runs from 0 to 255 and starts again with 0 at i = 256, so successive fills
    // differ in colour.
    pf::FillRect(dc, {0, 0, 1024, 768}, pf::MakeColorRef(i & 0xFF, 0, 0));
    ++i;
    benchmark::DoNotOptimize(s.pixels.data());
  }
  // Items are pixels, 786432 a fill, so the rate reads as pixels per second.
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_FillRect1024x768);

void BM_CopyBlit1024x768(benchmark::State& state) {
  pf::Surface src(1024, 768, 0x123456), dst(1024, 768);
  pf::DrawContext dc(&dst);
  for (auto _ : state) {
    pf::Blit(dc, {0, 0, 1024, 768}, src, {0, 0}, pf::RasterOp::kCopy);
    benchmark::DoNotOptimize(dst.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024 * 768);
}
BENCHMARK(BM_CopyBlit1024x768);

void BM_KeyedBlit2000x2000(benchmark::State& state) {
  pf::Surface src(2000, 2000), dst(2000, 2000, 0x808080);
  for (std::size_t i = 0; i < src.pixels.size(); ++i) {
    // Runs of 7 key pixels alternate with 14 coloured ones: i = 0 to 6 give the key, 7 to 20 the
    // colour, 21 the key again. A row of 2000 is not a multiple of 21, so the pattern shifts from
    // row to row.
    src.pixels[i] = (i / 7) % 3 ? 0x204060 : pf::ToPixel(pf::kSpriteKeyColor);
  }
  pf::DrawContext dc(&dst);
  for (auto _ : state) {
    pf::KeyedBlit(dc, {0, 0, 2000, 2000}, src, {0, 0});
    benchmark::DoNotOptimize(dst.pixels.data());
  }
  state.SetItemsProcessed(state.iterations() * 2000 * 2000);
}
BENCHMARK(BM_KeyedBlit2000x2000);

// Each target pixel stands for a 10 by 10 block of the source. No item count is set, so only times
// are reported.
void BM_SmoothShrink2000x2000To200x200(benchmark::State& state) {
  pf::Surface src(2000, 2000, 0x336699), dst(200, 200);
  pf::DrawContext dc(&dst);
  for (auto _ : state) {
    pf::StretchBlit(dc, {0, 0, 200, 200}, src, {0, 0, 2000, 2000}, pf::RasterOp::kCopy,
                    pf::StretchMode::kSmooth);
    benchmark::DoNotOptimize(dst.pixels.data());
  }
}
BENCHMARK(BM_SmoothShrink2000x2000To200x200);

}  // namespace
