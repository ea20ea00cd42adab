// Files named in wide text for the tests of the real program: names that the ANSI code
// page cannot spell, paths longer than MAX_PATH, and the folder listing that shows a
// stray file.
#pragma once

#include <windows.h>

#include <set>
#include <string>

namespace gui {

// The path as the file functions take it at any length.
inline std::wstring Extended(const std::wstring& path) {
    return path.size() < MAX_PATH ? path : L"\\\\?\\" + path;
}

inline bool ReadWide(const std::wstring& path, std::string* bytes) {
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bytes->clear();
    char chunk[65536];
    DWORD got = 0;
    bool ok = true;
    while ((ok = ReadFile(file, chunk, sizeof chunk, &got, nullptr) != FALSE) && got > 0) {
        bytes->append(chunk, got);
    }
    CloseHandle(file);
    return ok;
}

inline bool WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(Extended(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const bool ok =
        bytes.empty() ||
        (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size());
    CloseHandle(file);
    return ok;
}

// The names in a folder, "." and ".." left out.
inline std::set<std::wstring> Listing(const std::wstring& folder) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(Extended(folder + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") {
            names.insert(name);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

// Removes a folder with everything in it, read-only files too.
inline void RemoveTree(const std::wstring& folder) {
    for (const std::wstring& name : Listing(folder)) {
        const std::wstring path = folder + L"\\" + name;
        const DWORD attributes = GetFileAttributesW(Extended(path).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            RemoveTree(path);
        } else {
            SetFileAttributesW(Extended(path).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(Extended(path).c_str());
        }
    }
    RemoveDirectoryW(Extended(folder).c_str());
}

// A new, empty folder, removed with its contents on destruction; `base` is a wide folder
// path, the temporary folder when empty.
class WideFolder {
public:
    explicit WideFolder(const std::wstring& base = L"") {
        std::wstring parent = base;
        if (parent.empty()) {
            wchar_t temp[MAX_PATH + 1] = {};
            GetTempPathW(MAX_PATH + 1, temp);
            parent = temp;
        }
        if (!parent.empty() && parent.back() == L'\\') {
            parent.pop_back();
        }
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const std::wstring candidate = parent + L"\\files-" +
                                           std::to_wstring(GetCurrentProcessId()) + L"-" +
                                           std::to_wstring(++counter);
            if (CreateDirectoryW(candidate.c_str(), nullptr)) {
                path_ = candidate;
            }
        }
    }
    WideFolder(const WideFolder&) = delete;
    WideFolder& operator=(const WideFolder&) = delete;
    ~WideFolder() {
        if (!path_.empty()) {
            RemoveTree(path_);
        }
    }

    bool Made() const { return !path_.empty(); }
    const std::wstring& Path() const { return path_; }
    std::wstring FilePath(const std::wstring& name) const { return path_ + L"\\" + name; }

private:
    std::wstring path_;
};

// A window's text as it is drawn: the text stored in the window, not the ANSI code page's
// spelling that WM_GETTEXT to an ANSI window gives.
inline std::wstring DrawnText(HWND window) {
    wchar_t text[4096] = {};
    InternalGetWindowText(window, text, 4096);
    return text;
}

// Sets a control's text, in another process too, as wide text.
inline void SetTextW(HWND window, const std::wstring& text) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL,
                        15000, &result);
}

// Whether the platform keeps a new file's name whole: a file of that name is made in a
// trial folder inside `folder` and removed again. Wine cuts a name of more than 255 bytes of
// UTF-8 (90 × "あ" becomes 85 × "あ") without an error; Windows takes 255 UTF-16 units.
inline bool KeepsNameWhole(const std::wstring& folder, const std::wstring& name) {
    const std::wstring trial = folder + L"\\name trial";
    CreateDirectoryW(trial.c_str(), nullptr);
    const HANDLE file = CreateFileW((trial + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    const std::set<std::wstring> made = Listing(trial);
    RemoveTree(trial);
    return made == std::set<std::wstring>{name};
}

}  // namespace gui
