// A small PDF writer for the user guide: pages of plain text lines in one font.
#pragma once
#include <string>
#include <vector>

struct GuideLine {
  std::string text;
  int size = 11;  // points
  bool bold = false;
};

// Writes the pages (each a list of lines, top to bottom) as an A4 PDF; false when the file
// cannot be written.
bool WriteGuidePdf(const std::string& path, const std::vector<std::vector<GuideLine>>& pages);
