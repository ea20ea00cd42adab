#include "ui/japanese_locale.h"

#include <clocale>
#include <string>

namespace {

template <class Char>
class GroupedNumpunct : public std::numpunct<Char> {
protected:
    Char do_thousands_sep() const override { return static_cast<Char>(','); }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

std::locale JapaneseNumberLocale() {
    // The locale owns and deletes its facets.
    const std::locale narrow(std::locale::classic(), new GroupedNumpunct<char>);
    return std::locale(narrow, new GroupedNumpunct<wchar_t>);
}

void InstallJapaneseLocale() {
    std::locale::global(JapaneseNumberLocale());
    std::setlocale(LC_ALL, "jpn");
}
