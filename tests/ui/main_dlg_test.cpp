// The main dialog in this process: its initialisation, close commands and conversion
// actions on real controls. The settings record reads and writes the INI file beside
// this test executable, which each test removes before and after it runs.
#include "ui/main_dlg.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "settings/ini_file.h"
#include "tests/support/same_bytes.h"
#include "tests/support/reference_codec.h"
#include "tests/support/win_handle.h"
#include "tests/ui/message_pump.h"
#include "toolkit/app_module.h"

namespace {

// Built from the executable's directory and base name, so a test binary reads the INI file of its
// own name beside it; the tests delete and inspect exactly this path.
std::string IniPath() {
    return GetExeDirectory() + GetExeBaseName() + ".ini";
}

using testing_support::WindowText;

// Encodes with the separate reference codec and the default alphabet and adds no line breaks, so
// expected outputs never come from the dialog's own encoder; the size is narrowed to 32 bits,
// which every input here fits.
std::string ReferenceEncode(const std::string& bytes) {
    return reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
}

// Members are destroyed in reverse order of declaration, so the dialog goes before the settings
// record it points at, and the loop registration goes before the loop it names.
class MainDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::DeleteFileA(IniPath().c_str());
        // Throws away anything an earlier test left in this thread's queue, a posted command or a
        // quit among them, so none of it reaches this test's dialog.
        Drain();
        // The dialog is given the fixture's record before Create, so tests can set mode, space and
        // chars directly and read back what the dialog stores.
        m_dialog.m_settings = &m_settings;
    }
    void TearDown() override {
        // The dialog is destroyed here only if it still has a window; tests that close it
        // themselves are skipped.
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
        // Removes what destruction left queued, a quit included, so nothing spills into the next
        // test.
        Drain();
        ::DeleteFileA(IniPath().c_str());
    }

    void Open() {
        // Create posts the command that selects the saved mode, and nothing is selected until this
        // Pump delivers it, as the first test checks.
        ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
        Pump();
    }
    // Delivers what is waiting, through the loop's filters as the real loop does.
    void Pump() {
        // -1 means no quit was met; any other value is the quit's exit code and is kept, so a
        // later Pump that meets no quit leaves it in place.
        const int quitCode = DeliverWaitingMessages(m_loop);
        if (quitCode != -1) {
            m_quitCode = quitCode;
        }
    }
    void Drain() {
        MSG msg;
        // Unlike Pump, this only removes messages and dispatches none, so no handler runs.
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    HWND Item(int id) const { return m_dialog.GetDlgItem(id); }
    std::string Output() const { return WindowText(Item(IDC_EDIT_OUTPUT)); }
    bool Checked(int id) const { return m_dialog.IsDlgButtonChecked(id) == BST_CHECKED; }
    bool BinaryEnabled() const { return ::IsWindowEnabled(Item(IDC_CHECK_BINARY)) != FALSE; }
    // BM_CLICK makes the button send its own WM_COMMAND to the dialog, so the same handler runs as
    // for a user's click.
    void Click(int id) { ::SendMessageA(Item(id), BM_CLICK, 0, 0); }
    // Each character reaches the input box as WM_CHAR, so the box raises its change notifications
    // and the dialog converts as it would for the user, which SetInputText does not do.
    void Type(const std::string& text) {
        for (const char c : text) {
            ::SendMessageA(Item(IDC_EDIT_INPUT), WM_CHAR, static_cast<unsigned char>(c), 0);
        }
    }
    // Puts the text into the box the way the program does, then converts as in encode
    // or decode mode.
    void Encode(const std::string& input) {
        // Setting the text runs no conversion, so the conversion is called directly afterwards.
        m_dialog.SetInputText(input.c_str());
        m_dialog.EncodeInput();
    }
    void Decode(const std::string& input) {
        m_dialog.SetInputText(input.c_str());
        m_dialog.DecodeInput();
    }

    tk::CMessageLoop m_loop;
    // Declared after m_loop, so it is built after the loop and undone before the loop is
    // destroyed.
    tk::MessageLoopRegistration m_registration{tk::g_module, m_loop};
    AppSettings m_settings;
    CMainDlg m_dialog;
    // -1 means no quit has been seen; the close test compares it with the command's id.
    int m_quitCode = -1;
};

