// The options dialog in this process: the reading of the line-length box under other
// thousands separators, and the modal dialog run here with a script on a thread timer,
// which acts inside the dialog's and the message box's modal loops.
#include "ui/option_dlg.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/gui/quorvel_driver.h"
#include "tests/support/clipboard_text.h"
#include "tests/support/hex.h"
#include "tests/support/win_handle.h"
#include "tests/ui/program_locale.h"

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";

// ---- Reading the line length ---------------------------------------------------------

struct LineLengthCase {
    const char* text;
    std::string upDownSeparator;
    std::optional<int32_t> expected;
};

const LineLengthCase kLineLengths[] = {
    {"76", ",", 76},
    {"0", ",", 0},
    {"2,000", ",", 2000},
    {"12000", ",", 12000},
    {"1,234,567", ",", 1234567},
    {"2147483647", ",", 2147483647},
    {"2,147,483,647", ",", 2147483647},
    // The whole text counts: 64 zeros before the digits do not make it zero.
    {"000000000000000000000000000000000000000000000000000000000000000076", ",", 76},
    {"", ",", std::nullopt},
    {"abc", ",", std::nullopt},
    {"12a", ",", std::nullopt},
    {" 76", ",", std::nullopt},
    {"1,00", ",", std::nullopt},
    {"1,,000", ",", std::nullopt},
    {"2147483648", ",", std::nullopt},
    {"99999999999999999999", ",", std::nullopt},
    {"-5", ",", std::nullopt},
    {"-1,000", ",", std::nullopt},
    // Another user locale: the up-down control's form and the dialog's own both read.
    {"1.000", ".", 1000},
    {"1,000", ".", 1000},
    {"10'000", "'", 10000},
    {"1\x81\x66"
     "000",
     "\x81\x66", 1000},    // U+2019 in code page 932
    {"1?000", "?", 1000},  // a separator the code page cannot show
    {"1 000", " ", 1000},
    {"1.00", ".", std::nullopt},
    {"1.000", ",", std::nullopt},  // no separator of this locale
    {"1-000", "-", std::nullopt},  // a sign is never a separator
    {"1000", "", 1000},
};

TEST(ReadLineLength, AcceptsGroupedNumbersOfZeroOrMoreOnly) {
    for (const LineLengthCase& c : kLineLengths) {
        const std::optional<int32_t> value = ReadLineLength(c.text, c.upDownSeparator);
        EXPECT_EQ(value, c.expected) << "text \"" << c.text << "\" (" << Hex(c.text)
                                     << "), separator " << Hex(c.upDownSeparator);
    }
}

// ---- Which alphabet the dialog takes --------------------------------------------------

constexpr char kLengthError[] = "使用する文字は65文字にしてください。";
constexpr char kByteError[] =
    "使用する文字に改行 (CR, LF) やNUL文字は使えません。"
    "デコードでは改行が読み飛ばされ、設定ファイルにも保存できないためです。";

// kStandard with `bytes` in place of its characters from `at` on.
std::string StandardWith(size_t at, const std::string& bytes) {
    return std::string(kStandard).replace(at, bytes.size(), bytes);
}

TEST(AlphabetError, RefusesLineBreaksAndZerosAndOtherLengthsOnly) {
    const struct {
        const char* name;
        std::string chars;
        const char* error;
    } cases[] = {
        {"standard", kStandard, nullptr},
        {"repeats", std::string(64, 'A') + "=", nullptr},
        {"blanks, tab, DEL and high bytes", StandardWith(0, " \t\x7f\x80\xa0\xff\x01"), nullptr},
        {"double-byte characters, trail bytes 0x40 to 0xFC",
         StandardWith(10, "\x81\x40\x9f\xfc\xe0\x7e\xfc\x80"), nullptr},
        {"CR LF inside", StandardWith(30, "\r\n"), kByteError},
        {"a lone CR", StandardWith(0, "\r"), kByteError},
        {"a lone LF", StandardWith(64, "\n"), kByteError},
        {"a zero", StandardWith(12, std::string(1, '\0')), kByteError},
        {"a zero at the end", StandardWith(64, std::string(1, '\0')), kByteError},
        // The line break is what to mend first: its removal also changes the length.
        {"CR LF after 65 characters", std::string(kStandard) + "\r\n", kByteError},
        {"64 characters", std::string(kStandard).substr(1), kLengthError},
        {"66 characters", std::string(kStandard) + "*", kLengthError},
        {"empty", "", kLengthError},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(AlphabetError(c.chars), c.error) << c.name << ": " << Hex(c.chars);
    }
    // Every byte value in every place: only the three are refused.
    for (int b = 0; b < 256; ++b) {
        const bool refused = b == '\r' || b == '\n' || b == 0;
        for (const size_t at : {size_t{0}, size_t{31}, size_t{64}}) {
            EXPECT_STREQ(AlphabetError(StandardWith(at, std::string(1, static_cast<char>(b)))),
                         refused ? kByteError : nullptr)
                << "byte " << b << " at " << at;
        }
    }
}

// ---- The user locale's separator -------------------------------------------------------

