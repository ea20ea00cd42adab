/*
 * Keeps the program instance, the main thread id and a map from thread id to that thread's message
 * loop, guarded by m_lock; MessageLoopRegistration adds the calling thread's loop when built and
 * removes it at most once.
 */
#include "toolkit/app_module.h"

namespace tk {

CAppModule g_module;

HRESULT CAppModule::Init(HINSTANCE instance) {
    m_instance = instance;
    m_mainThreadId = ::GetCurrentThreadId();
    return S_OK;
}

void CAppModule::Term() {
    CriticalSectionLock lock(m_lock);
    m_loops.clear();
    m_instance = nullptr;
}

bool CAppModule::AddMessageLoop(CMessageLoop* loop) {
    CriticalSectionLock lock(m_lock);
    return m_loops.emplace(::GetCurrentThreadId(), loop).second;
}

bool CAppModule::RemoveMessageLoop() {
    CriticalSectionLock lock(m_lock);
    return m_loops.erase(::GetCurrentThreadId()) == 1;
}

CMessageLoop* CAppModule::GetMessageLoop(DWORD threadId) {
    CriticalSectionLock lock(m_lock);
    const auto found = m_loops.find(threadId);
    return found == m_loops.end() ? nullptr : found->second;
}

MessageLoopRegistration::MessageLoopRegistration(CAppModule& module, CMessageLoop& loop)
    : m_module(module), m_registered(module.AddMessageLoop(&loop)) {}

void MessageLoopRegistration::Unregister() {
    if (m_registered) {
        m_module.RemoveMessageLoop();
        m_registered = false;
    }
}

}  // namespace tk
