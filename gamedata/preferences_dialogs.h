// The Preferences dialog.
#pragma once

// 0 after OK; non-zero after Cancel or when a network message must be served.
int PreferencesDialog();
