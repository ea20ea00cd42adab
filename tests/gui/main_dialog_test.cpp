// The real program under test: each test starts quorvel.exe from a private folder and
// drives its main dialog through the controls, as a user's input would arrive.
#include "tests/gui/quorvel_driver.h"

#include "core/base64.h"
#include "res/resource.h"
#include "tests/support/hex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

using gui::GetText;

// Fixture for every main-dialog test: each test owns one running program in app_. Start must run
// first, because every helper below reaches the controls through app_.
class MainDialogTest : public ::testing::Test {
protected:
    // The ASSERTs here return only from Start, not from the test, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test when the program did not come up.
    void Start(const gui::LaunchOptions& options = {}) {
        app_ = std::make_unique<gui::QuorvelProcess>(options);
        ASSERT_TRUE(app_->Started()) << "cannot start " << gui::QuorvelExePath();
        ASSERT_TRUE(app_->WaitUntilReady()) << "the main dialog did not come up";
    }

    // Kills a process that a failed test left behind, so that the suite goes on.
    void TearDown() override { app_.reset(); }

    HWND Control(int id) const { return app_->Control(id); }
    std::string Input() const { return GetText(Control(IDC_EDIT_INPUT)); }
    std::string Output() const { return GetText(Control(IDC_EDIT_OUTPUT)); }
    bool BinaryChecked() const { return gui::IsChecked(Control(IDC_CHECK_BINARY)); }
    // IsWindowEnabled returns a BOOL, so it is compared with FALSE to give a plain bool for
    // EXPECT_EQ against the case's flag.
    bool BinaryEnabled() const { return IsWindowEnabled(Control(IDC_CHECK_BINARY)) != FALSE; }
    // Sends the bytes as keystrokes into the input box, so the program converts on each edit just
    // as it does for a user.
    void Type(const std::string& bytes) { gui::TypeBytes(Control(IDC_EDIT_INPUT), bytes); }
    void ClickControl(int id) { gui::Click(Control(id)); }

    // Uses EXPECT, so a timeout lets the test go on; it then returns 0, which matches neither
    // expected code (1 or 2), so the comparison fails as well.
    DWORD ExitCode() {
        DWORD code = 0;
        EXPECT_TRUE(app_->WaitForExit(&code)) << "the program did not end";
        return code;
    }

    std::unique_ptr<gui::QuorvelProcess> app_;
};

// ---- Encoding --------------------------------------------------------------------------

struct EncodeCase {
    const char* name;
    const char* ini;  // nullptr: no INI file
    const char* typed;
    // The exact output-box text, with CR LF after each wrapped line and no line break when the
    // line length is 0.
    const char* expected;
};

// Expected texts made with: printf '%s' INPUT | base64 -w SPACE | sed 's/$/\r/'
// (base64 -w 0 for line length 0, which has no line break at all).
const EncodeCase kEncodeCases[] = {
    {"57BytesFillOneLine", nullptr, "The quick brown fox jumps over the lazy dog; 0123456789!?",
     "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZzsgMDEyMzQ1Njc4OSE/\r\n"},
    {"58BytesStartASecondLine", nullptr,
     "The quick brown fox jumps over the lazy dog; 0123456789!?#",
     "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZzsgMDEyMzQ1Njc4OSE/\r\n"
     "Iw==\r\n"},
    {"LineLengthZeroFromIniDoesNotWrap", "[app]\r\nspace=0\r\n",
     "The quick brown fox jumps over the lazy dog; 0123456789!?#",
     "VGhlIHF1aWNrIGJyb3duIGZveCBqdW1wcyBvdmVyIHRoZSBsYXp5IGRvZzsgMDEyMzQ1Njc4OSE/Iw=="},
    {"LineLengthFromIniCutsThroughGroups", "[app]\r\nspace=6\r\n", "Hello", "SGVsbG\r\n8=\r\n"},
};

