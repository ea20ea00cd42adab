// Prints what it received as its command line, for the launcher's tests, and ends with exit
// code 7:
//   wide=  the text after its own path in quotes and one blank, as hexadecimal UTF-8 bytes
//          ("path?" when the command line does not begin with that path)
//   ansi=  the command-line tail that the program takes from the ANSI command line, as
//          hexadecimal bytes
#include <windows.h>

#include <cstdio>
#include <string>

#include "ui/process_start.h"
#include "tests/support/utf8.h"

namespace {

std::string HexBytes(const std::string& bytes) {
    std::string hex;
    char digits[3];
    for (const char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned char>(c));
        hex += digits;
    }
    return hex;
}

using testing_support::Utf8;

std::wstring OwnPath() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size())));
    return path;
}

}  // namespace

int main() {
    const std::wstring line = ::GetCommandLineW();
    const std::wstring path = L"\"" + OwnPath() + L"\"";
    if (line == path) {
        std::printf("wide=\n");
    } else if (line.compare(0, path.size() + 1, path + L" ") == 0) {
        std::printf("wide=%s\n", HexBytes(Utf8(line.substr(path.size() + 1))).c_str());
    } else {
        std::printf("wide=path?%s\n", Utf8(line).c_str());
    }
    std::printf("ansi=%s\n", HexBytes(CommandLineTail(::GetCommandLineA())).c_str());
    return 7;
}
