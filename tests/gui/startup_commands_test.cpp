// The real program started with real command lines: what it starts with, the start-up
// commands' boxes, radio buttons, error box, exit code and INI file.
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/other_clipboard.h"

#include "core/base64.h"
#include "res/resource.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

namespace {

using gui::ClipboardText;
using gui::GetText;
using gui::PutClipboardTextToStay;

// ---- What a start leaves behind ---------------------------------------------------------

struct IniValues {
    int newline;
    int space;
    int mode;

    bool operator==(const IniValues& other) const {
        return newline == other.newline && space == other.space && mode == other.mode;
    }
};

void PrintTo(const IniValues& v, std::ostream* out) {
    *out << "newline=" << v.newline << " space=" << v.space << " mode=" << v.mode;
}

// A key that is missing reads as -1000.
IniValues ReadIni(const std::string& path) {
    const auto read = [&path](const char* key) {
        return static_cast<int>(GetPrivateProfileIntA("app", key, -1000, path.c_str()));
    };
    return {read("newline"), read("space"), read("mode")};
}

// ---- The clipboard, as another program uses it ----------------------------------------

// On the clipboard before every start, so that a start that leaves it alone shows.
const char kUntouched[] = "untouched by the program";

enum class Radio { kNone, kEncode, kDecode };

void PrintTo(Radio radio, std::ostream* out) {
    *out << (radio == Radio::kEncode ? "Encode" : radio == Radio::kDecode ? "Decode" : "none");
}

Radio SelectedRadio(const gui::QuorvelProcess& app) {
    const bool encode = gui::IsChecked(app.Control(IDC_RADIO_ENCODE));
    const bool decode = gui::IsChecked(app.Control(IDC_RADIO_DECODE));
    if (encode && decode) {
        ADD_FAILURE() << "both radio buttons are ticked";
    }
    return encode ? Radio::kEncode : decode ? Radio::kDecode : Radio::kNone;
}

const char kErrorCaption[] = "コマンドラインエラー";
const char kErrorFirstLine[] = "コマンドライン引数が間違っています。";

// The visible parts of a message box.
struct MessageBoxParts {
    std::string text;
    int buttons = 0;
    HWND ok = nullptr;
    HWND icon = nullptr;  // the static that shows the box's icon
};

MessageBoxParts ReadMessageBox(HWND box) {
    MessageBoxParts parts;
    for (HWND child : gui::ChildrenInOrder(box)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        const std::string type = gui::ClassName(child);
        if (type == "Button") {
            ++parts.buttons;
            if (GetDlgCtrlID(child) == IDOK) {
                parts.ok = child;
            }
        } else if (type == "Static") {
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                parts.icon = child;

            } else if (!GetText(child).empty()) {
                parts.text = GetText(child);
            }
        }
    }
    return parts;
}

// 32-bit pixels of a window-sized area, top row first.
class Pixels {
public:
    Pixels(int width, int height) : m_dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        m_bits = static_cast<DWORD*>(bits);
        m_count = static_cast<size_t>(width) * static_cast<size_t>(height);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;
    ~Pixels() {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }

    HDC Dc() const { return m_dc; }
    DWORD* begin() const { return m_bits; }
    DWORD* end() const { return m_bits + m_count; }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    DWORD* m_bits = nullptr;
    size_t m_count = 0;
};

bool SameColour(DWORD a, DWORD b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int difference =
            static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (difference > 8 || difference < -8) {
            return false;
        }
    }
    return true;
}

