#pragma once

// The in-process dialog tests' stand-in for the program's message loop.
#include <windows.h>

#include "toolkit/message_loop.h"

// Delivers what waits in this thread's queue through the loop's filters, as the program's
// loop does. Returns the exit code of a WM_QUIT met on the way, or -1 when none came.
inline int DeliverWaitingMessages(tk::CMessageLoop& loop) {
    int quitCode = -1;
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitCode = static_cast<int>(msg.wParam);
            continue;
        }
        if (!loop.PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    return quitCode;
}
