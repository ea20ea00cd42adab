#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>

// What an option takes after its name, and how its parameter is stored.
enum OptionKind : int32_t {
    kFlagOption = 0,    // no parameter; true when present
    kIntOption = 1,     // decimal integer, digits grouped by "," or not
    kColourOption = 2,  // six characters: hexadecimal pairs of red, green, blue
    kRealOption = 3,    // decimal floating-point number
    kStringOption = 4,  // any token, the empty one included
};

// Thrown by Parse. what() is the composed text in the ANSI code page, for a message box.
class CommandLineException : public std::domain_error {
public:
    CommandLineException(const std::wstring& cause, const std::wstring& arg);
    CommandLineException(const std::wstring& cause, const std::wstring& arg,
                         const std::wstring& param);
};

// A declared option's kind and current value (the kind's default until a parameter is
// stored). A copy owns a string of its own.
struct OptionValue {
    explicit OptionValue(int32_t kind = kFlagOption);

    int32_t kind;
    std::variant<bool, int32_t, uint32_t, double, std::wstring> value;
};

// Makes the tokenizer see quotes and backslashes as a command-line user means them:
// a quote opens a quoted stretch at the start of the line or after a colon and closes it
// before the end of the line or another option; other quotes, and backslashes inside a
// quoted stretch, become literal.
std::wstring NormalizeCommandLine(const std::wstring& commandLine);

// Options written as -name or /name, each parameter after " ", ":" or "=". Declare the
// options, Parse once, then read the values. Parse throws CommandLineException, or lets
// boost::escaped_list_error through.
class CommandLineParser {
public:
    // commandLine holds the program path first, as the process received it.
    explicit CommandLineParser(const std::wstring& commandLine);

    // Declaring a name again replaces its kind and resets its value.
    void AddOption(const std::wstring& name, int32_t kind);
    void Parse();

    // An undeclared name, or one of another kind, reads as false, 0, 0, 0.0 or empty.
    bool GetOptionFlag(const std::wstring& name) const;
    int32_t GetOptionInt(const std::wstring& name) const;
    uint32_t GetOptionColour(const std::wstring& name) const;
    double GetOptionReal(const std::wstring& name) const;
    std::wstring GetOptionString(const std::wstring& name) const;

private:
    const OptionValue* Find(const std::wstring& name, int32_t kind) const;

    std::wstring m_commandLine;
    std::map<std::wstring, OptionValue> m_options;
};
