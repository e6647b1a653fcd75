// Scenario map markers: pseudo-units converted into play objects when set-up ends.
#pragma once

// Set when a marker that set-up end converts has been created; cleared by the conversion.
extern int g_markersToConvert;
