#pragma once

#include <locale>

// The classic locale with the number punctuation of the Japanese locale: digits
// grouped by three with ",". The C++ library here has no named Japanese locale.
std::locale JapaneseNumberLocale();

// Makes JapaneseNumberLocale the global C++ locale (so boost::lexical_cast writes and
// reads 1,000) and the Japanese locale (code page 932) that of the C run-time library.
void InstallJapaneseLocale();
