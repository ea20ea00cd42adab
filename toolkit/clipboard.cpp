/*
 * Reads and writes CF_TEXT and CF_UNICODETEXT through RAII holders that close the clipboard,
 * unlock its data and free memory not handed over, on every return path. Readers check the format,
 * open the clipboard, lock its data, then bound the text by the block's size.
 * ReadClipboardWideText shows the text in place to a callback, which GetClipboardWideText and
 * ClipboardTextLength use to copy or measure it.
 */
#include "toolkit/clipboard.h"

#include <cstring>
#include <cwchar>

namespace {

class OpenedClipboard {
public:
    // OpenClipboard fails while another window has the clipboard open; m_open records the outcome
    // so the destructor closes only a clipboard this object opened.
    explicit OpenedClipboard(HWND owner = nullptr) : m_open(::OpenClipboard(owner) != FALSE) {}
    ~OpenedClipboard() {
        if (m_open) {
            ::CloseClipboard();
        }
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;

    bool IsOpen() const { return m_open; }

private:
    bool m_open;
};

class LockedMemory {
public:
    // When locking fails, m_bytes is null, so the destructor skips GlobalUnlock and callers must
    // check Bytes before reading.
    explicit LockedMemory(HGLOBAL memory) : m_memory(memory), m_bytes(::GlobalLock(memory)) {}
    ~LockedMemory() {
        if (m_bytes != nullptr) {
            ::GlobalUnlock(m_memory);
        }
    }
    LockedMemory(const LockedMemory&) = delete;
    LockedMemory& operator=(const LockedMemory&) = delete;

    char* Bytes() const { return static_cast<char*>(m_bytes); }
    size_t Size() const { return ::GlobalSize(m_memory); }

private:
    HGLOBAL m_memory;
    void* m_bytes;
};

// Global memory that is freed unless the clipboard has taken it.
class GlobalMemory {
public:
    explicit GlobalMemory(size_t size) : m_memory(::GlobalAlloc(GMEM_FIXED, size)) {}
    ~GlobalMemory() {
        if (m_memory != nullptr) {
            ::GlobalFree(m_memory);
        }
    }
    GlobalMemory(const GlobalMemory&) = delete;
    GlobalMemory& operator=(const GlobalMemory&) = delete;

    HGLOBAL Get() const { return m_memory; }
    // Once SetClipboardData succeeds, the system owns the block; clearing the handle keeps the
    // destructor from freeing it.
    void HandOver() { m_memory = nullptr; }

private:
    HGLOBAL m_memory;
};

}  // namespace

std::string GetClipboardText() {
    std::string text;
    GetClipboardTextUpTo(std::string().max_size(), &text);
    return text;
}

bool GetClipboardTextUpTo(size_t maxLength, std::string* text) {
    text->clear();
    // A missing format, a busy clipboard, missing data and a failed lock all end as success with
    // an empty text; only a too-long text returns false.
    if (!::IsClipboardFormatAvailable(CF_TEXT)) {
        return true;
    }
    OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) {
        return true;
    }
    const HANDLE data = ::GetClipboardData(CF_TEXT);
    if (data == nullptr) {
        return true;
    }
    LockedMemory locked(data);
    if (locked.Bytes() == nullptr) {
        return true;
    }
    // Another program's text may lack its terminating zero.
    const size_t length = ::strnlen(locked.Bytes(), locked.Size());
    if (length > maxLength) {
        return false;
    }
    text->assign(locked.Bytes(), length);
    return true;
}

ClipboardRead ReadClipboardWideText(size_t maxLength, void (*read)(std::wstring_view, void*),
                                    void* context) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return ClipboardRead::kRead;
    }
    OpenedClipboard clipboard;
    if (!clipboard.IsOpen()) {
        // Unlike GetClipboardTextUpTo, a clipboard that another program holds open is reported as
        // kBusy rather than as an empty read.
        return ClipboardRead::kBusy;
    }
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return ClipboardRead::kRead;
    }
    const LockedMemory memory(data);
    // Size is in bytes, and dividing it by sizeof(wchar_t) below drops an odd trailing byte: a
    // 9-byte block allows at most 4 two-byte units.
    const auto* units = reinterpret_cast<const wchar_t*>(memory.Bytes());
    if (units == nullptr) {
        return ClipboardRead::kRead;
    }
    // Another program's text may lack its terminating zero.
    const size_t length = ::wcsnlen(units, memory.Size() / sizeof(wchar_t));
    if (length > maxLength) {
        return ClipboardRead::kTooLong;
    }
    // The view points into the locked block, so it is valid only during this call; the block is
    // unlocked and the clipboard closed when the function returns.
    read(std::wstring_view(units, length), context);
    return ClipboardRead::kRead;
}

ClipboardRead GetClipboardWideText(size_t maxLength, std::wstring* text) {
    text->clear();
    const auto copy = [](std::wstring_view units, void* into) {
        static_cast<std::wstring*>(into)->assign(units);
    };
    return ReadClipboardWideText(maxLength, copy, text);
}

bool SetClipboardText(const std::string& text, HWND owner, uint32_t* error) {
    const auto fail = [error](DWORD code) {
        if (error != nullptr) {
            *error = code;
        }
        return false;
    };
    // lstrcpynA counts in int.
    if (text.empty() || text.size() >= 0x7FFFFFFF) {
        // The bound keeps size()+1 within int: a text of 0x7FFFFFFE bytes passes, and its copy
        // length is 0x7FFFFFFF.
        return fail(ERROR_INVALID_PARAMETER);
    }
    // Everything that can fail is done before the clipboard is emptied, and before it is
    // opened: other programs wait for it while it is open.
    GlobalMemory block(text.size() + 1);
    if (block.Get() == nullptr) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
    ::lstrcpynA(static_cast<char*>(block.Get()), text.c_str(), static_cast<int>(text.size() + 1));
    // lstrcpynA above stops at the first zero byte and always writes a terminating zero, so an
    // embedded zero shortens the clipboard text.
    OpenedClipboard clipboard(owner);
    if (!clipboard.IsOpen() || !::EmptyClipboard()) {
        return fail(ERROR_ACCESS_DENIED);
    }
    // A failure here comes after EmptyClipboard, so the clipboard is left empty while the block is
    // still freed by its destructor.
    if (::SetClipboardData(CF_TEXT, block.Get()) == nullptr) {
        return fail(ERROR_ACCESS_DENIED);
    }
    block.HandOver();  // the clipboard owns the block now
    return true;
}

size_t ClipboardTextLength() {
    size_t length = 0;
    const auto measure = [](std::wstring_view text, void* into) {
        *static_cast<size_t*>(into) = text.size();
    };
    // With SIZE_MAX, no text is too long; an empty or busy clipboard never calls measure, which
    // leaves length at 0.
    ReadClipboardWideText(SIZE_MAX, measure, &length);
    return length;
}
