#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "res/resource.h"
#include "settings/app_settings.h"
#include "toolkit/dialog.h"

// The line length in the box's text: plain digits, or digits grouped by "," as the
// dialog writes them, or by `upDownSeparator` as the up-down control writes them. Nothing
// for text that is no such number, a negative one or one beyond 32 bits.
std::optional<int32_t> ReadLineLength(std::string text, const std::string& upDownSeparator);

// Why the dialog refuses `chars` as the alphabet, as the message it shows, or null when
// it takes it: 65 bytes, none of them CR, LF or zero. Repeats and any other byte are
// taken.
const char* AlphabetError(std::string_view chars);

// The up-down control's thousands separator: the user locale's, in the ANSI code page.
std::string UpDownThousandsSeparator();

// The modal "設定" dialog: edits the alphabet, the line length and the line-break kind
// of the settings record in place. Lives on its creator's stack while it is shown.
class COptionDlg : public tk::CDialogImpl<COptionDlg> {
public:
    enum { IDD = IDD_OPTION };

    static const tk::MessageMap<COptionDlg>& GetMessageMap();

    AppSettings* m_settings = nullptr;  // not owned; set before the dialog is shown

private:
    LRESULT OnInitDialog(WPARAM focusWindow, LPARAM initParam);
    LRESULT OnOK(WORD code, WORD id, HWND control);
    LRESULT OnCancel(WORD code, WORD id, HWND control);

    std::string ItemText(int id) const;
    void ShowError(const char* text) const;
};
