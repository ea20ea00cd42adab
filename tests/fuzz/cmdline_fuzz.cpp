// libFuzzer target: any command line ends in parsed options or in one of the two parse
// errors. Input bytes pick characters the grammar cares about; a byte from 0xF0 up takes the
// next two bytes as one raw UTF-16 unit (zero and lone surrogates included).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include <boost/token_functions.hpp>

#include "cmdline/command_line_parser.h"
#include "core/decimal_text.h"

namespace {

const wchar_t kCharacters[] = L"\"\\ :=-/etsikru n0179aF,.+\x65E5";
constexpr size_t kCharacterCount = sizeof kCharacters / sizeof kCharacters[0] - 1;

void Fail(const char* what) {
    std::fprintf(stderr, "cmdline_fuzz: %s\n", what);
    std::abort();
}

std::wstring CommandLine(const uint8_t* data, size_t size) {
    std::wstring line;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] >= 0xF0 && i + 2 < size) {
            line += static_cast<wchar_t>(data[i + 1] | (data[i + 2] << 8));
            i += 2;
        } else {
            line += kCharacters[data[i] % kCharacterCount];
        }
    }
    return line;
}

// A number the parser read is written back, grouped and plain, as text that reads as it.
void CheckNumberRoundTrip(int32_t value) {
    if (ReadInteger(GroupedDecimal(value)) != value || ReadInteger(PlainDecimal(value)) != value) {
        Fail("a number does not read back as itself");
    }
}

void ReadAll(const CommandLineParser& parser) {
    for (const wchar_t* name : {L"e", L"t", L"s", L"k", L"r", L"u", L"undeclared"}) {
        parser.GetOptionFlag(name);
        parser.GetOptionInt(name);
        parser.GetOptionColour(name);
        parser.GetOptionReal(name);
        parser.GetOptionString(name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring line = CommandLine(data, size);
    // The program path's two quotes at most, and at most one backslash per character.
    const std::wstring normalized = NormalizeCommandLine(line);
    if (normalized.size() < line.size() || normalized.size() > 2 * line.size() + 2) {
        Fail("normalised length out of bounds");
    }

    CommandLineParser parser(line);
    parser.AddOption(L"e", kFlagOption);
    parser.AddOption(L"t", kStringOption);
    parser.AddOption(L"i", kStringOption);
    parser.AddOption(L"s", kIntOption);
    parser.AddOption(L"k", kColourOption);
    parser.AddOption(L"r", kRealOption);
    parser.AddOption(L"u", 9);
    try {
        parser.Parse();
    } catch (const CommandLineException& e) {
        if (std::strncmp(e.what(), "cause: ", 7) != 0) {
            Fail("error text without its cause");
        }
    } catch (const boost::escaped_list_error&) {
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cmdline_fuzz: unexpected exception: %s\n", e.what());
        std::abort();
    }
    ReadAll(parser);
    CheckNumberRoundTrip(parser.GetOptionInt(L"s"));
    return 0;
}
