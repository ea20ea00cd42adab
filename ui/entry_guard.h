#pragma once

#include <windows.h>

// What the user may put into an edit box: text that the ANSI code page holds exactly, so
// that the box shows what the program reads from it, and a paste only whole.
//
// Called by a box's subclass procedure, which sees messages in their Unicode form, before
// the box handles the message; true when the message is refused and must not reach the
// box. A typed character (WM_CHAR, WM_IME_CHAR) that the code page cannot hold is refused
// with a beep, and typing goes on. A paste (WM_PASTE: Ctrl+V, the context menu; the
// Shift+Insert key) is refused whole when its text holds such a character or does not fit
// in the room that the box's text limit leaves; the error box says why.
// With `replacesAll` the paste would replace the box's whole text (a read-only preview
// that the paste ends), so the whole limit is its room.
bool RefusesEntry(HWND box, UINT message, WPARAM wParam, bool replacesAll = false);

// WM_PASTE, or the Shift+Insert key that pastes without it.
bool IsPaste(UINT message, WPARAM wParam);

// Subclasses an edit box so that RefusesEntry guards it, for the box's life.
void GuardEntry(HWND box);