// gtest prints a parameter through this overload, so a failure names the case instead of dumping
// its raw bytes.
void PrintTo(const EncodeCase& c, std::ostream* out) {
    *out << c.name;
}

class EncodeTest : public MainDialogTest, public ::testing::WithParamInterface<EncodeCase> {};

// With the default length of 76 characters, 57 bytes give 57 / 3 * 4 = 76 characters and fill one
// line exactly; a 58th byte starts a second line "Iw==". With space=6, "Hello" becomes SGVsbG8=,
// cut after 6 characters into SGVsbG and 8=.
TEST_P(EncodeTest, TypedTextIsEncodedAndWrapped) {
    const EncodeCase& c = GetParam();
    gui::LaunchOptions options;
    // Without ini the options keep their default, so the program starts with no INI file and its
    // built-in settings.
    if (c.ini != nullptr) {
        options.iniText = c.ini;
    }
    ASSERT_NO_FATAL_FAILURE(Start(options));
    Type(c.typed);
    EXPECT_EQ(Input(), c.typed);
    EXPECT_EQ(Output(), c.expected) << "typed: " << c.typed << "\nhex: " << Hex(Output());
    // Encoding leaves the binary check box disabled and unticked.
    EXPECT_FALSE(BinaryEnabled());
    EXPECT_FALSE(BinaryChecked());
}

// The case name becomes the test's suffix, so every name in the table must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Cases, EncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, EmptyInputEncodesToNothingWithTheCheckBoxDisabled) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(Output(), "");
    Type("x");
    // Backspace deletes the typed x, so the box is empty again through an edit the program itself
    // processes.
    Type("\b");  // back to an empty box by the user's own edit
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(Output(), "") << Hex(Output());
    EXPECT_FALSE(BinaryEnabled());
    EXPECT_FALSE(BinaryChecked());
}

TEST_F(MainDialogTest, TypingGoesOnInAnInputLongerThanTheEditBoxDefaultLimit) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // SetText puts the text in directly without typing, and the typed B that follows must still be
    // taken past the edit box's default limit.
    gui::SetText(Control(IDC_EDIT_INPUT), std::string(40000, 'A'));
    Type("B");
    EXPECT_EQ(Input().size(), 40001u);
    std::string output = Output();
    // Removes the CR and LF of the wrapping, so only Base64 characters are counted.
    output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
    output.erase(std::remove(output.begin(), output.end(), '\n'), output.end());
    // 40001 bytes need (40001 + 2) / 3 = 13334 groups of four characters, so 53336 characters.
    EXPECT_EQ(output.size(), 4u * ((40001 + 2) / 3));
}

// ---- Decoding --------------------------------------------------------------------------

struct DecodeCase {
    const char* name;
    std::string typed;  // "\r" is the Enter key, which puts CR LF into the box
    std::string expected;
    // Whether the program ticks the binary check box by itself after this decoding.
    bool binary;
};

// The zero byte shows as '.' in the character column of the dump.
std::string HexDumpOfA0B() {
    // One line: pairs at columns 0, 3, 6; characters at 51 to 53; CR LF at 68, 69; then
    // the final blank that the dump always ends with.
    return "41 00 42" + std::string(43, ' ') + "A.B" + std::string(14, ' ') + "\r\n ";
}

// "QQA=" decodes to 41 00: a zero as the last byte keeps text mode and shows "A". "QQBC" decodes
// to 41 00 42: the zero has a byte after it, so the output is a hex dump.
const DecodeCase kDecodeCases[] = {
    {"LineBreaksAreIgnored", "QUJD\rRA==", "ABCD", false},
    {"PaddedTwoBytes", "QUI=", "AB", false},
    {"ZeroLastByteIsNotBinary", "QQA=", "A", false},
    {"ZeroBeforeLastByteIsBinary", "QQBC", HexDumpOfA0B(), true},
};

void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

