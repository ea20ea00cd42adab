/*
 * Turns a raw Windows command line into named, typed option values. NormalizeCommandLine first
 * rewrites the line for a boost escaped_list_separator that splits on space, colon and equals.
 * After that, the program path and each quoted parameter reach it as one token, and quotes that
 * neither open nor close a parameter become literal. CommandLineParser keeps the normalised line
 * and a map of options, each registered with a kind by AddOption before Parse runs. Parse pairs
 * each non-flag option with the token after it and stores that token in the option's variant; the
 * getters read it back. Any malformed line ends in a CommandLineException.
 */
#include "cmdline/command_line_parser.h"

#include <cwchar>
#include <optional>
#include <utility>

#include <boost/tokenizer.hpp>

#include "settings/codepage.h"
#include "core/decimal_text.h"

namespace {

constexpr wchar_t kQuote = L'"';
constexpr wchar_t kBackslash = L'\\';

const wchar_t kNotEnough[] = L"parameter of an argument is not enough.";
const wchar_t kUnknownArgument[] = L"unknown argument exists.";
const wchar_t kUnknownParameter[] = L"unknown parameter exists.";
const wchar_t kWrongParameter[] = L"parameter of an argument is wrong.";
const wchar_t kUnknownKind[] = L"unknown command exists.";

// ---- Normalisation --------------------------------------------------------------------

// The program path becomes a quoted stretch of its own; a path with a space that was not
// quoted ends at that space, and the rest of the line follows the closing quote.
std::wstring QuoteProgramPath(std::wstring line) {
    // A line that already starts with a quote is taken to quote its own program path.
    if (!line.empty() && line[0] == kQuote) {
        return line;
    }
    line.insert(line.begin(), kQuote);
    const size_t space = line.find(L' ');
    if (space == std::wstring::npos) {
        line += kQuote;
    } else {
        // The space index was found after the opening quote went in, so the closing quote lands
        // just before that space. For example, C:\Prog Files\q.exe -x becomes "C:\Prog"
        // Files\q.exe -x.
        line.insert(space, 1, kQuote);
    }
    return line;
}

// A quote inside a quoted stretch closes it only before the end of the line or another
// option, so that a quote within a parameter stays part of it.
bool ClosesQuotedStretch(const std::wstring& line, size_t quote) {
    const size_t next = line.find_first_not_of(L' ', quote + 1);
    // Quotes are never followed past the end: with quote as the last index, the search starts at
    // size() and yields npos, which counts as closing.
    return next == std::wstring::npos || line[next] == L'/' || line[next] == L'-';
}

// ---- Parameters -------------------------------------------------------------------------

bool IsOptionToken(const std::wstring& token) {
    return !token.empty() && (token[0] == L'/' || token[0] == L'-');
}

std::wstring OptionName(const std::wstring& token) {
    const size_t start = token.find_first_not_of(L"/-");
    return start == std::wstring::npos ? std::wstring() : token.substr(start);
}

// The number, or the parameter's error when the whole token is no such number.
template <typename Number>
Number NumberParameter(const std::optional<Number>& number, const std::wstring& name,
                       const std::wstring& token) {
    if (!number) {
        throw CommandLineException(kWrongParameter, name, token);
    }
    return *number;
}

// Each pair is read on its own, so the conversion never sees the characters after it.
uint32_t ReadColour(const std::wstring& name, const std::wstring& token) {
    if (token.size() != 6) {
        throw CommandLineException(kWrongParameter, name, token);
    }
    uint32_t colour = 0;
    for (size_t i = 0; i < 3; ++i) {
        const wchar_t pair[] = {token[2 * i], token[2 * i + 1], L'\0'};
        // The mask keeps one byte even for a signed pair such as -1. A pair with no leading hex
        // digit reads as 0 rather than raising an error.
        const uint32_t component = static_cast<uint32_t>(std::wcstol(pair, nullptr, 16)) & 0xFF;
        // The first pair lands in the lowest byte: FF8000 gives 0x000080FF.
        colour |= component << (8 * i);
    }
    return colour;
}

void StoreParameter(const std::wstring& name, OptionValue& option, const std::wstring& token) {
    switch (option.kind) {
        case kIntOption:
            // ReadInteger yields no value for text it rejects, and NumberParameter turns that into
            // kWrongParameter.
            option.value = NumberParameter(ReadInteger(token), name, token);
            break;
        case kColourOption:
            option.value = ReadColour(name, token);
            break;
        case kRealOption:
            option.value = NumberParameter(ReadReal(token), name, token);
            break;
        case kStringOption:
            option.value = token;
            break;
        // Flags never reach here because Parse awaits no parameter for them, so only a kind
        // outside the four handled above throws, on its first parameter.
        default:
            throw CommandLineException(kUnknownKind, name, token);
    }
}

std::variant<bool, int32_t, uint32_t, double, std::wstring> DefaultValue(int32_t kind) {
    switch (kind) {
        case kIntOption:
            return int32_t{0};
        case kColourOption:
            return uint32_t{0};
        case kRealOption:
            return 0.0;
        case kStringOption:
            return std::wstring();
        default:
            // Flags and any unknown kind start as false.
            return false;
    }
}

// A value of another kind than the option's reads as that kind's default.
template <typename Value>
Value ValueOf(const OptionValue* option) {
    const Value* value = option ? std::get_if<Value>(&option->value) : nullptr;
    return value ? *value : Value();
}

}  // namespace

