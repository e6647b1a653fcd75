// The map surface: the offscreen picture of the whole map that every map redraw copies from, and
// the reading of the map picture that fills it.
#pragma once

#include <string>

#include "platform/ui/bmp.h"
#include "toolbox/files.h"
#include "toolbox/ui/ports.h"

// The offscreen port as large as g_mapRect and its drawing context; null while no map is
// loaded. Coordinates are map units.
extern PortRecord* g_mapSurface;
extern DeviceContext g_mapSurfaceDC;

// Makes a white surface of the rectangle's size without touching the current one: 0 ok, else the
// offscreen port's error.
int MakeMapSurface(const ShortRect& mapRect, PortRecord** out);
// Puts a surface made by MakeMapSurface in place of the current one.
void AdoptMapSurface(PortRecord* surface);
// Makes the surface of g_mapRect's size and puts it in place of the current one: 0 ok, else the
// offscreen port's error (the current one is then kept).
int NewMapSurface();
// Frees the map surface when there is one (the game reset).
void DisposeMapSurface();

// Reads and decodes a map picture (a BMP file): false with the reason when it cannot be used.
bool ReadMapPicture(const FileSpec& spec, pf::BmpImage* out, std::string* why);
// The decoded map or overlay picture, kept between rebuilds of the map surface while the file
// stays as it was (same path, size and time); null with the reason when it cannot be used. The
// last two pictures are kept (the map's and the overlay's).
const pf::Surface* KeptMapPicture(const FileSpec& spec, std::string* why);