// Sets the user's thousands separator for one test, as the user would in the control
// panel, and puts the old one back.
class UserThousandsSeparator {
public:
    explicit UserThousandsSeparator(const char* separator) {
        char old[16] = {};
        ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, old, sizeof old);
        m_old = old;
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator);
    }
    UserThousandsSeparator(const UserThousandsSeparator&) = delete;
    UserThousandsSeparator& operator=(const UserThousandsSeparator&) = delete;
    ~UserThousandsSeparator() {
        ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, m_old.c_str());
    }

private:
    std::string m_old;
};

// ---- The dialog run modally in this process --------------------------------------------

struct MessageBoxSeen {
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    HICON icon = nullptr;
};

BOOL CALLBACK ReadBoxChild(HWND child, LPARAM param) {
    auto* seen = reinterpret_cast<MessageBoxSeen*>(param);
    const std::string text = testing_support::WindowText(child);
    if ((::GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        seen->icon = reinterpret_cast<HICON>(::SendMessageA(child, STM_GETICON, 0, 0));
    } else if (!text.empty() && ::GetDlgCtrlID(child) != IDOK) {
        seen->text = text;
    }
    return TRUE;
}

// Runs COptionDlg modally. Each tick of a thread timer calls the step with the dialog's
// window and the message box it owns, if one is shown; the step acts by posting, so that
// the modal loops, not the timer, run the handlers.
class ModalRun {
public:
    using Step = std::function<void(HWND dialog, HWND box)>;

    INT_PTR Run(AppSettings* settings, Step step) {
        m_step = std::move(step);
        m_dialog.m_settings = settings;
        s_current = this;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, Tick);
        const INT_PTR result = m_dialog.DoModal(nullptr, 0);
        ::KillTimer(nullptr, timer);
        s_current = nullptr;
        return result;
    }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalRun* self = s_current;
        if (self == nullptr || self->m_dialog.m_hWnd == nullptr) {
            return;
        }
        // A script that loses its way must not leave the test waiting for ever.
        if (++self->m_ticks > 1000) {
            ::EndDialog(self->m_dialog.m_hWnd, -2);
            return;
        }
        self->m_step(self->m_dialog.m_hWnd,
                     gui::OwnedWindow(::GetCurrentThreadId(), self->m_dialog.m_hWnd));
    }

    static ModalRun* s_current;
    COptionDlg m_dialog;
    Step m_step;
    int m_ticks = 0;
};

ModalRun* ModalRun::s_current = nullptr;

MessageBoxSeen ReadBox(HWND box) {
    MessageBoxSeen seen;
    seen.owner = ::GetWindow(box, GW_OWNER);
    seen.caption = testing_support::WindowText(box);
    ::EnumChildWindows(box, ReadBoxChild, reinterpret_cast<LPARAM>(&seen));
    return seen;
}

class OptionDlgTest : public ::testing::Test {
protected:
    OptionDlgTest() {
        m_settings.newline = 0;
        m_settings.space = 76;
        m_settings.chars = kStandard;
        m_settings.mode = 0;
    }

    AppSettings m_settings;
};

