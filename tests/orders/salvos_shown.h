// A fire presenter that keeps what the salvos of a combat phase showed: the line each one put up
// and the bursts drawn after it, so a test reads a salvo as a player sees it.
#pragma once

#include <string>
#include <vector>

#include "combat/fire_presenter.h"

class SalvosShown : public FirePresenter {
 public:
  std::vector<std::string> lines;
  std::vector<int> bursts;
  void ReportLine(const char* text) override {
    lines.emplace_back(text);
    bursts.push_back(0);
  }
  void SalvoBurstFrame(int, int frame, PackedPoint) override {
    if (frame == 0 && !bursts.empty()) ++bursts.back();
  }
};
