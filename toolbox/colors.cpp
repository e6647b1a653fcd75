/*
 * Defines the colour globals that colors.h declares, each built by MakeColorRef from red, green
 * and blue values. None is const, so an assignment anywhere changes the colour for all later
 * readers.
 */
#include "toolbox/colors.h"

using pf::MakeColorRef;

// Palettes only decode indexed pictures here, so the table holds its values from the start.
pf::ColorRef g_black = MakeColorRef(0, 0, 0);
pf::ColorRef g_blue = MakeColorRef(0, 0, 255);
pf::ColorRef g_lightYellow = MakeColorRef(255, 255, 204);
pf::ColorRef g_dialogGreen = MakeColorRef(89, 122, 25);
pf::ColorRef g_tan = MakeColorRef(204, 154, 102);
// A grey's suffix is its channel value in hexadecimal, repeated for red, green and blue: 0x11 is
// 17 here, and 0x80 is 128 in g_gray80.
pf::ColorRef g_gray11 = MakeColorRef(17, 17, 17);
pf::ColorRef g_gray22 = MakeColorRef(34, 34, 34);
pf::ColorRef g_gray33 = MakeColorRef(51, 51, 51);
pf::ColorRef g_gray55 = MakeColorRef(85, 85, 85);
pf::ColorRef g_gray77 = MakeColorRef(119, 119, 119);
pf::ColorRef g_gray80 = MakeColorRef(128, 128, 128);
pf::ColorRef g_gray99 = MakeColorRef(153, 153, 153);
pf::ColorRef g_grayAA = MakeColorRef(170, 170, 170);
pf::ColorRef g_grayBB = MakeColorRef(187, 187, 187);
pf::ColorRef g_grayC0 = MakeColorRef(192, 192, 192);
pf::ColorRef g_grayDD = MakeColorRef(221, 221, 221);
pf::ColorRef g_grayEE = MakeColorRef(238, 238, 238);
pf::ColorRef g_paleGreen = MakeColorRef(192, 220, 192);
pf::ColorRef g_lightCyan = MakeColorRef(204, 255, 255);
pf::ColorRef g_green = MakeColorRef(0, 255, 0);
pf::ColorRef g_red = MakeColorRef(255, 0, 0);
pf::ColorRef g_mediumGreen = MakeColorRef(102, 204, 102);
pf::ColorRef g_white = MakeColorRef(255, 255, 255);