TEST_F(MainDlgTest, OpensWithTheTitleAndTheSavedModeSelectedByThePostedCommand) {
    struct Case {
        int mode;
        int selected, other;
    };
    // Mode 7 is out of range and is expected to behave as decode, with the record rewritten to 1.
    for (const Case c :
         {Case{0, IDC_RADIO_ENCODE, IDC_RADIO_DECODE}, Case{1, IDC_RADIO_DECODE, IDC_RADIO_ENCODE},
          Case{7, IDC_RADIO_DECODE, IDC_RADIO_ENCODE}}) {
        m_settings.mode = c.mode;
        ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
        EXPECT_EQ(WindowText(m_dialog), "Quorvel v1.10");
        EXPECT_FALSE(Checked(IDC_RADIO_ENCODE) || Checked(IDC_RADIO_DECODE))
            << "nothing is selected before the posted command arrives; mode " << c.mode;

        Pump();
        EXPECT_TRUE(Checked(c.selected)) << "mode " << c.mode;
        EXPECT_FALSE(Checked(c.other)) << "mode " << c.mode;
        EXPECT_EQ(Output(), "") << "empty input converts to nothing; mode " << c.mode;
        // The binary check box is usable only in decode mode.
        EXPECT_EQ(BinaryEnabled(), c.mode != 0) << "mode " << c.mode;
        EXPECT_EQ(m_settings.mode, c.mode == 0 ? 0 : 1);
        m_dialog.DestroyWindow();
        Drain();
    }
}

TEST_F(MainDlgTest, RegistersWithTheLoopWhileTheWindowExists) {
    Open();
    // Adding an object that is already registered returns false, so false here shows the dialog
    // registered itself on creation; after destruction the Remove calls return false because it is
    // no longer there.
    EXPECT_FALSE(m_loop.AddMessageFilter(&m_dialog)) << "already a filter";
    EXPECT_FALSE(m_loop.AddIdleHandler(&m_dialog)) << "already an idle handler";
    m_dialog.DestroyWindow();
    EXPECT_FALSE(m_loop.RemoveMessageFilter(&m_dialog)) << "removed when destroyed";
    EXPECT_FALSE(m_loop.RemoveIdleHandler(&m_dialog)) << "removed when destroyed";
}

TEST_F(MainDlgTest, CloseCommandsDestroyTheWindowQuitWithTheirIdAndSaveTheSettings) {
    // Both ids must close the window, quit with their own id and save mode 1 after the decode
    // radio was clicked; the file is deleted first so the read below sees only this run's save.
    for (const WORD id : {WORD{IDOK}, WORD{IDCANCEL}}) {
        ::DeleteFileA(IniPath().c_str());
        m_quitCode = -1;
        Open();
        Click(IDC_RADIO_DECODE);
        const HWND window = m_dialog.m_hWnd;
        // Sent rather than posted, so the window is gone when the call returns; the quit it leaves
        // is seen only by the Pump that follows.
        m_dialog.SendMessageA(WM_COMMAND, id, 0);
        EXPECT_FALSE(::IsWindow(window)) << "command " << id;
        Pump();
        EXPECT_EQ(m_quitCode, id);
        EXPECT_EQ(::GetPrivateProfileIntA("app", "mode", -1, IniPath().c_str()), 1)
            << "command " << id;
        // Closing is expected to release the model's input and decoded buffers, leaving null data
        // pointers.
        EXPECT_EQ(m_dialog.Model().Input().data(), nullptr);
        EXPECT_EQ(m_dialog.Model().Decoded().data(), nullptr);
    }
}

TEST_F(MainDlgTest, EncodingWrapsEverySpaceCharactersWithCrLf) {
    struct Case {
        int space;
        size_t inputLength;
        std::vector<size_t> lineLengths;  // empty: no line break at all
    };
    // 57 bytes give 76 characters, one full line; 58 give 80, split 76 and 4; 5 bytes at space 4
    // give 8, split 4 and 4; 2 bytes at space 1 give four lines of one; a space of zero or less
    // means no breaks, and no input gives no line.
    const Case cases[] = {
        {76, 57, {76}}, {76, 58, {76, 4}}, {76, 0, {}},          {4, 5, {4, 4}},
        {0, 58, {}},    {-5, 58, {}},      {1, 2, {1, 1, 1, 1}},
    };
    Open();
    for (const Case& c : cases) {
        m_settings.space = c.space;
        const std::string input(c.inputLength, 'q');
        Encode(input);

        const std::string encoded = ReferenceEncode(input);
        std::string expected;
        // An empty list means the reference text as it is; otherwise it is cut at the listed
        // lengths, each piece followed by CR LF, and the lengths must add up to the whole encoded
        // text.
        if (c.lineLengths.empty()) {
            expected = encoded;
        } else {
            size_t pos = 0;
            for (const size_t length : c.lineLengths) {
                expected += encoded.substr(pos, length) + "\r\n";
                pos += length;
            }
            ASSERT_EQ(pos, encoded.size()) << "bad case: space " << c.space;
        }
        EXPECT_TRUE(SameBytes(expected, Output()))
            << "space " << c.space << ", " << c.inputLength << " bytes";
        EXPECT_EQ(m_dialog.Model().Output(), expected);
        EXPECT_FALSE(BinaryEnabled());
        EXPECT_FALSE(Checked(IDC_CHECK_BINARY));
    }
}