// Whether the icon static shows the system icon, as seen on the screen: the icon drawn
// here on the static's background colour must give the same pixels. The icon of another
// process cannot be read through its handle.
bool ShowsSystemIcon(HWND iconStatic, LPCSTR systemIcon) {
    RECT rect;
    GetWindowRect(iconStatic, &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const Pixels shown(width, height);
    const HDC screen = GetDC(nullptr);
    BitBlt(shown.Dc(), 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    ReleaseDC(nullptr, screen);

    const Pixels expected(width, height);
    std::fill(expected.begin(), expected.end(), *shown.begin());  // a corner is background
    DrawIconEx(expected.Dc(), 0, 0, LoadIconA(nullptr, systemIcon), 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
    return std::equal(shown.begin(), shown.end(), expected.begin(), SameColour);
}

// Checks the command-line error box while the window is still hidden, then closes it.
void CloseErrorBox(const gui::QuorvelProcess& app, const std::string& what) {
    const HWND box = app.WaitForMessageBox(kErrorCaption);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(GetWindow(box, GW_OWNER), app.FindDialog()) << "the main window owns the box";
    EXPECT_FALSE(IsWindowVisible(app.FindDialog()));
    const MessageBoxParts parts = ReadMessageBox(box);
    const std::string expected = kErrorFirstLine + std::string("\r\n") + what;
    EXPECT_EQ(parts.text, expected) << Hex(parts.text);
    EXPECT_EQ(parts.buttons, 1);
    ASSERT_NE(parts.icon, nullptr) << "no icon";
    // Painting comes after the box is shown.
    const ULONGLONG deadline = GetTickCount64() + gui::kDefaultTimeoutMs;
    while (!ShowsSystemIcon(parts.icon, IDI_ERROR) && GetTickCount64() < deadline) {
        Sleep(20);
    }
    EXPECT_TRUE(ShowsSystemIcon(parts.icon, IDI_ERROR)) << "not the error icon";
    ASSERT_NE(parts.ok, nullptr);
    gui::Click(parts.ok);
}

// ---- One start per command line ---------------------------------------------------------

struct StartupCase {
    const char* arguments;
    const char* ini;        // written beside the program first; nullptr: none
    bool closes;            // q destroyed the window: never shown, exit code 0
    const char* errorWhat;  // the error box, with this after its first line; nullptr: none
    Radio radio;
    std::string input;
    std::string output;
    IniValues written;  // what the INI file holds once the program has ended
    const char* clipboardBefore = kUntouched;
    const char* clipboardAfter = nullptr;  // nullptr: as before
};

const char kDecodeIni[] = "[app]\r\nnewline=2\r\nspace=10\r\nmode=1\r\n";
const IniValues kDefaults = {0, 76, 0};

// Output texts from base64 (coreutils); a line length of 0 has no line break at all.
const StartupCase kStartupCases[] = {
    // No trigger string: the text goes into the input box, the saved mode converts it.
    {"", nullptr, false, nullptr, Radio::kEncode, "", "", kDefaults},
    {"hello there", nullptr, false, nullptr, Radio::kEncode, "hello there", "aGVsbG8gdGhlcmU=\r\n",
     kDefaults},
    {"日本語のテキスト", nullptr, false, nullptr, Radio::kEncode, "日本語のテキスト",
     "k/qWe4zqgsyDZYNMg1iDZw==\r\n", kDefaults},
    {"-t abc", nullptr, false, nullptr, Radio::kEncode, "-t abc", "LXQgYWJj\r\n", kDefaults},
    {"-t=abc", nullptr, false, nullptr, Radio::kEncode, "-t=abc", "LXQ9YWJj\r\n", kDefaults},
    // Undeclared options without a trigger string are text too.
    {"-x", nullptr, false, nullptr, Radio::kEncode, "-x", "LXg=\r\n", kDefaults},
    {"-E", nullptr, false, nullptr, Radio::kEncode, "-E", "LUU=\r\n", kDefaults},

    // Start-up commands: absent s and n store 0; e selects encoding, anything else decodes.
    {"-e -t:hello -q", nullptr, true, nullptr, Radio::kNone, "", "", {0, 0, 0}},
    {"-e -t:hello -c -q",
     nullptr,
     true,
     nullptr,
     Radio::kNone,
     "",
     "",
     {0, 0, 0},
     kUntouched,
     "aGVsbG8="},
    {"-t:\"aGVsbG8gd29ybGQ=\" -c",
     nullptr,
     false,
     nullptr,
     Radio::kDecode,
     "aGVsbG8gd29ybGQ=",
     "hello world",
     {0, 0, 1},
     kUntouched,
     "hello world"},
    // The output box keeps CR LF; the clipboard gets the configured line break.
    {"-e -t:\"hello world\" -s:4 -n:1 -c",
     nullptr,
     false,
     nullptr,
     Radio::kEncode,
     "hello world",
     "aGVs\r\nbG8g\r\nd29y\r\nbGQ=\r\n",
     {1, 4, 0},
     kUntouched,
     "aGVs\rbG8g\rd29y\rbGQ=\r"},
    {"-e -t:\"hello world\" -s:4 -n:2 -c -q",
     nullptr,
     true,
     nullptr,
     Radio::kNone,
     "",
     "",
     {2, 4, 0},
     kUntouched,
     "aGVs\nbG8g\nd29y\nbGQ=\n"},
    {"-e -t:\"hello world\" -s:8 -c -q",
     nullptr,
     true,
     nullptr,
     Radio::kNone,
     "",
     "",
     {0, 8, 0},
     kUntouched,
     "aGVsbG8g\r\nd29ybGQ=\r\n"},
    // The clipboard as input: p hides i.
    {"-p -e -c -q", nullptr, true, nullptr, Radio::kNone, "", "", {0, 0, 0}, "hello", "aGVsbG8="},
    {"-p -i:\"C:\\missing.bin\"",
     nullptr,
     false,
     nullptr,
     Radio::kDecode,
     "QUJD\r\nRA==",
     "ABCD",
     {0, 0, 1},
     "QUJD\r\nRA=="},
    {"-p", nullptr, false, nullptr, Radio::kDecode, "", "", {0, 0, 1}, ""},
    {"-t:abc -p", nullptr, false, nullptr, Radio::kDecode, "abc", "i\xB7", {0, 0, 1}, "QUJD"},
    {"-q", kDecodeIni, true, nullptr, Radio::kNone, "", "", {0, 0, 1}},
    {"-n:7 -s:3 -e -q", nullptr, true, nullptr, Radio::kNone, "", "", {7, 3, 0}},
    {"-t:\"aGVsbG8gd29ybGQ=\"",
     nullptr,
     false,
     nullptr,
     Radio::kDecode,
     "aGVsbG8gd29ybGQ=",
     "hello world",
     {0, 0, 1}},
    {"-t:aGVsbG8=", nullptr, false, nullptr, Radio::kDecode, "aGVsbG8", "hello", {0, 0, 1}},
    {"-t:abc", nullptr, false, nullptr, Radio::kDecode, "abc", "i\xB7", {0, 0, 1}},
    {"-e -t:\"hello world\" -s:4",
     kDecodeIni,
     false,
     nullptr,
     Radio::kEncode,
     "hello world",
     "aGVs\r\nbG8g\r\nd29y\r\nbGQ=\r\n",
     {0, 4, 0}},
    {"/e /t:hi /n:2", nullptr, false, nullptr, Radio::kEncode, "hi", "aGk=", {2, 0, 0}},
    {"-e -t:日本語", nullptr, false, nullptr, Radio::kEncode, "日本語", "k/qWe4zq", {0, 0, 0}},
    {"-e -d", kDecodeIni, false, nullptr, Radio::kEncode, "", "", {0, 0, 0}},
    {"-d", nullptr, false, nullptr, Radio::kDecode, "", "", {0, 0, 1}},
    // The parser sees no option: the text stays in the program path's discarded token.
    {"re-enter", nullptr, false, nullptr, Radio::kDecode, "", "", {0, 0, 1}},
    {"C:\\my-stuff\\x.txt", kDecodeIni, false, nullptr, Radio::kDecode, "", "", {0, 0, 1}},

    // Parse errors: nothing is set, converted or ticked; the INI keeps what was loaded.
    {"-e -x",
     kDecodeIni,
     false,
     "cause: unknown argument exists.  arg: x",
     Radio::kNone,
     "",
     "",
     {2, 10, 1}},
    {"-e -E", nullptr, false, "cause: unknown argument exists.  arg: E", Radio::kNone, "", "",
     kDefaults},
    {"-e /日本", nullptr, false, "cause: unknown argument exists.  arg: 日本", Radio::kNone, "", "",
     kDefaults},
    {"-t:/9j/4AAQ", nullptr, false, "cause: parameter of an argument is not enough.  arg: t",
     Radio::kNone, "", "", kDefaults},
    {"-s:abc -q", nullptr, false, "cause: parameter of an argument is wrong.  arg: s  param:abc",
     Radio::kNone, "", "", kDefaults},
    {"-e -t:ab\\", nullptr, false, "cannot end with escape", Radio::kNone, "", "", kDefaults},
};

void RunStartupCase(const StartupCase& c) {
    gui::LaunchOptions options;
    options.arguments = c.arguments;
    if (c.ini != nullptr) {
        options.iniText = c.ini;
    }
    ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(c.clipboardBefore));
    gui::QuorvelProcess app(options);
    ASSERT_TRUE(app.Started()) << "cannot start " << gui::QuorvelExePath();

    DWORD exitCode = 0;
    if (c.closes) {
        ASSERT_TRUE(app.WaitForExit(&exitCode)) << "the program did not end by itself";
        EXPECT_EQ(exitCode, 0u);
    } else {
        if (c.errorWhat != nullptr) {
            ASSERT_NO_FATAL_FAILURE(CloseErrorBox(app, c.errorWhat));
        }
        ASSERT_TRUE(app.WaitUntilShown()) << "the main dialog did not come up";
        EXPECT_EQ(GetText(app.Control(IDC_EDIT_INPUT)), c.input);
        const std::string output = GetText(app.Control(IDC_EDIT_OUTPUT));
        EXPECT_EQ(output, c.output) << Hex(output);
        EXPECT_EQ(SelectedRadio(app), c.radio);
        EXPECT_EQ(app.WaitForMessageBox(kErrorCaption, 0), nullptr) << "a second error box";

        PostMessageA(app.Dialog(), WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(app.WaitForExit(&exitCode)) << "the program did not end";
        EXPECT_EQ(exitCode, 2u);
    }
    EXPECT_EQ(ReadIni(app.IniPath()), c.written);
    const std::string clipboard = ClipboardText();
    EXPECT_EQ(clipboard, c.clipboardAfter != nullptr ? c.clipboardAfter : c.clipboardBefore)
        << Hex(clipboard);
}

TEST(StartupCommands, EachCommandLineStartsTheProgramAsItSays) {
    for (const StartupCase& c : kStartupCases) {
        SCOPED_TRACE(std::string("arguments: ") + c.arguments);
        RunStartupCase(c);
    }
}

// c copies what the output box shows. A window that q destroys fills no output box, and
// copies the text the box would have shown: the same as with the window open.
TEST(StartupCommands, CopyTakesTheSameTextWhetherTheWindowOpensOrNot) {
    const char* const kArguments[] = {
        "-t:QUJD -c",                // text
        "-t:QUJDgg== -c",            // text ending in a lone lead byte
        "-t:AAECAw== -c",            // binary: the hex dump
        "-t:QUJDAEVG -s:5 -n:2 -c",  // a zero inside: the hex dump, with LF line breaks
        "-e -t:hello -s:4 -n:1 -c",  // encoded, with CR line breaks
    };
    for (const char* arguments : kArguments) {
        SCOPED_TRACE(arguments);
        std::string copied[2];
        for (const bool quit : {false, true}) {
            ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(kUntouched));
            gui::LaunchOptions options;
            options.arguments = std::string(arguments) + (quit ? " -q" : "");
            gui::QuorvelProcess app(options);
            DWORD exitCode = 99;
            if (!quit) {
                ASSERT_TRUE(app.WaitUntilShown()) << "no window";
                PostMessageA(app.Dialog(), WM_COMMAND, IDCANCEL, 0);
            }
            ASSERT_TRUE(app.WaitForExit(&exitCode)) << "the program did not end";
            EXPECT_EQ(exitCode, quit ? 0u : 2u);
            copied[quit] = ClipboardText();
        }
        EXPECT_NE(copied[0], kUntouched);
        EXPECT_EQ(Hex(copied[1]), Hex(copied[0]));
    }
}

// ---- Files on the command line ----------------------------------------------------------

std::string Encoded(const std::string& bytes) {
    return reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
}

std::string Wrapped(const std::string& text, size_t width) {
    std::string wrapped;
    for (size_t pos = 0; pos < text.size(); pos += width) {
        wrapped += text.substr(pos, width) + "\r\n";
    }
    return wrapped;
}

std::string EveryByteValue(int times) {
    std::string bytes;
    for (int i = 0; i < times * 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

const char kText[] = "hello world\r\nこんにちは、世界\r\n";

class StartupFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(PutClipboardTextToStay(kUntouched)); }

    // A file in a folder of its own; the name may hold spaces and Japanese characters.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = data_.FilePath(name);
        EXPECT_TRUE(gui::WriteFileBytes(path, bytes)) << path;
        return path;
    }
    std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(gui::ReadFileBytes(path, &bytes)) << "no file " << path;
        return bytes;
    }

    // Starts the program, which is to end by itself; its exit code, or 99 when it did not.
    DWORD RunToEnd(const std::string& arguments) {
        gui::LaunchOptions options;
        options.arguments = arguments;
        app_ = std::make_unique<gui::QuorvelProcess>(options);
        DWORD exitCode = 99;
        EXPECT_TRUE(app_->WaitForExit(&exitCode)) << "still running: " << arguments;
        return exitCode;
    }
    // Starts the program, which is to open its window.
    void Open(const std::string& arguments) {
        gui::LaunchOptions options;
        options.arguments = arguments;
        app_ = std::make_unique<gui::QuorvelProcess>(options);
        ASSERT_TRUE(app_->WaitUntilShown()) << "no window for " << arguments;
    }
    std::string Title() const { return GetText(app_->Dialog()); }
    std::string Input() const { return GetText(app_->Control(IDC_EDIT_INPUT)); }
    std::string Output() const { return GetText(app_->Control(IDC_EDIT_OUTPUT)); }

    gui::TempFolder data_;
    std::unique_ptr<gui::QuorvelProcess> app_;
};

