/*
 * Composes the narrow-text messages the error box shows when a load, save, paste or copy fails.
 * Each is a headline, a blank line, then details: for files, the path in the ANSI code page and a
 * reason chosen by Win32 error code. TakeClipboardText reads the clipboard, accepts it only when
 * every character converts exactly to the ANSI code page, and returns a refusal message or
 * nothing.
 */
#include "cmdline/failure_text.h"

#include <windows.h>

#include <new>
#include <utility>

#include "core/decimal_text.h"
#include "settings/codepage.h"
#include "toolkit/clipboard.h"
#include "toolkit/exact_text.h"
#include "toolkit/file_io.h"

namespace {

// Separates the headline, the path and the reason with a blank line between each.
constexpr char kBreak[] = "\r\n\r\n";

std::string FileReason(uint32_t error, uint64_t limit) {
    // Several codes share one reason; any code not listed here is shown by its number instead.
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return "ファイルまたはフォルダーが見つかりません。";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return "ほかのプログラムが使用中です。";
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_READ_ONLY:
            return "読み取り専用か、アクセスが拒否されました。";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return "ディスクの空き領域が足りません。";
        case ERROR_FILE_TOO_LARGE:
            return "ファイルが大きすぎます (上限 " + GroupedDecimal(static_cast<int64_t>(limit)) +
                   " バイト)。";
        case ERROR_DIRECTORY:
            return "フォルダーです。ファイルを選んでください。";
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BUFFER_OVERFLOW:
            return "ファイル名が長すぎます。";
        case ERROR_INVALID_NAME:
            return "ファイル名が正しくありません。";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return "メモリが足りません。";
        default:
            return "Windows のエラー " + std::to_string(error) + " です。";
    }
}

}  // namespace

std::string FileFailureText(FileAction action, const std::wstring& path, const FileFailure& failure,
                            bool oldFileKept) {
    std::string text = action == FileAction::kLoad ? "ファイルを読み込めませんでした。"
                                                   : "ファイルを保存できませんでした。";
    text += kBreak + ToMultiByte(path, kAnsiCodePage) + kBreak +
            FileReason(failure.error, failure.limit);
    // Only a save says the old file is unchanged; a load ignores oldFileKept.
    if (action == FileAction::kSave && oldFileKept) {
        text += "\r\n元のファイルは変更されていません。";
    }
    return text;
}

std::string UnheldPasteText(char32_t codePoint) {
    return std::string("貼り付けできませんでした。") + kBreak + "文字 " + CodePointName(codePoint) +
           " は日本語の文字コード (Shift_JIS) で表せません。\r\n"
           "このようなテキストはファイルに保存して「読み込む」で開いてください。"
           "ファイルはバイトのまま変換されます。";
}

std::string OversizedPasteText(uint64_t limit) {
    return std::string("貼り付けできませんでした。") + kBreak + "テキストが大きすぎます (上限 " +
           GroupedDecimal(static_cast<int64_t>(limit)) + " 文字)。";
}

namespace {

const char* ClipboardReason(uint32_t error) {
    switch (error) {
        case ERROR_NOT_ENOUGH_MEMORY:
            return "メモリが足りません。";
        case ERROR_NO_DATA:
            return "クリップボードにテキストがありません。";
        // Any other code, including the ERROR_ACCESS_DENIED that a busy clipboard is reported as,
        // reads as another program holding the clipboard.
        default:
            return "ほかのプログラムがクリップボードを使用中です。";
    }
}

}  // namespace

std::string PasteFailureText(uint32_t error) {
    return std::string("貼り付けできませんでした。") + kBreak + ClipboardReason(error);
}

std::string CopyFailureText(uint32_t error) {
    // Here ERROR_NO_DATA means the output was empty, not that the clipboard lacked text.
    return std::string("コピーできませんでした。") + kBreak +
           (error == ERROR_NO_DATA ? "出力が空です。" : ClipboardReason(error));
}

// A failed save leaves an existing file as it was. A folder is no such file, nor is the
// namesake that a name too long reaches.
std::string SaveFailureText(const std::wstring& path, uint32_t error) {
    // FileExists is asked only when the error leaves room for an old file at that path.
    const bool oldFileKept =
        error != ERROR_DIRECTORY && error != ERROR_FILENAME_EXCED_RANGE && FileExists(path);
    return FileFailureText(FileAction::kSave, path, {error, 0}, oldFileKept);
}

std::optional<std::string> TakeClipboardText(size_t maxLength, std::string* text) {
    try {
        std::wstring wide;
        // kBusy and kTooLong return at once; only kRead goes on to the conversion.
        switch (GetClipboardWideText(maxLength, &wide)) {
            case ClipboardRead::kBusy:
                return PasteFailureText(ERROR_ACCESS_DENIED);
            case ClipboardRead::kTooLong:
                return OversizedPasteText(maxLength);
            case ClipboardRead::kRead:
                break;
        }
        // The conversion yields nothing unless every character maps exactly to the ANSI code page.
        auto bytes = ToAnsiExactly(wide);
        if (!bytes) {
            // U+FFFD should a piece-wise search find nothing the whole failed for.
            const auto unheld = FirstUnheldCharacter(wide.data(), wide.size());
            return UnheldPasteText(unheld.value_or(0xFFFD));
        }
        *text = std::move(*bytes);
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return PasteFailureText(ERROR_NOT_ENOUGH_MEMORY);
    }
}
