// Help texts: any file read as a help text (line feeds dropped, as the viewer reads it) breaks
// into rows of at most 70 characters that hold every character of the text but the carriage
// returns, in order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/dialog_utilities.h"

namespace {

// The text as the rows must hold it: a carriage return ends a row and is dropped, and so is the
// line feed that follows it.
std::string WithoutBreaks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

void Check(const std::string& text) {
  // The text in a buffer of its own size, so that a read past its end is seen.
  const std::vector<char> bytes(text.begin(), text.end());
  const std::vector<std::string> rows = WrapHelpRows(bytes.data(), int(bytes.size()));
  std::string joined;
  for (const std::string& row : rows) {
    if (row.size() > 70) __builtin_trap();
    joined += row;
  }
  if (joined != WithoutBreaks(text)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Check(text);
  // As the viewer reads the file: without its line feeds.
  std::erase(text, '\n');
  Check(text);
  return 0;
}