// ---- CommandLineException ---------------------------------------------------------------

CommandLineException::CommandLineException(const std::wstring& cause, const std::wstring& arg)
    : std::domain_error(ToMultiByte(L"cause: " + cause + L"  arg: " + arg, kAnsiCodePage)) {}

// Unlike the two-argument form, this one appends the parameter after "param:" with no space.
CommandLineException::CommandLineException(const std::wstring& cause, const std::wstring& arg,
                                           const std::wstring& param)
    : std::domain_error(ToMultiByte(L"cause: " + cause + L"  arg: " + arg + L"  param:" + param,
                                    kAnsiCodePage)) {}

OptionValue::OptionValue(int32_t kind) : kind(kind), value(DefaultValue(kind)) {}

std::wstring NormalizeCommandLine(const std::wstring& commandLine) {
    const std::wstring line = QuoteProgramPath(commandLine);
    std::wstring out;
    // Each character gains at most one backslash in front of it, so twice the length is always
    // enough.
    out.reserve(line.size() * 2);
    bool inQuote = false;
    for (size_t k = 0; k < line.size(); ++k) {
        const wchar_t c = line[k];
        if (c == kQuote) {
            // QuoteProgramPath guarantees index 0 is a quote; even an empty line becomes two
            // quotes.
            if (k == 0) {
                inQuote = true;
            } else if (inQuote) {
                // In -i:"a"b" -o:x the quote before b is escaped and kept, and the one before the
                // space and -o closes.
                if (ClosesQuotedStretch(line, k)) {
                    inQuote = false;
                } else {
                    out += kBackslash;
                }
            } else if (!out.empty() && out.back() == L':') {
                inQuote = true;
            } else {
                out += kBackslash;
            }
        } else if (c == kBackslash && inQuote) {
            // A backslash that ends the line is literal too: nothing follows for it to escape.
            if (k + 1 == line.size() || line[k + 1] != kQuote) {
                out += kBackslash;
            }
        }
        out += c;
    }
    return out;
}

// ---- CommandLineParser ------------------------------------------------------------------

CommandLineParser::CommandLineParser(const std::wstring& commandLine)
    : m_commandLine(NormalizeCommandLine(commandLine)) {}

// Registering a name again replaces its kind and resets its value to that kind's default.
void CommandLineParser::AddOption(const std::wstring& name, int32_t kind) {
    m_options.insert_or_assign(name, OptionValue(kind));
}

void CommandLineParser::Parse() {
    using Separator = boost::escaped_list_separator<wchar_t>;
    // Colon and equals both separate, so -i:x and -i=x give the same two tokens.
    const Separator separator(L"\\", L" :=", L"\"");
    const boost::tokenizer<Separator, std::wstring::const_iterator, std::wstring> tokens(
        m_commandLine, separator);

    auto token = tokens.begin();
    if (token != tokens.end()) {
        // Thanks to the quoting, the whole program path, spaces and drive colon included, is this
        // single token.
        ++token;  // the program path
    }
    bool expectingOption = true;
    std::wstring name;
    for (; token != tokens.end(); ++token) {
        // Repeated separators produce empty tokens, and these are dropped between options. While a
        // parameter is awaited, an empty token is stored as that parameter.
        if (expectingOption && token->empty()) {
            continue;
        }
        // A parameter that begins with / or - is read as an option, so -n:-5 throws kNotEnough for
        // n.
        if (IsOptionToken(*token)) {
            if (!expectingOption) {
                throw CommandLineException(kNotEnough, name);
            }
            name = OptionName(*token);
            const auto option = m_options.find(name);
            if (option == m_options.end()) {
                throw CommandLineException(kUnknownArgument, name);
            }
            if (option->second.kind == kFlagOption) {
                option->second.value = true;
            } else {
                expectingOption = false;
            }
        } else {
            if (expectingOption) {
                throw CommandLineException(kUnknownParameter, *token);
            }
            // The name was found in the map when its option token was read, so at() finds it.
            StoreParameter(name, m_options.at(name), *token);
            expectingOption = true;
        }
    }
    // An option still awaiting its parameter at the end of the line is an error.
    if (!expectingOption) {
        throw CommandLineException(kNotEnough, name);
    }
}

const OptionValue* CommandLineParser::Find(const std::wstring& name, int32_t kind) const {
    const auto option = m_options.find(name);
    // A missing name and a name registered with another kind both give nullptr.
    return option != m_options.end() && option->second.kind == kind ? &option->second : nullptr;
}

// Each getter returns its kind's default (false, 0, 0.0 or an empty string) for a name that was
// never registered or was registered with another kind.
bool CommandLineParser::GetOptionFlag(const std::wstring& name) const {
    return ValueOf<bool>(Find(name, kFlagOption));
}

int32_t CommandLineParser::GetOptionInt(const std::wstring& name) const {
    return ValueOf<int32_t>(Find(name, kIntOption));
}

uint32_t CommandLineParser::GetOptionColour(const std::wstring& name) const {
    return ValueOf<uint32_t>(Find(name, kColourOption));
}

double CommandLineParser::GetOptionReal(const std::wstring& name) const {
    return ValueOf<double>(Find(name, kRealOption));
}

std::wstring CommandLineParser::GetOptionString(const std::wstring& name) const {
    return ValueOf<std::wstring>(Find(name, kStringOption));
}