TEST_F(StartupFilesTest, EncodesAFileIntoAFileWhosePathsHoldSpacesAndJapanese) {
    const std::string in = Write("入力 データ.txt", kText);
    const std::string out = data_.FilePath("出力 テキスト.txt");
    EXPECT_EQ(RunToEnd("-i:" + Quoted(in) + " -o:" + Quoted(out) + " -e -q"), 0u);
    EXPECT_EQ(Read(out), Encoded(kText));  // s absent: no line breaks
    EXPECT_EQ(ReadIni(app_->IniPath()), (IniValues{0, 0, 0}));
    EXPECT_EQ(ClipboardText(), kUntouched);
}

TEST_F(StartupFilesTest, DecodesAFileToItsRawBytes) {
    const std::string bytes = EveryByteValue(5);
    const std::string in = Write("符号 化.b64", Wrapped(Encoded(bytes), 76));
    const std::string out = data_.FilePath("復号 後.bin");
    EXPECT_EQ(RunToEnd("/i:" + Quoted(in) + " /o:" + Quoted(out) + " /q"), 0u);
    const std::string decoded = Read(out);
    EXPECT_EQ(decoded.size(), bytes.size());
    EXPECT_TRUE(decoded == bytes) << HexAround(
        decoded,
        std::mismatch(decoded.begin(), decoded.end(), bytes.begin()).first - decoded.begin());
    EXPECT_EQ(ReadIni(app_->IniPath()), (IniValues{0, 0, 1}));
}

