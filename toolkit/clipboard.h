#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text through the clipboard as CF_TEXT, byte text in the ANSI code page. The clipboard
// is opened and closed within each call, never held between messages.

// The clipboard's text up to its terminating zero (never past its memory block), or ""
// when it holds no text or another program has it open.
std::string GetClipboardText();

// The clipboard's text as wide text (CF_UNICODETEXT, which the system also makes of
// another program's CF_TEXT) up to its terminating zero, or "" when it holds no text;
// kTooLong, with `text` empty, for a text of more than `maxLength` characters, which is
// then not copied at all. Throws std::bad_alloc when memory runs out.
enum class ClipboardRead { kRead, kBusy, kTooLong };
ClipboardRead GetClipboardWideText(size_t maxLength, std::wstring* text);

// The same text shown to `read` in place, while the clipboard is open: nothing is copied.
// `read` is not called when the clipboard holds no text or one that is too long.
ClipboardRead ReadClipboardWideText(size_t maxLength, void (*read)(std::wstring_view, void*),
                                    void* context);

// The same for a text of at most `maxLength` bytes. False, with `text` empty, when the
// clipboard's text is longer: it is then not copied at all. Throws std::bad_alloc.
bool GetClipboardTextUpTo(size_t maxLength, std::string* text);

// Replaces the clipboard's content with the text, up to its first zero byte, the clipboard
// opened by `owner` (the platform may refuse the data of a clipboard emptied without an
// owner). False, with the clipboard unchanged, for an empty text, a clipboard another
// program holds open or memory that cannot be had: the text's memory is made ready
// before the clipboard is opened and emptied. Only the platform refusing that ready
// memory after the emptying leaves the clipboard empty (false too); it does so for a
// clipboard opened without an owner, which is why `owner` is asked for. On failure
// `error` (when given) receives ERROR_NOT_ENOUGH_MEMORY for memory, or
// ERROR_ACCESS_DENIED.
bool SetClipboardText(const std::string& text, HWND owner = nullptr, uint32_t* error = nullptr);

// Characters of the clipboard's text as a wide text (CF_UNICODETEXT), which an edit box
// pastes; 0 when it holds none or another program has it open.
size_t ClipboardTextLength();
