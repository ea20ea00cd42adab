#pragma once

#include <windows.h>

namespace tk {

// Shows the wait cursor while the object lives. The thread handles no messages
// meanwhile, so no WM_SETCURSOR puts the arrow back before the destructor does.
class CWaitCursor {
public:
    CWaitCursor() : m_previous(::SetCursor(::LoadCursorA(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { ::SetCursor(m_previous); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

}  // namespace tk
