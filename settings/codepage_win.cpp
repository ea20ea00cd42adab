#include "settings/codepage.h"

#include <windows.h>

#include <vector>

static_assert(kAnsiCodePage == CP_ACP, "kAnsiCodePage stands for CP_ACP");

// Each conversion asks for the size including the terminator (input length -1), then
// converts into a buffer of that size; the terminator is dropped from the result.

std::string ToMultiByte(const std::wstring& text, uint32_t codePage) {
    const int size =
        WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::string();
    }
    std::vector<char> buffer(size);
    const int written =
        WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), size, nullptr, nullptr);
    if (written <= 0) {
        return std::string();
    }
    return std::string(buffer.data(), written - 1);
}

std::wstring ToWide(const std::string& text, uint32_t codePage) {
    const int size = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 0) {
        return std::wstring();
    }
    std::vector<wchar_t> buffer(size);
    const int written = MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), size);
    if (written <= 0) {
        return std::wstring();
    }
    return std::wstring(buffer.data(), written - 1);
}
