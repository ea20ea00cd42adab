#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Why a load, a save, a paste or a copy failed, as the program's error box tells it (see
// ShowFailure in ui/failure_box.h). The texts are listed in the user guide.

enum class FileAction { kLoad, kSave };

// Why a file could not be had or written: a Win32 error code (0: unknown), and for
// ERROR_FILE_TOO_LARGE the size in bytes that the file exceeded.
struct FileFailure {
    uint32_t error = 0;
    uint64_t limit = 0;
};

// A save names the old file as unchanged when `oldFileKept`.
std::string FileFailureText(FileAction action, const std::wstring& path, const FileFailure& failure,
                            bool oldFileKept);

// A paste refused for a character that the ANSI code page cannot hold exactly.
std::string UnheldPasteText(char32_t codePoint);
// A paste refused for holding more than `limit` characters.
std::string OversizedPasteText(uint64_t limit);
// The clipboard could not be read: another program holds it open, or with
// ERROR_NO_DATA it holds no text, or with ERROR_NOT_ENOUGH_MEMORY the text cannot be held.
std::string PasteFailureText(uint32_t error);
// The output could not be put on the clipboard; ERROR_NO_DATA: the output is empty.
std::string CopyFailureText(uint32_t error);

// A save that failed with the Win32 error, naming the old file as unchanged where one is
// there and was not the folder or namesake refused as the target.
std::string SaveFailureText(const std::wstring& path, uint32_t error);

// The clipboard's text for the input box, in the ANSI code page exactly, of at most
// `maxLength` characters. Why it cannot be pasted, as the error box says it, or nothing
// when it can (it may be empty).
std::optional<std::string> TakeClipboardText(size_t maxLength, std::string* text);
