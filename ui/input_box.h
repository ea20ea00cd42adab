#pragma once

#include <windows.h>

// Makes the edit box refuse a paste (Ctrl+V, Shift+Insert, its menu) whole, with a beep,
// when the clipboard's text does not fit in the room its text limit leaves; the box on
// its own would take the part that fits.
void RefuseOversizedPastes(HWND box);
