// The Communications window of network play.
#pragma once

struct PortRecord;

// The Communications window's port (window kind 400), or null.
extern PortRecord* g_commsWindow;
