// Parses its own process command line, read as the program reads it, with the start-up
// options and prints the result as key=value lines: the flag e, the integer s, the string t
// as hexadecimal UTF-16 units, or the error text (exit code 1).
#include <cstdio>
#include <exception>
#include <string>

#include "cmdline/command_line_parser.h"
#include "ui/process_start.h"

namespace {

std::string HexUnits(const std::wstring& text) {
    std::string out;
    char unit[8];
    for (const wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

}  // namespace

int main() {
    CommandLineParser parser(ReadProcessCommandLine().whole);
    parser.AddOption(L"e", kFlagOption);
    parser.AddOption(L"t", kStringOption);
    parser.AddOption(L"s", kIntOption);
    try {
        parser.Parse();
    } catch (const std::exception& e) {
        std::printf("error=%s\n", e.what());
        return 1;
    }
    std::printf("e=%d\n", parser.GetOptionFlag(L"e") ? 1 : 0);
    std::printf("s=%d\n", static_cast<int>(parser.GetOptionInt(L"s")));
    std::printf("t=%s\n", HexUnits(parser.GetOptionString(L"t")).c_str());
    return 0;
}
