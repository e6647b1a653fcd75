/*
 * Hands clipboard reads and writes straight to the current backend, keeping no copy.
 */
#include "platform/ui/clipboard.h"

#include "platform/ui/backend.h"

namespace pf {

std::string GetClipboardText() {
  return CurrentBackend().ClipboardText();
}
void SetClipboardText(std::string_view text) {
  CurrentBackend().SetClipboardText(text);
}

}  // namespace pf