TEST_F(MainDlgTest, EncodingTakesTheBytesOfTheAnsiText) {
    Open();
    const std::string japanese = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語 in code page 932
    Encode(japanese);
    // Encoding works on the code-page bytes, six for these three characters, and a single line
    // still ends with CR LF.
    EXPECT_EQ(Output(), ReferenceEncode(japanese) + "\r\n");
    EXPECT_EQ(m_dialog.Model().Input().size(), japanese.size());
}

// The input buffer outlives a reading of the box; no byte of a longer text read before
// may stay in the input, whether the box's text is all ASCII or not.
TEST_F(MainDlgTest, EachReadingOfTheBoxTakesItsWholeTextAndNothingElse) {
    Open();
    const std::string japanese = "\x93\xFA\x96\x7B\x8C\xEA";  // 日本語 in code page 932
    // Each long input is followed by a shorter one, so any tail left over from the previous
    // reading would change the size or the output.
    const std::string inputs[] = {
        std::string(5000, 'x'),        "ab", std::string(3000, 'y') + japanese, japanese, "a",
        "a" + japanese + "b\r\n~\x7F", "",
    };
    for (const std::string& input : inputs) {
        Encode(input);
        EXPECT_EQ(m_dialog.Model().Output(), WrapLines(ReferenceEncode(input), 76)) << Hex(input);
        ASSERT_EQ(m_dialog.Model().Input().size(), input.size()) << Hex(input);
        // The byte just past the input must be a zero terminator, so the buffer holds at least one
        // byte more than its size.
        EXPECT_EQ(m_dialog.Model().Input().data()[input.size()], 0) << Hex(input);
    }
}

TEST_F(MainDlgTest, AnAlphabetOfAnotherLengthIsReplacedByTheStandardOne) {
    Open();
    m_settings.chars = "ABC";
    Encode("hello");
    EXPECT_EQ(Output(), "aGVsbG8=\r\n");
    // Sixty-four standard characters and '*' make an alphabet of the accepted length, whose last
    // character replaces '=' as padding: "A" gives QQ== in the standard form and QQ** here.
    m_settings.chars = std::string(kDefaultAlphabet).substr(0, 64) + "*";
    Encode("A");
    EXPECT_EQ(Output(), "QQ**\r\n");
}

TEST_F(MainDlgTest, DecodingIgnoresLineBreaksAndShowsTextWithTheCheckBoxClear) {
    Open();
    // CR LF, a lone LF, a lone CR and no break must all decode to the same four bytes.
    for (const char* input : {"QUJD\r\nRA==", "QUJD\nRA==", "QUJD\rRA==", "QUJDRA=="}) {
        Decode(input);
        EXPECT_EQ(Output(), "ABCD") << Hex(input);
        EXPECT_TRUE(BinaryEnabled());
        EXPECT_FALSE(Checked(IDC_CHECK_BINARY));
    }
    Decode("QQA=");  // 41 00: the only zero is the last byte, so it is text
    EXPECT_EQ(Output(), "A");
    // The decoded buffer keeps both bytes, the final zero included, while the box shows only the
    // text before it.
    EXPECT_EQ(m_dialog.Model().Decoded().size(), 2u);
    EXPECT_FALSE(Checked(IDC_CHECK_BINARY));
    Decode("");
    EXPECT_EQ(Output(), "");
    EXPECT_TRUE(BinaryEnabled());
}

TEST_F(MainDlgTest, BinaryResultsShowAHexDumpAndTheCheckBoxSwitchesTheView) {
    Open();
    // A zero followed by more data marks the result as binary, so the check box is set and the
    // dump, which begins with the three bytes in hex, is shown.
    Decode("QQBC");  // 41 00 42
    const unsigned char bytes[] = {0x41, 0x00, 0x42};
    const std::string dump = HexDump(bytes, 3);
    EXPECT_TRUE(Checked(IDC_CHECK_BINARY));
    EXPECT_TRUE(SameBytes(dump, Output()));
    EXPECT_EQ(Output().substr(0, 8), "41 00 42");

    // Clearing the check box shows the bytes as text up to the zero, which is "A"; setting it
    // again brings the dump back.
    Click(IDC_CHECK_BINARY);
    EXPECT_EQ(Output(), "A");
    Click(IDC_CHECK_BINARY);
    EXPECT_TRUE(SameBytes(dump, Output()));
    EXPECT_EQ(m_settings.mode, 0) << "the view changes, not the mode";
}

