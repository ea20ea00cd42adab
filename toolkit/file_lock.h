#pragma once

#include <windows.h>

#include <string>

#include "toolkit/handles.h"

// Keeps the other running copies of this program out of one file while it is read and
// rewritten: a named mutex whose name stands for the file's full path. Copies that rewrite
// the same file therefore take turns; the same thread may take the lock again. A copy that
// dies holding it hands it on to the next.
class FileLock {
public:
    // `path` is a full path, with or without its "\\?\" prefix.
    explicit FileLock(const std::wstring& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock could not be had in time: another copy holds it far longer than
    // any rewrite takes, or the mutex could not be made.
    bool IsHeld() const { return m_held; }

    // The mutex's name for a full path: the same whatever the letter case, with or without
    // the "\\?\" prefix.
    static std::wstring MutexName(const std::wstring& path);

private:
    tk::UniqueHandle m_mutex;
    bool m_held = false;
};
