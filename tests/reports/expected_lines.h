// Report lines compared with the lines a test expects, each by colour, kind, record and text.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "reports/report_builders.h"

namespace report_test {

// One expected line: colour, kind, record, text.
struct Want {
  std::int32_t color;
  int kind;
  const void* record;
  std::string text;
};
// An empty line.
inline Want E() {
  return Want{0, 0, nullptr, ""};
}

inline void ExpectLines(const ReportLines& got, const std::vector<Want>& want) {
  const size_t n = std::max(got.size(), want.size());
  for (size_t i = 0; i < n; ++i) {
    if (i >= got.size()) {
      ADD_FAILURE() << "row " << i << " missing: " << want[i].text;
      continue;
    }
    if (i >= want.size()) {
      ADD_FAILURE() << "row " << i << " extra: " << got[i].text;
      continue;
    }
    EXPECT_EQ(got[i].text, want[i].text) << "row " << i;
    EXPECT_EQ(got[i].color, want[i].color) << "row " << i << ": " << want[i].text;
    EXPECT_EQ(got[i].kind, want[i].kind) << "row " << i << ": " << want[i].text;
    EXPECT_EQ(got[i].record, want[i].record) << "row " << i << ": " << want[i].text;
  }
}

}  // namespace report_test
