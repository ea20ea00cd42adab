#pragma once

#include <windows.h>

#include <string>

#include "cmdline/failure_text.h"

// The error box, owned by `owner`'s top-level window, with the error icon and the
// program's name as caption, telling a text of cmdline/failure_text.h. Returns once the
// user closed it.
void ShowFailure(HWND owner, const std::string& text);
