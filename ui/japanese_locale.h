#pragma once

// Makes the Japanese locale (code page 932) that of the C run-time library. The program's
// numbers do not depend on it: they are grouped by core/decimal_text.h.
void InstallJapaneseLocale();