TEST_F(StartupFilesTest, EncodesABinaryFileWrappedAndCopiesTheOutputBoxText) {
    const std::string bytes = EveryByteValue(2);
    const std::string in = Write("binary.bin", bytes);
    const std::string out = data_.FilePath("binary.txt");
    EXPECT_EQ(RunToEnd("-i:" + Quoted(in) + " -o:" + Quoted(out) + " -e -s:76 -n:2 -c -q"), 0u);
    // The file keeps the wrapping's CR LF; the clipboard takes the configured LF.
    const std::string wrapped = Wrapped(Encoded(bytes), 76);
    EXPECT_EQ(Read(out), wrapped);
    std::string withLf = wrapped;
    withLf.erase(std::remove(withLf.begin(), withLf.end(), '\r'), withLf.end());
    EXPECT_EQ(ClipboardText(), withLf);
}

// No box shows the input under q, so a file larger than the input box takes is converted.
TEST_F(StartupFilesTest, ClosingConvertsAFileTooLargeForTheInputBox) {
    const std::string bytes = EveryByteValue(5 * 4096);  // 5 MiB
    const std::string in = Write("large.bin", bytes);
    const std::string out = data_.FilePath("large.txt");
    EXPECT_EQ(RunToEnd("-i:" + Quoted(in) + " -o:" + Quoted(out) + " -e -q"), 0u);
    EXPECT_TRUE(Read(out) == Encoded(bytes)) << "the output differs";
}