// Both reasons to refuse an alphabet are told alike: an error box owned by the dialog.
TEST_F(OptionDlgTest, AlphabetErrorIsAnErrorBoxOwnedByTheDialog) {
    const struct {
        std::string chars;
        const char* text;
    } cases[] = {
        {"too short", kLengthError},
        {StandardWith(20, "\r\n"), kByteError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.chars));
        m_settings.newline = 0;
        m_settings.space = 76;
        std::optional<MessageBoxSeen> seen;
        HWND dialogWindow = nullptr;
        const INT_PTR result = ModalRun().Run(&m_settings, [&](HWND dialog, HWND box) {
            if (box != nullptr) {
                seen = ReadBox(box);
                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
            } else if (!seen && dialogWindow == nullptr) {
                dialogWindow = dialog;
                ::SendMessageA(::GetDlgItem(dialog, IDC_COMBO_NEWLINE), CB_SETCURSEL, 2, 0);
                ::SetDlgItemTextA(dialog, IDC_EDIT_SPACE, "1,000");
                ::SetDlgItemTextA(dialog, IDC_EDIT_CHARS, c.chars.c_str());
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            } else if (seen) {
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        ASSERT_TRUE(seen.has_value()) << "no message box";
        EXPECT_EQ(seen->owner, dialogWindow);
        EXPECT_EQ(seen->caption, "エラー");
        EXPECT_EQ(seen->text, c.text);
        EXPECT_EQ(seen->icon, ::LoadIconA(nullptr, IDI_HAND)) << "not the error icon";
        EXPECT_EQ(m_settings.newline, 2);
        EXPECT_EQ(m_settings.space, 1000);
        EXPECT_EQ(m_settings.chars, kStandard);
    }
}

// The box of a single line pastes up to the first LF, but keeps a lone CR (Wine does).
TEST_F(OptionDlgTest, APastedCarriageReturnIsRefused) {
    const std::string pasted = StandardWith(40, "\r");
    ASSERT_TRUE(testing_support::PutClipboardText(pasted + "\r\nsecond line"));
    std::string boxText;
    std::optional<MessageBoxSeen> seen;
    const INT_PTR result = ModalRun().Run(&m_settings, [&](HWND dialog, HWND box) {
        const HWND chars = ::GetDlgItem(dialog, IDC_EDIT_CHARS);
        if (box != nullptr) {
            seen = ReadBox(box);
            ::PostMessageA(box, WM_COMMAND, IDOK, 0);
        } else if (!seen && boxText.empty()) {
            ::SendMessageA(chars, EM_SETSEL, 0, -1);
            ::SendMessageA(chars, WM_PASTE, 0, 0);
            boxText = testing_support::WindowText(chars);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        } else if (seen) {
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    });
    EXPECT_EQ(result, IDCANCEL);
    ASSERT_EQ(Hex(boxText), Hex(pasted)) << "the paste did not bring the CR";
    ASSERT_TRUE(seen.has_value()) << "no message box";
    EXPECT_EQ(seen->text, kByteError);
    EXPECT_EQ(m_settings.chars, kStandard);
}

TEST_F(OptionDlgTest, NewlineOutsideTheListLeavesNoSelectionAndOkStoresNone) {
    m_settings.newline = 3;
    LRESULT shown = 0;
    const INT_PTR result = ModalRun().Run(&m_settings, [&](HWND dialog, HWND) {
        shown = ::SendDlgItemMessageA(dialog, IDC_COMBO_NEWLINE, CB_GETCURSEL, 0, 0);
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, CB_ERR);
    EXPECT_EQ(m_settings.newline, -1);
}

// An alphabet whose last byte is a lead byte without its trail (only an INI file can hold
// one) would make the platform read past it; the box shows that byte as "・".
TEST_F(OptionDlgTest, AnAlphabetEndingInALoneLeadByteShowsItAsTheMiddleDot) {
    m_settings.chars = std::string(kStandard, 64) + "\x82";
    std::string shown;
    const INT_PTR result = ModalRun().Run(&m_settings, [&](HWND dialog, HWND) {
        shown = testing_support::WindowText(::GetDlgItem(dialog, IDC_EDIT_CHARS));
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(Hex(shown), Hex(std::string(kStandard, 64) + "\x81\x45"));
}

// Outside the Japanese user locale the up-down control may group with another separator
// than the one the dialog writes; what either wrote reads back.
TEST_F(OptionDlgTest, LineLengthReadsBackUnderAnotherUserSeparator) {
    UserThousandsSeparator separator(".");
    ASSERT_EQ(UpDownThousandsSeparator(), ".");
    struct Case {
        const char* typed;  // nullptr: the up-down control writes the position
        int32_t expected;
    };
    for (const Case c : {Case{"2.000", 2000}, Case{"2,000", 2000}, Case{nullptr, 3456}}) {
        std::string shown;
        const INT_PTR result = ModalRun().Run(&m_settings, [&](HWND dialog, HWND) {
            if (c.typed != nullptr) {
                ::SetDlgItemTextA(dialog, IDC_EDIT_SPACE, c.typed);
            } else {
                ::SendDlgItemMessageA(dialog, IDC_SPIN_SPACE, UDM_SETPOS32, 0, c.expected);
            }
            shown = testing_support::WindowText(::GetDlgItem(dialog, IDC_EDIT_SPACE));
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(result, IDOK) << shown;
        EXPECT_EQ(m_settings.space, c.expected) << "box text " << shown;
    }
}

// The box as the program writes the line length (grouped from 1000 on), and both forms
// read back by OK: what the dialog wrote, and what the up-down control writes for the same
// position under the Japanese user locale.
TEST(OptionDlgNumbers, LineLengthBoxWritesGroupedAndReadsBothForms) {
    ProgramLocale locale;
    const struct {
        int32_t space;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {76, "76"},
        {999, "999"},
        {1000, "1,000"},
        {2000, "2,000"},
        {9999, "9,999"},
        {10000, "10,000"},
        {10001, "10,001"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {2147483647, "2,147,483,647"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("line length " + std::to_string(c.space));
        AppSettings settings;
        settings.space = c.space;
        std::string shown;
        EXPECT_EQ(ModalRun().Run(&settings,
                                 [&](HWND dialog, HWND) {
                                     shown = testing_support::WindowText(
                                         ::GetDlgItem(dialog, IDC_EDIT_SPACE));
                                     ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                                 }),
                  IDOK);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(settings.space, c.space);
        if (c.space > 10000) {
            continue;  // beyond the up-down control's range
        }
        settings.space = 76;
        EXPECT_EQ(ModalRun().Run(
                      &settings,
                      [&](HWND dialog, HWND) {
                          ::SendDlgItemMessageA(dialog, IDC_SPIN_SPACE, UDM_SETPOS32, 0, c.space);
                          shown = testing_support::WindowText(::GetDlgItem(dialog, IDC_EDIT_SPACE));
                          ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                      }),
                  IDOK);
        EXPECT_EQ(shown, c.shown) << "the up-down control's form";
        EXPECT_EQ(settings.space, c.space);
    }
}

}  // namespace
