// Text drawing speed: the map's labels and the dialogs draw many short strings per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/draw.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"

namespace {

void BM_Draw1000ShortStrings(benchmark::State& state) {
  // The font is made before the timed loop, so its cost stays out of the result.
  std::string error;
  auto font = pf::Font::Make({"Arial", 12, 400, false, false}, &error);
  if (!font) {
    // Without a font there is nothing to time: the run is marked as failed with the maker's
    // message and ends before the loop.
    state.SkipWithError(error.c_str());
    return;
  }
  pf::Surface surface(1024, 768, 0xFFFFFF);
  pf::DrawContext dc(&surface);
  dc.font = font.get();
  dc.textAlign = pf::TextAlign::kLeftBaseline;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  const char* labels[] = {"1st Plt", "HQ", "Tank Co", "Mortar 81", "Recon", "AT Sec"};
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      // Start points differ from string to string but stay inside the 1024 by 768 surface, x in
      // 0..959 and y in 12..751. For i = 26, x is 962 % 960 = 2 and y is 12 + 338 = 350.
      pf::DrawString(dc, (i * 37) % 960, 12 + (i * 13) % 740, labels[i % 6]);
    }
    benchmark::DoNotOptimize(surface.pixels.data());
  }
  // One iteration draws 1000 strings, so the item rate reads as strings per second.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_Draw1000ShortStrings);

void BM_Wrap(benchmark::State& state) {
  std::string error;
  auto font = pf::Font::Make({"Arial", 12, 400, false, false}, &error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The line feed forces one break in addition to those the width of 180 causes.
  const std::string text =
      "The company holds the ridge line until relieved; artillery support is on call from the "
      "battalion mortars.\nReport any movement on the road.";
  for (auto _ : state) benchmark::DoNotOptimize(pf::WrapText(*font, text, 180));
}
BENCHMARK(BM_Wrap);

}  // namespace
