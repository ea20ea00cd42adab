/*
 * Checks the toolkit's dialog class through a test dialog whose message map holds one entry of
 * each kind and whose handlers record their names in m_calls in call order. The fixture creates
 * the dialog with init parameter 1234 before each test and destroys it afterwards, so every
 * m_calls starts with "init". The tests send messages and compare the recorded calls, the stored
 * arguments and the returned results. Tests outside the fixture build their own dialog to cover
 * destruction during WM_INITDIALOG, reuse of one object for a second window, and DoModal.
 */
#include "toolkit/dialog.h"

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/test_dialogs.h"

namespace {

// Message numbers from WM_APP on; kUnmapped has no entry in the map.
constexpr UINT kFirstMatch = WM_APP + 10;
constexpr UINT kUnmapped = WM_APP + 11;
constexpr UINT kThrows = WM_APP + 12;
constexpr UINT kDestroyNow = WM_APP + 13;
// Mapped for every notification code, while kAnyCodeId + 1 has no entry.
constexpr WORD kAnyCodeId = 300;

// What OnInitDialog does after recording its call; kEndDialog ends the dialog with initParam + 1.
enum class InitAction { kNothing, kDestroy, kEndDialog };

// A dialog whose map exercises each kind of entry and notes every handler call.
class CRoutingDlg : public tk::CDialogImpl<CRoutingDlg> {
public:
    enum { IDD = IDD_TEST_ROUTING };

    explicit CRoutingDlg(InitAction action = InitAction::kNothing) : m_action(action) {}

    // Two entries handle kFirstMatch, so a test can check that only the first one runs and that
    // its 11 is the result.
    static const tk::MessageMap<CRoutingDlg>& GetMessageMap() {
        static const tk::MessageMap<CRoutingDlg> map = {
            tk::MessageEntry(WM_INITDIALOG, &CRoutingDlg::OnInitDialog),
            tk::MessageEntry(kFirstMatch, &CRoutingDlg::OnFirst),
            tk::MessageEntry(kFirstMatch, &CRoutingDlg::OnSecond),
            tk::CommandEntry(kAnyCodeId, &CRoutingDlg::OnAnyCode),
            tk::CommandCodeEntry(IDC_TEST_EDIT, EN_UPDATE, &CRoutingDlg::OnEditUpdate),
            tk::MessageEntry(kThrows, &CRoutingDlg::OnThrows),
            tk::MessageEntry(kDestroyNow, &CRoutingDlg::OnDestroyNow),
            tk::MessageEntry(WM_DESTROY, &CRoutingDlg::OnDestroy),
        };
        return map;
    }

    // Keeps the handle it is given, which the destroy tests compare with the handle the dialog had
    // before m_hWnd became null.
    void OnFinalMessage(HWND window) override { m_finalWindow = window; }

    std::vector<std::string> m_calls;
    // Stays -1 until WM_INITDIALOG stores its parameter.
    LPARAM m_initParam = -1;
    HWND m_windowAtInit = nullptr;
    HWND m_finalWindow = nullptr;
    WORD m_code = 0, m_id = 0;
    HWND m_control = nullptr;

private:
    LRESULT OnInitDialog(WPARAM, LPARAM initParam) {
        m_calls.push_back("init");
        m_initParam = initParam;
        // Shows whether m_hWnd is already set while WM_INITDIALOG is handled.
        m_windowAtInit = m_hWnd;
        if (m_action == InitAction::kDestroy) {
            DestroyWindow();
        } else if (m_action == InitAction::kEndDialog) {
            EndDialog(static_cast<int>(initParam) + 1);
        }
        return TRUE;
    }
    LRESULT OnFirst(WPARAM, LPARAM) {
        m_calls.push_back("first");
        return 11;
    }
    LRESULT OnSecond(WPARAM, LPARAM) {
        m_calls.push_back("second");
        return 22;
    }
    LRESULT OnAnyCode(WORD code, WORD id, HWND control) {
        m_calls.push_back("any code");
        m_code = code;
        m_id = id;
        m_control = control;
        return 33;
    }
    LRESULT OnEditUpdate(WORD, WORD, HWND) {
        m_calls.push_back("edit update");
        return 0;
    }
    // Throws so a test can check that the exception ends inside the dialog procedure.
    LRESULT OnThrows(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
    LRESULT OnDestroyNow(WPARAM, LPARAM) {
        m_calls.push_back("destroy now");
        // DestroyWindow sends WM_DESTROY before it returns, so "destroy" is recorded after
        // "destroy now" and before this handler ends.
        DestroyWindow();
        return 44;
    }
    LRESULT OnDestroy(WPARAM, LPARAM) {
        m_calls.push_back("destroy");
        return 0;
    }

    InitAction m_action;
};

// Creates the dialog hidden and destroys it at the end of the test.
class DialogTest : public ::testing::Test {
protected:
    // 1234 is the init parameter that the first test expects in m_initParam.
    void SetUp() override { ASSERT_NE(m_dialog.Create(nullptr, 1234), nullptr); }
    void TearDown() override {
        // Tests that destroy the dialog leave m_hWnd null, so only a window that still exists is
        // destroyed here.
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
    }
    // WM_COMMAND carries the id in the low word of WPARAM and the code in the high word.
    LRESULT Command(WORD id, WORD code, HWND control = nullptr) {
        return m_dialog.SendMessageA(WM_COMMAND, MAKEWPARAM(id, code),
                                     reinterpret_cast<LPARAM>(control));
    }

