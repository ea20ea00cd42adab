#pragma once

// The program's error boxes ("Quorvel" as caption) shown on this thread while a test
// drives a dialog in process: each box is read and closed from inside its own modal loop
// (a thread timer ticks there), so the handler that showed it returns.
#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

class ErrorBoxes {
public:
    ErrorBoxes();
    ~ErrorBoxes();
    ErrorBoxes(const ErrorBoxes&) = delete;
    ErrorBoxes& operator=(const ErrorBoxes&) = delete;

    // The texts of the boxes closed since the last call, oldest first.
    std::vector<std::string> Take();

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    static BOOL CALLBACK CloseIfErrorBox(HWND window, LPARAM);

    UINT_PTR m_timer = 0;
    std::vector<std::string> m_texts;
};

}  // namespace testing_support
