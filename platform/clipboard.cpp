/*
 * Forwards clipboard reads and writes to the current backend, keeping no copy here.
 */
#include "platform/clipboard.h"

#include "platform/backend.h"

namespace pf {

std::string GetClipboardText() {
  return CurrentBackend().ClipboardText();
}
void SetClipboardText(std::string_view text) {
  CurrentBackend().SetClipboardText(text);
}

}  // namespace pf
