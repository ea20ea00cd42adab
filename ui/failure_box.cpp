#include "ui/failure_box.h"

#include "core/decimal_text.h"
#include "settings/codepage.h"
#include "ui/exact_text.h"

namespace {

constexpr char kBreak[] = "\r\n\r\n";

// The program's name: the window title with the version would make the box a second
// window of that title.
constexpr char kCaption[] = "Quorvel";

std::string FileReason(uint32_t error, uint64_t limit) {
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
        default:
            return "ほかのプログラムがクリップボードを使用中です。";
    }
}

}  // namespace

std::string PasteFailureText(uint32_t error) {
    return std::string("貼り付けできませんでした。") + kBreak + ClipboardReason(error);
}

std::string CopyFailureText(uint32_t error) {
    return std::string("コピーできませんでした。") + kBreak +
           (error == ERROR_NO_DATA ? "出力が空です。" : ClipboardReason(error));
}

void ShowFailure(HWND owner, const std::string& text) {
    const HWND top = owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    ::MessageBoxA(top, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
}
