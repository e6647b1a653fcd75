/*
 * Plays a burst's sound and frames at a map point. ShowBurstAt starts the sound, lets
 * AnimateBurstAt draw while it plays and waits for it to end; the scrolling and the final redraw
 * happen only for a point on the map.
 */
#include "combat/bursts.h"

#include "combat/fire_presenter.h"
#include "gamedata/terrain_grid.h"
#include "toolbox/random.h"

namespace {
constexpr int kFrames = 6;
constexpr int kFrameTicks = 6;
constexpr int kLargeRepeats = 3;

void PlayFrames(int large, PackedPoint point, int dh, int dv) {
  for (int frame = 0; frame < kFrames; ++frame) {
    Presenter().BurstFrame(large, frame, point, dh, dv);
    Presenter().Delay(kFrameTicks);
  }
}
}  // namespace

void AnimateBurstAt(int sound, PackedPoint point) {
  if (sound == SOUND_SMALL_BURST) {
    PlayFrames(0, point, 0, 0);
    return;
  }
  if (sound == SOUND_SINGLE_LARGE_BURST) {
    PlayFrames(1, point, 0, 0);
    return;
  }
  for (int i = 0; i < kLargeRepeats; ++i) {
    // Draws of 30, 70, 4 and 7 shift the frames by 4 and -7; each offset lies between -9 and 9.
    const int s1 = Random(100) < 50 ? 1 : -1;
    const int s2 = Random(100) < 50 ? 1 : -1;
    const int m1 = Random(10);
    const int m2 = Random(10);
    PlayFrames(1, point, m1 * s1, m2 * s2);
  }
}

void ShowBurstAt(PackedPoint point, int sound) {
  const bool onMap = PointInRect(point, g_mapRect) != 0;
  FirePresenter& show = Presenter();
  if (onMap) show.ScrollTo(point);
  show.SoundAsync(sound);
  AnimateBurstAt(sound, point);
  show.WaitSound();
  if (onMap) show.RedrawAround(point, 50);
}
