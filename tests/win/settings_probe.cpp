// Runs one settings operation as whatever executable it was copied to, so that the INI
// file is found beside that copy. Prints the results as key=value lines; byte strings in
// hex, since paths and alphabets may hold code page 932 bytes.
//
//   settings_probe where                          directory and base name of the executable
//   settings_probe load                           the record as loaded
//   settings_probe save NEWLINE SPACE CHARS MODE  sets the record (CHARS in hex) and saves it
//                                                 under a locale that groups thousands
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>
#include <string>

#include "settings/app_settings.h"
#include "settings/ini_file.h"
#include "tests/support/hex.h"

namespace {

std::string FromHex(const char* hex) {
    std::string out;
    for (size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2) {
        const char pair[] = {hex[i], hex[i + 1], 0};
        out += static_cast<char>(std::strtoul(pair, nullptr, 16));
    }
    return out;
}

// Groups thousands with ",", as the program's own global locale does.
class GroupingPunct : public std::numpunct<char> {
protected:
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

void PrintRecord(const AppSettings& settings) {
    std::printf("newline=%d\n", static_cast<int>(settings.newline));
    std::printf("space=%d\n", static_cast<int>(settings.space));
    std::printf("chars=%s\n", Hex(settings.chars, "").c_str());
    std::printf("mode=%d\n", static_cast<int>(settings.mode));
}

int Where() {
    std::printf("directory=%s\n", Hex(GetExeDirectory(), "").c_str());
    std::printf("base=%s\n", Hex(GetExeBaseName(), "").c_str());
    return 0;
}

int Load() {
    const AppSettings settings;
    PrintRecord(settings);
    return 0;
}

int Save(char** values) {
    AppSettings settings;
    settings.newline = std::atoi(values[0]);
    settings.space = std::atoi(values[1]);
    settings.chars = FromHex(values[2]);
    settings.mode = std::atoi(values[3]);

    std::locale::global(std::locale(std::locale::classic(), new GroupingPunct));
    std::ostringstream sample;
    sample << 1000;
    std::printf("locale_sample=%s\n", sample.str().c_str());

    std::printf("saved=%d\n", settings.Save() ? 1 : 0);
    PrintRecord(settings);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "where") == 0) {
        return Where();
    }
    if (argc == 2 && std::strcmp(argv[1], "load") == 0) {
        return Load();
    }
    if (argc == 6 && std::strcmp(argv[1], "save") == 0) {
        return Save(argv + 2);
    }
    std::fprintf(stderr, "usage: settings_probe where | load | save NEWLINE SPACE CHARS MODE\n");
    return 2;
}
