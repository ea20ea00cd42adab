#include "cmdline/startup_options.h"

#include <algorithm>
#include <iterator>

#include "cmdline/command_line_parser.h"

namespace {

// Each option with either prefix. The options that take a text or a path count only
// with their colon: "-t abc" or "-t=abc" alone is plain text.
const char* const kTriggerStrings[] = {"-e", "/e",  "-d",  "/d",  "-t:", "/t:", "-p",
                                       "/p", "-i:", "/i:", "-o:", "/o:", "-c",  "/c",
                                       "-s", "/s",  "-n",  "/n",  "-q",  "/q"};

struct OptionDeclaration {
    const wchar_t* name;
    int32_t kind;
};

const OptionDeclaration kStartupOptions[] = {
    {L"e", kFlagOption},   {L"d", kFlagOption},   {L"t", kStringOption}, {L"p", kFlagOption},
    {L"i", kStringOption}, {L"o", kStringOption}, {L"c", kFlagOption},   {L"s", kIntOption},
    {L"n", kIntOption},    {L"q", kFlagOption},
};

}  // namespace

// A trigger begins with "-" or "/", which is never the second byte of a double-byte
// character, so a plain byte search cannot match inside a Japanese character.
bool HoldsStartupTrigger(const std::string& arguments) {
    return std::any_of(
        std::begin(kTriggerStrings), std::end(kTriggerStrings),
        [&arguments](const char* trigger) { return arguments.find(trigger) != std::string::npos; });
}

void DeclareStartupOptions(CommandLineParser& parser) {
    for (const OptionDeclaration& option : kStartupOptions) {
        parser.AddOption(option.name, option.kind);
    }
}

StartupOptions ReadStartupOptions(const CommandLineParser& parser) {
    StartupOptions options;
    options.encode = parser.GetOptionFlag(L"e");
    options.text = parser.GetOptionString(L"t");
    options.clipboardInput = parser.GetOptionFlag(L"p");
    options.inputPath = parser.GetOptionString(L"i");
    options.outputPath = parser.GetOptionString(L"o");
    options.copyOutput = parser.GetOptionFlag(L"c");
    options.space = parser.GetOptionInt(L"s");
    options.newline = parser.GetOptionInt(L"n");
    options.quit = parser.GetOptionFlag(L"q");
    return options;
}
