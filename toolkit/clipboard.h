#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Text through the clipboard as CF_TEXT, byte text in the ANSI code page. The clipboard
// is opened and closed within each call, never held between messages.

// The clipboard's text up to its terminating zero (never past its memory block), or ""
// when it holds no text or another program has it open.
std::string GetClipboardText();

// The same for a text of at most `maxLength` bytes. False, with `text` empty, when the
// clipboard's text is longer: it is then not copied at all. Throws std::bad_alloc.
bool GetClipboardTextUpTo(size_t maxLength, std::string* text);

// Replaces the clipboard's content with the text, up to its first zero byte, the clipboard
// opened by `owner` (the platform may refuse the data of a clipboard emptied without an
// owner). False, with the clipboard unchanged, for an empty text, a clipboard another
// program holds open or memory that cannot be had: the text's memory is made ready
// before the clipboard is opened and emptied. Only the platform refusing that ready
// memory after the emptying leaves the clipboard empty (false too); it does so for a
// clipboard opened without an owner, which is why `owner` is asked for.
bool SetClipboardText(const std::string& text, HWND owner = nullptr);

// Characters of the clipboard's text as a wide text (CF_UNICODETEXT), which an edit box
// pastes; 0 when it holds none or another program has it open.
size_t ClipboardTextLength();
