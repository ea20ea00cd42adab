#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>

// Text that enters the program from wide text (the clipboard, the keyboard, an input
// method) is held to the ANSI code page exactly: no look-alike for a character the code
// page lacks (an "e" for "é"), no default character ("?") in its place. What a box shows
// is then what is converted. A "?" or "・" that is in the text itself is held, of course.

// The code point of the first character that the code page cannot hold exactly (a lone
// surrogate counts as one such character), or nothing when it holds them all.
std::optional<char32_t> FirstUnheldCharacter(const wchar_t* text, size_t length);

// One UTF-16 unit as a keyboard or an input method sends it; a surrogate is never held.
bool HoldsExactly(wchar_t unit);

// The text in the ANSI code page; nothing when some character has no exact form there.
// Throws std::bad_alloc when memory runs out.
std::optional<std::string> ToAnsiExactly(const std::wstring& text);

// "U+00E9", "U+1F600": how a message names a character the box text cannot show.
std::string CodePointName(char32_t codePoint);