// Named alone on the command line, a file of several MiB opens with the beginning of its
// dump and of its encoding in the boxes, read-only; c copies the whole output.
TEST_F(StartupFilesTest, ALargeFileOpensAsAPreviewAndCopiesWhole) {
    const std::string bytes = EveryByteValue(6 * 4096);  // 6 MiB
    const std::string in = Write("large.bin", bytes);
    const std::string expected = Wrapped(Encoded(bytes), 76);
    ASSERT_NO_FATAL_FAILURE(Open(Quoted(in)));
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog(), 60000));
    EXPECT_EQ(Title(), in + " - Quorvel v1.10");
    EXPECT_NE(GetWindowLongA(app_->Control(IDC_EDIT_INPUT), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(
        Input().compare(0, 70,
                        reference::HexDump(reinterpret_cast<const unsigned char*>(bytes.data()), 16)
                            .substr(0, 70)),
        0);
    const std::string output = Output();
    EXPECT_LT(output.size(), size_t{66000});
    EXPECT_EQ(output.compare(0, 78 * 800, expected, 0, 78 * 800), 0) << "the beginning";
    app_.reset();

    EXPECT_EQ(RunToEnd("-i:" + Quoted(in) + " -e -s:76 -c -q"), 0u);
    EXPECT_TRUE(ClipboardText() == expected) << "not the whole output";
}

TEST_F(StartupFilesTest, ALoadedBinaryFileShowsItsHexDumpWhenTheWindowOpens) {
    // Single-byte characters only, so that the box shows the dump's bytes unchanged.
    const std::string bytes = EveryByteValue(1).substr(0, 128);
    const std::string in = Write("binary.bin", bytes);
    ASSERT_NO_FATAL_FAILURE(Open("-i:" + Quoted(in) + " -e -s:76"));
    EXPECT_EQ(Title(), in + " - Quorvel v1.10");
    EXPECT_EQ(Input(), reference::HexDump(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(Output(), Wrapped(Encoded(bytes), 76));
}

// The output file keeps what it held: an empty output would pass for the conversion's.
TEST_F(StartupFilesTest, AMissingInputFileGivesAnEmptyOutputButNoOutputFile) {
    const std::string out = Write("out.txt", "an earlier output");
    EXPECT_EQ(
        RunToEnd("-i:" + Quoted(data_.FilePath("missing.bin")) + " -o:" + Quoted(out) + " -e -q"),
        3u);
    EXPECT_EQ(Read(out), "an earlier output");

    ASSERT_NO_FATAL_FAILURE(Open("-i:" + Quoted(data_.FilePath("missing.bin")) + " -e"));
    EXPECT_EQ(Title(), "Quorvel v1.10");
    EXPECT_EQ(Input(), "");
    EXPECT_EQ(Output(), "");
}

TEST_F(StartupFilesTest, ATextHidesTheFileUnlessItIsEmpty) {
    const std::string in = Write("in.txt", kText);
    ASSERT_NO_FATAL_FAILURE(Open("-e -t:abc -i:" + Quoted(in)));
    EXPECT_EQ(Title(), "Quorvel v1.10");
    EXPECT_EQ(Input(), "abc");
    EXPECT_EQ(Output(), "YWJj");

    ASSERT_NO_FATAL_FAILURE(Open("-e -t:\"\" -i:" + Quoted(in)));
    EXPECT_EQ(Title(), in + " - Quorvel v1.10");
    EXPECT_EQ(Input(), kText);
    EXPECT_EQ(Output(), Encoded(kText));
}

// The command line names an existing file: loaded, and the saved mode converts it.
TEST_F(StartupFilesTest, AnExistingFileNamedOnTheCommandLineIsLoaded) {
    struct NamedFile {
        const char* name;
        bool quoted;
    };
    const NamedFile kFiles[] = {
        {"plain.txt", false},
        {"名前 に 空白.txt", true},
        {"unquoted with spaces.txt", false},
        {"re-enter -e.txt", true},  // trigger strings count only when no file matches
    };
    for (const NamedFile& file : kFiles) {
        SCOPED_TRACE(file.name);
        const std::string path = Write(file.name, kText);
        ASSERT_NO_FATAL_FAILURE(Open(file.quoted ? Quoted(path) : path));
        EXPECT_EQ(Title(), path + " - Quorvel v1.10");
        EXPECT_EQ(Input(), kText);
        EXPECT_EQ(Output(), Wrapped(Encoded(kText), 76));
        EXPECT_TRUE(gui::IsChecked(app_->Control(IDC_RADIO_ENCODE)));
    }
}

}  // namespace
