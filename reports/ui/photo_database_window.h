// The Photo Database window of the Reports menu, and the photo helpers the data base windows
// share: loading "zPhotos\" + number + ".bmp" from the program folder and its size.
#pragma once
#include <string>

#include "reports/photo_list.h"
#include "toolbox/geometry.h"
#include "toolbox/ui/ports.h"

// The photo of the number from the program folder; null when the file is missing or cannot be
// decoded, with the reason in `why` when given. The caller deletes it (DeleteGdiObject).
BitmapHandle LoadPhotoBitmap(int photoNumber, std::string* why = nullptr);
// The bitmap's width and height; 0 x 0 for none.
void BitmapSize(BitmapHandle bitmap, int* width, int* height);
// Erases the area, then draws the photo at its top-left corner unscaled with the entry's
// caption below it (over its bottom edge when less than 20 pixels remain below).
void DrawPhoto(PortRecord* dialog, int photoNumber, const ShortRect& area, const PhotoEntry& entry);
// Runs the window until it is closed.
void PhotoDataBaseWindow();
