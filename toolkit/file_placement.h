#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The platform's steps by which a save puts its written file in the target's place. The
// program uses the platform's own; a test hands in steps that fail as the platform can
// fail, one step at a time.
struct FilePlacementSteps {
    BOOL(WINAPI* replaceFile)
    (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID, LPVOID);
    BOOL(WINAPI* moveFile)(LPCWSTR from, LPCWSTR to, DWORD flags);
    // Waits between the tries at a file that someone holds for a moment.
    void(WINAPI* wait)(DWORD milliseconds);
};

// ReplaceFileW, MoveFileExW and Sleep.
const FilePlacementSteps& PlatformFilePlacementSteps();

// ReplaceFileContents (toolkit/file_io.h) through the given steps.
bool ReplaceFileContents(const std::wstring& path, const void* data, size_t size,
                         const FilePlacementSteps& steps, uint32_t* error = nullptr);