class DecodeTest : public MainDialogTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(DecodeTest, TypedTextIsDecoded) {
    const DecodeCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    // Decode mode is chosen before typing, so each keystroke is decoded rather than encoded.
    ClickControl(IDC_RADIO_DECODE);
    Type(c.typed);
    EXPECT_EQ(Output(), c.expected) << "typed: " << Hex(c.typed) << "\ninput box: " << Hex(Input())
                                    << "\nactual: " << Hex(Output());
    // Decoding always enables the check box, whether or not the result is binary.
    EXPECT_TRUE(BinaryEnabled());
    EXPECT_EQ(BinaryChecked(), c.binary);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, EnterKeyPutsCrLfBetweenTheLinesOfTheInput) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickControl(IDC_RADIO_DECODE);
    // The "\r" is the Enter key, and the multi-line input box stores it as CR LF.
    Type("QUJD\rRA==");
    EXPECT_EQ(Input(), "QUJD\r\nRA==") << Hex(Input());
}

TEST_F(MainDialogTest, EmptyInputDecodesToNothingWithTheCheckBoxEnabled) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickControl(IDC_RADIO_DECODE);
    EXPECT_EQ(Output(), "");
    EXPECT_TRUE(BinaryEnabled());
    EXPECT_FALSE(BinaryChecked());
}

// The check box switches only how the same decoded bytes 41 00 42 are shown. As text the box shows
// just the A before the zero byte.
TEST_F(MainDialogTest, CheckBoxSwitchesBetweenHexDumpAndText) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickControl(IDC_RADIO_DECODE);
    Type("QQBC");
    // ASSERT, because the clicks below expect to start from the ticked state.
    ASSERT_TRUE(BinaryChecked());

    ClickControl(IDC_CHECK_BINARY);
    EXPECT_FALSE(BinaryChecked());
    EXPECT_EQ(Output(), "A") << Hex(Output());
    EXPECT_TRUE(BinaryEnabled());

    ClickControl(IDC_CHECK_BINARY);
    EXPECT_TRUE(BinaryChecked());
    EXPECT_EQ(Output(), HexDumpOfA0B()) << Hex(Output());
}

TEST_F(MainDialogTest, EncodeDisablesAndClearsTheTickedCheckBox) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickControl(IDC_RADIO_DECODE);
    Type("QQBC");
    ASSERT_TRUE(BinaryChecked());
    ASSERT_TRUE(BinaryEnabled());

    // Switching back encodes the text of the input box itself: QQBC becomes UVFCQw==.
    ClickControl(IDC_RADIO_ENCODE);
    EXPECT_TRUE(gui::IsChecked(Control(IDC_RADIO_ENCODE)));
    EXPECT_FALSE(gui::IsChecked(Control(IDC_RADIO_DECODE)));
    EXPECT_FALSE(BinaryEnabled());
    EXPECT_FALSE(BinaryChecked());
    EXPECT_EQ(Output(), "UVFCQw==\r\n") << Hex(Output());  // printf QQBC | base64
}

// ---- Japanese text: CP932 bytes are what gets encoded ---------------------------------

struct JapaneseCase {
    const char* name;
    std::string cp932;  // the input, as bytes of code page 932
    const char* expected;
};

