// The system message box of the file readers and writers.
#pragma once

// Shows text + " Error #" + number with the caption and an OK button.
void ErrorNumberMessage(int number, const char* text, const char* caption);
