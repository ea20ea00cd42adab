/*
 * Sets the C run-time's locale for every category by the name "jpn".
 */
#include "ui/japanese_locale.h"

#include <clocale>

void InstallJapaneseLocale() {
    std::setlocale(LC_ALL, "jpn");
}