// Builds a string from unsigned bytes, so bytes from 0x80 up need no casts or escapes in the case
// table.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Inputs made with: printf '%s' TEXT | iconv -f UTF-8 -t CP932 | xxd -p
// expected with:    printf '%s' TEXT | iconv -f UTF-8 -t CP932 | base64 -w 76 | sed 's/$/\r/'
const JapaneseCase kJapaneseCases[] = {
    // "日本語のテキスト"
    {"Kanji",
     Bytes({0x93, 0xfa, 0x96, 0x7b, 0x8c, 0xea, 0x82, 0xcc, 0x83, 0x65, 0x83, 0x4c, 0x83, 0x58,
            0x83, 0x67}),
     "k/qWe4zqgsyDZYNMg1iDZw==\r\n"},
    // "表示できる能力ソフト、日本語のテキストを符号化します。改行も": trail bytes 5C
    // (the backslash) and a second line.
    {"TrailBytesInAsciiRangeAndWrapping",
     Bytes({0x95, 0x5c, 0x8e, 0xa6, 0x82, 0xc5, 0x82, 0xab, 0x82, 0xe9, 0x94, 0x5c,
            0x97, 0xcd, 0x83, 0x5c, 0x83, 0x74, 0x83, 0x67, 0x81, 0x41, 0x93, 0xfa,
            0x96, 0x7b, 0x8c, 0xea, 0x82, 0xcc, 0x83, 0x65, 0x83, 0x4c, 0x83, 0x58,
            0x83, 0x67, 0x82, 0xf0, 0x95, 0x84, 0x8d, 0x86, 0x89, 0xbb, 0x82, 0xb5,
            0x82, 0xdc, 0x82, 0xb7, 0x81, 0x42, 0x89, 0xfc, 0x8d, 0x73, 0x82, 0xe0}),
     "lVyOpoLFgquC6ZRcl82DXIN0g2eBQZP6lnuM6oLMg2WDTINYg2eC8JWEjYaJu4K1gtyCt4FCifyN\r\n"
     "c4Lg\r\n"},
    // "ｶﾅ混じりのBase64変換、テスト。": single-byte katakana between double-byte ones
    {"HalfWidthKatakanaAndAscii",
     Bytes({0xb6, 0xc5, 0x8d, 0xac, 0x82, 0xb6, 0x82, 0xe8, 0x82, 0xcc,
            0x42, 0x61, 0x73, 0x65, 0x36, 0x34, 0x95, 0xcf, 0x8a, 0xb7,
            0x81, 0x41, 0x83, 0x65, 0x83, 0x58, 0x83, 0x67, 0x81, 0x42}),
     "tsWNrIK2guiCzEJhc2U2NJXPireBQYNlg1iDZ4FC\r\n"},
};

void PrintTo(const JapaneseCase& c, std::ostream* out) {
    *out << c.name;
}

class JapaneseTest : public MainDialogTest, public ::testing::WithParamInterface<JapaneseCase> {};

TEST_P(JapaneseTest, TypedDoubleByteCharactersAreEncodedByteExactly) {
    const JapaneseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    Type(c.cp932);
    // The input box must hold the same CP932 bytes, so both lead and trail bytes, including trail
    // byte 5C, reach the encoder unchanged.
    EXPECT_EQ(Input(), c.cp932) << Hex(Input());
    EXPECT_EQ(Output(), c.expected) << "input: " << Hex(c.cp932) << "\nactual: " << Output();
}

TEST_P(JapaneseTest, PastedTextIsEncodedByTheModeButton) {
    const JapaneseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    gui::SetText(Control(IDC_EDIT_INPUT), c.cp932);
    // Encode is already selected; clicking it again runs the conversion on text that SetText put
    // in without any typing.
    ClickControl(IDC_RADIO_ENCODE);
    EXPECT_EQ(Output(), c.expected) << "input: " << Hex(c.cp932) << "\nactual: " << Output();
}

TEST_P(JapaneseTest, EncodedTextDecodesBackToTheSameBytes) {
    const JapaneseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    // The first click selects decoding. After SetText, the second click runs the conversion on the
    // new text, whose CR LF line breaks the decoder skips.
    ClickControl(IDC_RADIO_DECODE);
    gui::SetText(Control(IDC_EDIT_INPUT), c.expected);
    ClickControl(IDC_RADIO_DECODE);
    EXPECT_EQ(Output(), c.cp932) << "actual: " << Hex(Output());
    // None of these CP932 texts holds a zero byte, so the result counts as text.
    EXPECT_FALSE(BinaryChecked());
}