    CRoutingDlg m_dialog;
};

TEST_F(DialogTest, AttachesAtInitDialogAndPassesTheInitParam) {
    EXPECT_EQ(m_dialog.m_calls, (std::vector<std::string>{"init"}));
    EXPECT_EQ(m_dialog.m_initParam, 1234);
    EXPECT_NE(m_dialog.m_windowAtInit, nullptr);
    EXPECT_EQ(m_dialog.m_windowAtInit, m_dialog.m_hWnd);
    // DWLP_USER holds the pointer to the CDialogImplBase part, so the expected value is cast the
    // same way.
    EXPECT_EQ(::GetWindowLongPtrA(m_dialog, DWLP_USER),
              reinterpret_cast<LONG_PTR>(static_cast<tk::CDialogImplBase*>(&m_dialog)));
}

TEST_F(DialogTest, TheFirstMatchingEntryHandlesAndItsResultIsTheMessageResult) {
    EXPECT_EQ(m_dialog.SendMessageA(kFirstMatch), 11);
    EXPECT_EQ(m_dialog.m_calls, (std::vector<std::string>{"init", "first"}));
}

TEST_F(DialogTest, UnmappedMessagesGoToTheDefaultProcessing) {
    // Default processing returns 0 for an unknown message and for an unmapped command id, and no
    // handler is recorded.
    EXPECT_EQ(m_dialog.SendMessageA(kUnmapped, 1, 2), 0);
    EXPECT_EQ(Command(999, 0), 0);
    EXPECT_EQ(m_dialog.m_calls, (std::vector<std::string>{"init"}));
}

struct CommandCase {
    WORD id;
    WORD code;
    const char* handler;  // null: not handled
};

TEST_F(DialogTest, CommandEntriesMatchOnIdAndOnTheirCode) {
    // A CommandEntry matches its id with any code, even 0xFFFF; a CommandCodeEntry needs both, so
    // the edit's other codes go unhandled.
    const CommandCase cases[] = {
        {kAnyCodeId, 0, "any code"},         {kAnyCodeId, BN_CLICKED, "any code"},
        {kAnyCodeId, 0xFFFF, "any code"},    {IDC_TEST_EDIT, EN_UPDATE, "edit update"},
        {IDC_TEST_EDIT, EN_CHANGE, nullptr}, {IDC_TEST_EDIT, EN_SETFOCUS, nullptr},
        {kAnyCodeId + 1, 0, nullptr},
    };
    for (const CommandCase& c : cases) {
        // Cleared each round so each case sees only its own call.
        m_dialog.m_calls.clear();
        Command(c.id, c.code);
        const std::vector<std::string> expected =
            c.handler ? std::vector<std::string>{c.handler} : std::vector<std::string>{};
        EXPECT_EQ(m_dialog.m_calls, expected) << "id " << c.id << ", code 0x" << std::hex << c.code;
    }
}

TEST_F(DialogTest, CommandHandlersReceiveCodeIdAndControl) {
    const HWND control = m_dialog.GetDlgItem(IDC_TEST_CHECK);
    EXPECT_EQ(Command(kAnyCodeId, 0x1234, control), 33);
    EXPECT_EQ(m_dialog.m_code, 0x1234);
    EXPECT_EQ(m_dialog.m_id, kAnyCodeId);
    EXPECT_EQ(m_dialog.m_control, control);
}

TEST_F(DialogTest, TypingIntoTheEditReachesItsUpdateEntry) {
    const HWND edit = m_dialog.GetDlgItem(IDC_TEST_EDIT);
    ::SendMessageA(edit, WM_CHAR, 'x', 0);
    EXPECT_EQ(m_dialog.m_calls, (std::vector<std::string>{"init", "edit update"}));
}

TEST_F(DialogTest, AnExceptionStopsInsideTheDialogProcedure) {
    // The throwing handler's message returns 0, and the next message is still dispatched.
    EXPECT_EQ(m_dialog.SendMessageA(kThrows), 0);
    EXPECT_EQ(m_dialog.SendMessageA(kFirstMatch), 11) << "the dialog still works";
}

TEST_F(DialogTest, DestroyingDetachesTheObject) {
    const HWND window = m_dialog.m_hWnd;
    m_dialog.SendMessageA(kDestroyNow);
    EXPECT_EQ(m_dialog.m_calls, (std::vector<std::string>{"init", "destroy now", "destroy"}));
    EXPECT_EQ(m_dialog.m_hWnd, nullptr);
    EXPECT_EQ(m_dialog.m_finalWindow, window);
    EXPECT_FALSE(::IsWindow(window));
}

TEST(Dialog, DestroyedWhileInitialisingGivesNoWindow) {
    CRoutingDlg dialog(InitAction::kDestroy);
    // Destroyed during WM_INITDIALOG, Create returns null, yet OnFinalMessage has received the
    // window.
    EXPECT_EQ(dialog.Create(nullptr, 5), nullptr);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    EXPECT_EQ(dialog.m_calls, (std::vector<std::string>{"init", "destroy"}));
    EXPECT_NE(dialog.m_finalWindow, nullptr);
}

TEST(Dialog, OneWindowPerObject) {
    CRoutingDlg dialog;
    ASSERT_NE(dialog.Create(nullptr), nullptr);
    // A second Create while the first window exists returns null.
    EXPECT_EQ(dialog.Create(nullptr), nullptr);
    dialog.DestroyWindow();
    EXPECT_NE(dialog.Create(nullptr), nullptr) << "after its window is gone it can make another";
    dialog.DestroyWindow();
}

TEST(Dialog, DoModalReturnsWhatEndDialogWasGiven) {
    CRoutingDlg dialog(InitAction::kEndDialog);
    // OnInitDialog passes 6 + 1 to EndDialog, and DoModal returns that 7.
    EXPECT_EQ(dialog.DoModal(nullptr, 6), 7);
    EXPECT_EQ(dialog.m_initParam, 6);
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

}  // namespace