TEST_F(MainDlgTest, TheBinaryCheckBoxBeforeAnyDecodingShowsNothing) {
    // With no Pump the posted command is never delivered, so no conversion has run and the decoded
    // buffer is empty when the box is toggled.
    ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);  // the first conversion is not yet run
    Click(IDC_CHECK_BINARY);
    EXPECT_EQ(Output().substr(0, 2), "  ") << "the dump of nothing is blank";
    Click(IDC_CHECK_BINARY);
    EXPECT_EQ(Output(), "");
}

TEST_F(MainDlgTest, TypingConvertsButTextSetByTheProgramDoesNot) {
    Open();  // encode mode
    // The output keeps the empty result of the first conversion, because setting the text
    // converted nothing.
    m_dialog.SetInputText("QUJD");
    EXPECT_EQ(Output(), "") << "setting the text ran no conversion";
    ::SendMessageA(Item(IDC_EDIT_INPUT), EM_SETSEL, 4, 4);
    Type("R");
    EXPECT_EQ(Output(), ReferenceEncode("QUJDR") + "\r\n");

    // Switching to decode converts the box's current text at once: QUJD becomes ABCD.
    Click(IDC_RADIO_DECODE);
    EXPECT_EQ(Output(), "ABCD");
    m_dialog.SetInputText("QUI=");
    EXPECT_EQ(Output(), "ABCD") << "setting the text ran no conversion";
    ::SendMessageA(Item(IDC_EDIT_INPUT), EM_SETSEL, 4, 4);
    Type("A");
    // QUI= alone gives the bytes A and B; the A typed after the padding adds nothing, so the
    // output stays AB.
    EXPECT_EQ(Output(), "AB") << "decoded QUI=A";
}

TEST_F(MainDlgTest, ALoadedFileIsTheInputUntilTheUserTypes) {
    Open();
    // What loading a file leaves: its bytes with a zero after them, the path in the
    // title, and the box showing the text up to the first zero.
    const unsigned char file[] = {'Q', 'U', 'I', '=', 0x00, 'x', 'y'};
    // The buffer has room for one byte more than the file, so the zero the comment above describes
    // follows its seven bytes.
    ByteBuffer bytes = ByteBuffer::Zeroed(sizeof file + 1, sizeof file);
    std::copy(std::begin(file), std::end(file), bytes.data());
    m_dialog.SetInputText("QUI=");
    m_dialog.SetWindowTextA(("C:\\in.bin - " + g_appTitle).c_str());
    m_dialog.Model().TakeFile(std::move(bytes));

    // Encoding takes all seven file bytes, not the four the box shows.
    m_dialog.EncodeInput();
    EXPECT_EQ(
        Output(),
        ReferenceEncode(std::string(reinterpret_cast<const char*>(file), sizeof file)) + "\r\n")
        << "encoding covers every byte, the zero included";
    m_dialog.DecodeInput();
    EXPECT_EQ(Output(), "AB") << "decoding stops at the first zero";
    EXPECT_EQ(WindowText(m_dialog), "C:\\in.bin - Quorvel v1.10");

    // Mode 0 makes the typing below re-encode; typing is expected to drop the file, clear the path
    // from the title and make the box text the input.
    m_settings.mode = 0;
    ::SendMessageA(Item(IDC_EDIT_INPUT), EM_SETSEL, 4, 4);
    Type("A");
    EXPECT_FALSE(m_dialog.Model().InputFromFile());
    EXPECT_EQ(WindowText(m_dialog), "Quorvel v1.10");
    EXPECT_EQ(Output(), ReferenceEncode("QUI=A") + "\r\n") << "the box text is the input now";
}

TEST_F(MainDlgTest, AMissingFileBufferCountsAsEmptyInput) {
    Open();
    m_dialog.SetInputText("QUJD");
    m_dialog.Model().TakeFile(ByteBuffer());  // a load that found no file: no input bytes
    // Although the box shows QUJD, both conversions use the empty file buffer and give no output.
    m_dialog.EncodeInput();
    EXPECT_EQ(Output(), "");
    m_dialog.DecodeInput();
    EXPECT_EQ(Output(), "");
}

}  // namespace
