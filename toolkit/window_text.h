#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Sets a window's text to the bytes up to the first zero, as SetWindowTextA does, with a
// lead byte left without its trail at the end shown as "・": given such a byte, the
// platform takes the terminating zero as its trail and reads on past the text. Every
// text the program puts into a window whose bytes it does not choose itself goes
// through here (or through the output box, which does the same). Throws std::bad_alloc
// when the text must change and memory cannot be had.
void SetWindowText932(HWND window, const char* text);

// A window's whole text, up to its first zero byte.
std::string GetControlText(HWND window);
