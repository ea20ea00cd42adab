#pragma once

#include <clocale>
#include <locale>
#include <string>

#include "ui/japanese_locale.h"

// The locale set-up of the program's start-up, for one test: numbers are read and written
// as the program does. The process's previous C and C++ locales come back afterwards.
class ProgramLocale {
public:
    ProgramLocale() { InstallJapaneseLocale(); }
    ProgramLocale(const ProgramLocale&) = delete;
    ProgramLocale& operator=(const ProgramLocale&) = delete;
    ~ProgramLocale() {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, m_previousC.c_str());
    }

private:
    std::string m_previousC = std::setlocale(LC_ALL, nullptr);
    std::locale m_previous;
};
