#pragma once

#include <windows.h>

#include <map>

namespace tk {

class CMessageLoop;

// A Win32 critical section. The system keeps pointers into it, so it can be neither
// copied nor moved.
class CriticalSection {
public:
    CriticalSection() { ::InitializeCriticalSection(&m_section); }
    ~CriticalSection() { ::DeleteCriticalSection(&m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { ::EnterCriticalSection(&m_section); }
    void Leave() { ::LeaveCriticalSection(&m_section); }

private:
    CRITICAL_SECTION m_section;
};

// Holds a critical section for the lifetime of the object.
class CriticalSectionLock {
public:
    explicit CriticalSectionLock(CriticalSection& section) : m_section(section) {
        m_section.Enter();
    }
    ~CriticalSectionLock() { m_section.Leave(); }
    CriticalSectionLock(const CriticalSectionLock&) = delete;
    CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

private:
    CriticalSection& m_section;
};

// The process-wide application module: the program instance (also the instance that
// dialog templates and icons are loaded from), the main thread, and the message loop
// of each thread that runs one.
class CAppModule {
public:
    CAppModule() = default;
    CAppModule(const CAppModule&) = delete;
    CAppModule& operator=(const CAppModule&) = delete;

    HRESULT Init(HINSTANCE instance);
    void Term();

    HINSTANCE GetModuleInstance() const { return m_instance; }
    HINSTANCE GetResourceInstance() const { return m_instance; }
    DWORD GetMainThreadId() const { return m_mainThreadId; }

    // Registers the loop of the calling thread; false if that thread has one already.
    bool AddMessageLoop(CMessageLoop* loop);
    // Unregisters the loop of the calling thread; false if it had none.
    bool RemoveMessageLoop();
    // The loop registered for a thread, or null.
    CMessageLoop* GetMessageLoop(DWORD threadId = ::GetCurrentThreadId());

private:
    HINSTANCE m_instance = nullptr;
    DWORD m_mainThreadId = 0;
    CriticalSection m_lock;  // guards m_loops only, never held while a handler runs
    std::map<DWORD, CMessageLoop*> m_loops;
};

extern CAppModule g_module;

// Keeps a loop registered for the calling thread until Unregister or destruction.
class MessageLoopRegistration {
public:
    MessageLoopRegistration(CAppModule& module, CMessageLoop& loop);
    ~MessageLoopRegistration() { Unregister(); }
    MessageLoopRegistration(const MessageLoopRegistration&) = delete;
    MessageLoopRegistration& operator=(const MessageLoopRegistration&) = delete;

    void Unregister();

private:
    CAppModule& m_module;
    bool m_registered;
};

}  // namespace tk