INSTANTIATE_TEST_SUITE_P(Cases, JapaneseTest, ::testing::ValuesIn(kJapaneseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Window, start-up mode -------------------------------------------------------------

TEST_F(MainDialogTest, TitleIsTheApplicationName) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_EQ(GetText(app_->Dialog()), "Quorvel v1.10");
}

struct StartModeCase {
    const char* name;
    const char* ini;  // nullptr: no INI file
    // Whether the program is expected to start in decode mode.
    bool decode;
};

// Any mode other than 0 starts in decode mode; with no INI file the program encodes.
const StartModeCase kStartModeCases[] = {
    {"NoIniEncodes", nullptr, false},
    {"ModeZeroEncodes", "[app]\r\nmode=0\r\n", false},
    {"ModeOneDecodes", "[app]\r\nmode=1\r\n", true},
    {"AnyOtherModeDecodes", "[app]\r\nmode=7\r\n", true},
};

void PrintTo(const StartModeCase& c, std::ostream* out) {
    *out << c.name;
}

class StartModeTest : public MainDialogTest, public ::testing::WithParamInterface<StartModeCase> {};

TEST_P(StartModeTest, SavedModeIsSelectedAndRunsTheFirstConversion) {
    const StartModeCase& c = GetParam();
    gui::LaunchOptions options;
    if (c.ini != nullptr) {
        options.iniText = c.ini;
    }
    ASSERT_NO_FATAL_FAILURE(Start(options));
    EXPECT_EQ(gui::IsChecked(Control(IDC_RADIO_DECODE)), c.decode);
    EXPECT_EQ(gui::IsChecked(Control(IDC_RADIO_ENCODE)), !c.decode);
    // Only a decoding enables the check box, so this tells which conversion ran first.
    EXPECT_EQ(BinaryEnabled(), c.decode);
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(Output(), "");

    Type("QUJD");
    // "QUJD" decodes to ABC; encoded, the same four characters give UVVKRA==.
    EXPECT_EQ(Output(), c.decode ? "ABC" : "UVVKRA==\r\n") << Hex(Output());
}

INSTANTIATE_TEST_SUITE_P(Cases, StartModeTest, ::testing::ValuesIn(kStartModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, MinimisedShowStateOpensTheWindowMinimised) {
    gui::LaunchOptions options;
    // The show state passed at start-up must reach the main dialog, which then opens minimised.
    options.showCommand = SW_SHOWMINNOACTIVE;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    EXPECT_TRUE(IsIconic(app_->Dialog()));
}

// ---- Closing ---------------------------------------------------------------------------

enum class CloseBy { kEscape, kCloseBox, kEnterOnEncodeRadio, kEnterOnCheckBox };

struct CloseCase {
    const char* name;
    CloseBy how;
    // The expected exit code: 1 for IDOK, 2 for IDCANCEL.
    DWORD exitCode;
};

const CloseCase kCloseCases[] = {
    {"EscapeCancels", CloseBy::kEscape, 2},
    {"CloseBoxCancels", CloseBy::kCloseBox, 2},
    {"EnterOnRadioButtonIsOk", CloseBy::kEnterOnEncodeRadio, 1},
    {"EnterOnCheckBoxIsOk", CloseBy::kEnterOnCheckBox, 1},
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseTest : public MainDialogTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Clicks the control like a mouse would, which gives it the focus, then presses Enter.
    void PressEnterOn(int id) {
        // Waits until idle so the click has moved the focus before the focus is checked and the
        // key is posted.
        gui::PostMouseClick(Control(id));
        ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
        ASSERT_EQ(gui::FocusedWindow(app_->ThreadId()), Control(id));
        gui::PostKey(Control(id), VK_RETURN);
    }
};

TEST_P(CloseTest, ClosingEndsTheProcessWithTheCommandId) {
    const CloseCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start());
    switch (c.how) {
        case CloseBy::kEscape:
            // Checks that the input box has the focus at start, so the Escape arrives where a
            // user's would.
            ASSERT_EQ(gui::FocusedWindow(app_->ThreadId()), Control(IDC_EDIT_INPUT));
            gui::PostKey(Control(IDC_EDIT_INPUT), VK_ESCAPE);
            break;
        case CloseBy::kCloseBox:
            // The same message a click on the title bar's close box sends.
            PostMessageA(app_->Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        case CloseBy::kEnterOnEncodeRadio:
            ASSERT_NO_FATAL_FAILURE(PressEnterOn(IDC_RADIO_ENCODE));
            break;
        case CloseBy::kEnterOnCheckBox:
            ClickControl(IDC_RADIO_DECODE);  // enables the check box
            ASSERT_NO_FATAL_FAILURE(PressEnterOn(IDC_CHECK_BINARY));
            break;
    }
    // ExitCode waits for the process to end, so a dialog that stays open fails here.
    EXPECT_EQ(ExitCode(), c.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainDialogTest, EnterInTheInputBoxInsertsALineBreakAndKeepsTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(gui::FocusedWindow(app_->ThreadId()), Control(IDC_EDIT_INPUT));
    // In the multi-line input box, Enter adds a line break instead of pressing the default button.
    gui::PostKey(Control(IDC_EDIT_INPUT), VK_RETURN);
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    EXPECT_FALSE(app_->HasExited());
    EXPECT_TRUE(IsWindow(app_->Dialog()));
    EXPECT_EQ(Input(), "\r\n") << Hex(Input());
    // The CR LF is encoded like any other input: DQo=.
    EXPECT_EQ(Output(), "DQo=\r\n") << Hex(Output());  // printf '\r\n' | base64
}

// ---- The INI file ----------------------------------------------------------------------

using gui::Joined;
using gui::Lines;

// Three mode clicks leave decode selected; the INI file must not exist until the program ends,
// even though it ends with Cancel.
TEST_F(MainDialogTest, IniIsWrittenOnlyAtExitWithTheLastSelectedMode) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ClickControl(IDC_RADIO_DECODE);
    ClickControl(IDC_RADIO_ENCODE);
    ClickControl(IDC_RADIO_DECODE);
    std::string ini;
    EXPECT_FALSE(gui::ReadFileBytes(app_->IniPath(), &ini)) << "written early:\n" << ini;

    PostMessageA(app_->Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(ExitCode(), 2u);
    ASSERT_TRUE(gui::ReadFileBytes(app_->IniPath(), &ini));
    // Joined(Lines(...)) compares line by line, so the key order is part of what is checked.
    const std::vector<std::string> expected = {"[app]", "newline=0", "space=76",
                                               std::string("chars=") + kDefaultAlphabet, "mode=1"};
    EXPECT_EQ(Joined(Lines(ini)), Joined(expected));
}

// An existing file keeps its comment and other section. Its mode is changed in place, and the keys
// it lacked are added after the present ones in [app].
TEST_F(MainDialogTest, IniKeepsOtherContentAndTakesTheModeAtExit) {
    const std::string before =
        "; kept as it is\r\n[other]\r\nkey=value\r\n[app]\r\nmode=1\r\nspace=40\r\n";
    gui::LaunchOptions options;
    options.iniText = before;
    ASSERT_NO_FATAL_FAILURE(Start(options));
    ASSERT_TRUE(gui::IsChecked(Control(IDC_RADIO_DECODE)));
    ClickControl(IDC_RADIO_ENCODE);
    std::string ini;
    ASSERT_TRUE(gui::ReadFileBytes(app_->IniPath(), &ini));
    // Switching the mode does not write the file; it is compared byte for byte with what was there
    // at start.
    EXPECT_EQ(ini, before) << "changed before the exit";

    gui::PostKey(Control(IDC_EDIT_INPUT), VK_ESCAPE);
    EXPECT_EQ(ExitCode(), 2u);
    ASSERT_TRUE(gui::ReadFileBytes(app_->IniPath(), &ini));
    // space=40 is kept from the file, while newline and chars take their defaults.
    const std::vector<std::string> expected = {
        "; kept as it is", "[other]",  "key=value", "[app]",
        "mode=0",          "space=40", "newline=0", std::string("chars=") + kDefaultAlphabet};
    EXPECT_EQ(Joined(Lines(ini)), Joined(expected));
}

}  // namespace
