#include "shell/situation_map.h"

PortRecord* g_situationMapWindow = nullptr;

namespace {

PackedPoint g_situationMapPos;

}  // namespace

// Not yet built: the Situation Map drawing.
void PaintSituationMapWindow() {}

// Not yet built: the position is kept for this run only until the preferences carry it.
void KeepSituationMapPos(PackedPoint topLeft) {
  g_situationMapPos = topLeft;
}
