// PNG output of a surface, for tests and screenshots.
#pragma once
#include <string>

#include "platform/ui/surface.h"

namespace pf {

// Writes the surface as an 8-bit RGB PNG file. False with a message in *error (when given)
// when the file cannot be written; an empty surface cannot be written either.
bool WritePng(const Surface& surface, const std::string& path, std::string* error);

}  // namespace pf
