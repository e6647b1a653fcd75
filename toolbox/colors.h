// The program's colour table: 23 palette-relative colours used by every drawing routine.
#pragma once
#include "platform/color.h"

// Each name needs exactly one definition of the same type, kept in toolbox/colors.cpp; a colour
// declared here without one still compiles but fails to link once something uses it.
extern pf::ColorRef g_black;
extern pf::ColorRef g_blue;
extern pf::ColorRef g_lightYellow;
extern pf::ColorRef g_dialogGreen;
extern pf::ColorRef g_tan;
extern pf::ColorRef g_gray11;
extern pf::ColorRef g_gray22;
extern pf::ColorRef g_gray33;
extern pf::ColorRef g_gray55;
extern pf::ColorRef g_gray77;
extern pf::ColorRef g_gray80;
extern pf::ColorRef g_gray99;
extern pf::ColorRef g_grayAA;
extern pf::ColorRef g_grayBB;
extern pf::ColorRef g_grayC0;
extern pf::ColorRef g_grayDD;
extern pf::ColorRef g_grayEE;
extern pf::ColorRef g_paleGreen;
extern pf::ColorRef g_lightCyan;
extern pf::ColorRef g_green;
extern pf::ColorRef g_red;
extern pf::ColorRef g_mediumGreen;
extern pf::ColorRef g_white;
