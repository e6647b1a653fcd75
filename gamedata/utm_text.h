// The UTM grid reference of a map point, shared by the map read-outs and the reports.
#pragma once

// The six-character UTM grid reference of a map point (easting then northing, each as two
// digits of kilometres and one of hundreds of metres).
void FormatUtmText(char* out, int h, int v);
