// Files, dropped files and the clipboard on the real main dialog in this process: real
// files in a temporary folder, the system's clipboard, WM_DROPFILES with a DROPFILES
// block made by GlobalAlloc as the shell makes it.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/base64.h"
#include "core/decimal_text.h"
#include "core/hexdump.h"
#include "core/preview.h"
#include "settings/ini_file.h"
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/other_clipboard.h"
#include "tests/support/clipboard_text.h"
#include "tests/ui/error_boxes.h"
#include "tests/ui/message_pump.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"
#include "tests/support/same_bytes.h"
#include "toolkit/app_module.h"
#include "toolkit/wait_cursor.h"
#include "settings/codepage.h"
#include "toolkit/clipboard.h"
#include "toolkit/window_text.h"
#include "core/input_limits.h"
#include "ui/main_dlg.h"

namespace {

// Paths in these tests are ANSI text, which names a file exactly once made wide.
std::wstring Wide(const std::string& path) {
    return ToWide(path, kAnsiCodePage);
}

std::string WindowText(HWND window) {
    // The length excludes the terminator, so the buffer gets one byte more: GetWindowTextA always
    // writes a zero and would otherwise drop the last character.
    const int length = ::GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // Shrinks to the count GetWindowTextA returns, so the string has no trailing zero and an empty
    // control gives "".
    text.resize(::GetWindowTextA(window, &text[0], length + 1));
    return text;
}

std::string Encoded(const std::string& bytes) {
    // Uses the test support's reference codec with the default alphabet, so expected outputs do
    // not come from the program's own encoder.
    return reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
}

std::string Wrapped76(const std::string& text) {
    std::string wrapped;
    // Splits into lines of at most 76 characters, each followed by CRLF: 100 characters become 76
    // + "\r\n" + 24 + "\r\n", and an empty text stays empty.
    for (size_t pos = 0; pos < text.size(); pos += 76) {
        wrapped += text.substr(pos, 76) + "\r\n";
    }
    return wrapped;
}

std::string Dump(const std::string& bytes) {
    return HexDump(reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<uint32_t>(bytes.size()));
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    // A failed read fails the test with the path, and the string comes back as ReadFileBytes left
    // it.
    EXPECT_TRUE(gui::ReadFileBytes(path, &bytes)) << path;
    return bytes;
}

// ---- The clipboard as another program uses it ------------------------------------------

using gui::ClipboardText;  // read independently of the program's helper
using testing_support::PutClipboardBytes;
using testing_support::PutClipboardText;

// Opens with no owner window and empties, so later reads find no text; it returns false only when
// the open is refused.
bool EmptyTheClipboard() {
    if (!::OpenClipboard(nullptr)) {
        return false;
    }
    ::EmptyClipboard();
    ::CloseClipboard();
    return true;
}

// A window of the calling thread that owns nothing visible. The clipboard tells its
// users apart by window, so a program holding it open is a window holding it.
class MessageWindow {
public:
    // A message-only STATIC window: HWND_MESSAGE keeps it off screen. It belongs to whichever
    // thread constructs it, and that is the thread the clipboard sees as its user.
    MessageWindow()
        : m_window(::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr)) {}
    ~MessageWindow() { ::DestroyWindow(m_window); }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    HWND Get() const { return m_window; }

private:
    HWND m_window;
};

// True when another program could open the clipboard now: nobody holds it open.
bool ClipboardIsFree() {
    bool opened = false;
    // The attempt runs on a new thread with its own window, so a clipboard left open by this
    // thread counts as held. Closing right away keeps the probe from becoming a holder; join makes
    // opened final before it is read.
    std::thread other([&opened] {
        MessageWindow window;
        opened = ::OpenClipboard(window.Get()) != FALSE;
        if (opened) {
            ::CloseClipboard();
        }
    });
    other.join();
    return opened;
}

// Holds the clipboard open from another thread, as a busy program would.
class ClipboardHeldElsewhere {
public:
    // The lambda starts only after both events exist, because members are initialised in
    // declaration order and m_thread is declared last. The wait, up to 5 seconds, makes the
    // clipboard held before the test body runs.
    ClipboardHeldElsewhere() : m_thread([this] { Hold(); }) {
        ::WaitForSingleObject(m_opened, 5000);
    }
    ~ClipboardHeldElsewhere() {
        ::SetEvent(m_release);
        m_thread.join();
        ::CloseHandle(m_opened);
        ::CloseHandle(m_release);
    }

private:
    void Hold() {
        MessageWindow window;
        const bool open = ::OpenClipboard(window.Get()) != FALSE;
        ::SetEvent(m_opened);
        ::WaitForSingleObject(m_release, 10000);
        if (open) {
            ::CloseClipboard();
        }
    }

    // Manual-reset and initially unsignalled: once set, an event stays set, so a wait that begins
    // after SetEvent still returns.
    HANDLE m_opened = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread m_thread;
};

// A DROPFILES block with ANSI paths in global memory of this process, as the shell
// hands it to the window that accepts the drop.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // The header, each path with its zero, and one more zero that ends the list: paths "a" and
    // "bc" take sizeof(DROPFILES) + 2 + 3 + 1 bytes. GMEM_ZEROINIT supplies that final zero and
    // zeroes the header fields not set here.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& path : paths) {
        size += path.size() + 1;
    }
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // pFiles is the offset of the first name from the start of the block; the names follow the
    // header directly.
    header->pFiles = sizeof(DROPFILES);
    // FALSE marks the names as ANSI, which is why the paths are copied as narrow bytes.
    header->fWide = FALSE;
    char* names = reinterpret_cast<char*>(header + 1);
    for (const std::string& path : paths) {
        std::memcpy(names, path.c_str(), path.size() + 1);
        names += path.size() + 1;
    }
    ::GlobalUnlock(memory);
    // An HDROP is the HGLOBAL of the block, so the handle is passed on as it is.
    return static_cast<HDROP>(memory);
}

// Each test gets a fresh modeless main dialog on this thread, with its own settings and message
// loop; error box texts are collected in m_errorBoxes and read with Take.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::DeleteFileA(IniPath().c_str());
        m_dialog.m_settings = &m_settings;
        ASSERT_NE(m_dialog.Create(nullptr, 0), nullptr);
        // Delivers the messages queued during creation before the test acts.
        Pump();
    }
    void TearDown() override {
        if (m_dialog.m_hWnd != nullptr) {
            m_dialog.DestroyWindow();
        }
        // Pumps after destroying, so messages caused by the destruction are handled while the loop
        // still exists.
        Pump();
        ::DeleteFileA(IniPath().c_str());
    }
    static std::string IniPath() { return GetExeDirectory() + GetExeBaseName() + ".ini"; }

    // Needed after a drop of a large file, whose conversion comes in a posted message.
    void Pump() { DeliverWaitingMessages(m_loop); }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        // Files go in the per-test temporary folder; a failed write is reported, but the path is
        // still returned.
        const std::string path = m_folder.FilePath(name);
        EXPECT_TRUE(gui::WriteFileBytes(path, bytes)) << path;
        return path;
    }

    HWND Item(int id) const { return m_dialog.GetDlgItem(id); }
    std::string Input() const { return WindowText(Item(IDC_EDIT_INPUT)); }
    std::string Output() const { return WindowText(Item(IDC_EDIT_OUTPUT)); }
    std::string Title() const { return WindowText(m_dialog); }
    // The model's raw input bytes, which may contain zeros, unlike Input(), which is the box text.
    std::string InputBytes() const {
        return std::string(reinterpret_cast<const char*>(m_dialog.Model().Input().data()),
                           m_dialog.Model().Input().size());
    }
    // Simulates a button click: WM_COMMAND carrying BN_CLICKED and no control handle.
    void Command(int id) { m_dialog.SendMessageA(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    void Drop(const std::vector<std::string>& paths) {
        // Sent, not posted, so the dialog has handled the drop before Drop returns, except for
        // work the dialog posts itself.
        m_dialog.SendMessageA(WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(paths)), 0);
    }
    // BM_CLICK goes through the radio button itself, so the dialog gets the notification a mouse
    // click sends and switches mode.
    void SelectMode(int radio) { ::SendMessageA(Item(radio), BM_CLICK, 0, 0); }

    // Everything a refused load must leave as it was.
    struct Snapshot {
        std::string input, output, title, inputBytes;
        bool fromFile;
    };
    Snapshot Take() const {
        return {Input(), Output(), Title(), InputBytes(), m_dialog.Model().InputFromFile()};
    }
    void ExpectUnchanged(const Snapshot& before, const std::string& what) const {
        EXPECT_EQ(Input(), before.input) << what;
        EXPECT_EQ(Output(), before.output) << what;
        EXPECT_EQ(Title(), before.title) << what;
        // SameBytes because the raw input may contain zeros.
        EXPECT_TRUE(SameBytes(before.inputBytes, InputBytes())) << what;
        EXPECT_EQ(m_dialog.Model().InputFromFile(), before.fromFile) << what;
    }

    // The load text that the error box shows for the path.
    static std::string LoadFailure(const std::string& path, const std::string& reason) {
        // The box text: a fixed heading, a blank line, the path, a blank line and the reason, all
        // with CRLF.
        return "ファイルを読み込めませんでした。\r\n\r\n" + path + "\r\n\r\n" + reason;
    }

    testing_support::ErrorBoxes m_errorBoxes;
    gui::TempFolder m_folder;
    tk::CMessageLoop m_loop;
    // Declared after m_loop, so it is built after the loop it registers and destroyed before it.
    tk::MessageLoopRegistration m_registration{tk::g_module, m_loop};
    // Declared before m_dialog, which keeps a pointer to it, so it outlives the dialog.
    AppSettings m_settings;
    CMainDlg m_dialog;
};

// ---- Loading ---------------------------------------------------------------------------

struct LoadCase {
    const char* name;
    std::string bytes;
    std::string boxText;  // what the input box shows; "dump" cases compare with HexDump
    // True when the box should show HexDump of the bytes instead of boxText.
    bool dump;
};

TEST_F(TransferTest, ALoadedFileIsShownNamedInTheTitleAndEncodedByteForByte) {
    // A zero as the last byte still shows text ("AB"), while binary.bin, with a zero inside, shows
    // the dump. The empty file loads as empty text.
    const LoadCase cases[] = {
        {"text.txt", "Hello\r\nworld", "Hello\r\nworld", false},
        {"zero last.txt", Bytes({'A', 'B', 0}), "AB", false},
        {"binary.bin", Bytes({'A', 0, 'B', 0xFF, 0x0A}), "", true},
        {"empty.txt", "", "", false},
    };
    for (const LoadCase& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        ASSERT_TRUE(m_dialog.LoadFile(Wide(path))) << c.name;
        EXPECT_TRUE(SameBytes(c.dump ? Dump(c.bytes) : c.boxText, Input())) << c.name;
        EXPECT_EQ(Title(), path + " - Quorvel v1.10") << c.name;
        EXPECT_TRUE(m_dialog.Model().InputFromFile()) << c.name;
        EXPECT_TRUE(SameBytes(c.bytes, InputBytes())) << c.name;
        // Reads one past the size: the model keeps a zero after the bytes, and for the empty file
        // that zero is the only byte.
        EXPECT_EQ(m_dialog.Model().Input().data()[c.bytes.size()], 0)
            << "a zero follows; " << c.name;
        EXPECT_EQ(Output(), "") << "LoadFile converts nothing; " << c.name;

        m_dialog.EncodeInput();
        // EncodeInput encodes the raw bytes, not the box text; for binary.bin that is the five
        // file bytes.
        EXPECT_TRUE(SameBytes(Wrapped76(Encoded(c.bytes)), Output())) << c.name;
        // Resets the title, both boxes and the file flag, so the next case starts from typed
        // input.
        m_dialog.SetWindowTextA("Quorvel v1.10");
        m_dialog.SetInputText("");
        m_dialog.SetDlgItemTextA(IDC_EDIT_OUTPUT, "");
        m_dialog.Model().EndFileInput();
    }
}

TEST_F(TransferTest, ABinaryFileDecodesAsItsTextUpToTheFirstZero) {
    // The 11 bytes "QUJD", 0, "RA==", 0, 1.
    const std::string bytes = "QUJD" + Bytes({0}) + "RA==" + Bytes({0, 1});
    Drop({WriteFile("bin.dat", bytes)});  // encode mode: the raw bytes are encoded
    EXPECT_TRUE(SameBytes(Dump(bytes), Input()));
    EXPECT_TRUE(SameBytes(Wrapped76(Encoded(bytes)), Output()));
    // Switching mode converts again: decoding takes the text up to the first zero, "QUJD", which
    // gives "ABC"; "RA==" is never reached.
    SelectMode(IDC_RADIO_DECODE);
    EXPECT_EQ(Output(), "ABC");
    EXPECT_TRUE(SameBytes(Dump(bytes), Input())) << "the box still shows the dump";
}

TEST_F(TransferTest, OfThreeDroppedFilesTheFirstIsLoadedAndConverted) {
    const std::string first = WriteFile("first file.txt", "one");
    const std::string second = WriteFile("second.txt", "two");
    const std::string third = WriteFile("third.txt", "three");
    // One drop block with three paths; the second and third are ignored.
    Drop({first, second, third});
    EXPECT_EQ(Input(), "one");
    EXPECT_EQ(Title(), first + " - Quorvel v1.10");
    EXPECT_EQ(Output(), Wrapped76(Encoded("one")));
}

// A path of more than MAX_PATH bytes arrives whole, not cut to another name.
TEST_F(TransferTest, ADroppedFileWithAPathBeyondMaxPathBytesLoads) {
    std::string folder = m_folder.Path();
    std::string name;
    // Each level's name is 120 bytes, all double-byte characters whose second byte is 0x5C, so
    // every one of those bytes must be read as part of a character.
    for (int i = 0; i < 60; ++i) {
        name += "\x95\x5C";  // 表, whose trail byte is a backslash
    }
    // Adds levels until the folder path has at least 300 bytes.
    while (folder.size() < 300) {
        folder += "\\" + name;
        ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr)) << folder.size();
    }
    const std::string path = folder + "\\long.txt";
    // Guards that the path really exceeds MAX_PATH (260), so a pass proves something.
    ASSERT_GT(path.size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(gui::WriteFileBytes(path, "deep"));

    Drop({path});
    EXPECT_EQ(Input(), "deep");
    EXPECT_EQ(Title(), path + " - Quorvel v1.10");
    ::DeleteFileA(path.c_str());
    // Removes the levels innermost first, trimming one name and its backslash (121 bytes) each
    // time, until only the temporary folder is left.
    while (folder.size() > m_folder.Path().size()) {
        ::RemoveDirectoryA(folder.c_str());
        folder.resize(folder.size() - name.size() - 1);
    }
}

TEST_F(TransferTest, FileNamesWithSpacesAndJapaneseCharactersLoadDropAndSave) {
    // "データ 一覧.txt" and a folder "新しい フォルダ", in code page 932.
    const std::string folder = m_folder.FilePath("新しい フォルダ");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string path = folder + "\\データ 一覧.txt";
    ASSERT_TRUE(gui::WriteFileBytes(path, "日本語のテキスト"));

    ASSERT_TRUE(m_dialog.LoadFile(Wide(path)));
    EXPECT_EQ(Input(), "日本語のテキスト");
    EXPECT_EQ(Title(), path + " - Quorvel v1.10");

    // Resets the title, switches to decode and types other input, then ends the file input, so the
    // drop has to load the file and set the title again.
    m_dialog.SetWindowTextA("Quorvel v1.10");
    SelectMode(IDC_RADIO_DECODE);
    m_dialog.SetInputText("QUJD");
    m_dialog.Model().EndFileInput();
    Drop({path});
    EXPECT_EQ(Title(), path + " - Quorvel v1.10");
    EXPECT_EQ(Input(), "日本語のテキスト");

    const std::string saved = folder + "\\出力 ファイル.bin";
    // Switching back to encode encodes the loaded file again; the save then goes to a name with a
    // space and Japanese characters.
    SelectMode(IDC_RADIO_ENCODE);
    EXPECT_TRUE(m_dialog.SaveOutput(Wide(saved)));
    EXPECT_EQ(FileBytes(saved), Wrapped76(Encoded("日本語のテキスト")));

    // Files first, because RemoveDirectoryA only removes an empty folder.
    for (const std::string& file : {path, saved}) {
        ::DeleteFileA(file.c_str());
    }
    ::RemoveDirectoryA(folder.c_str());
}

TEST_F(TransferTest, AMissingFileEmptiesTheInputBufferAndLeavesTheRest) {
    ASSERT_TRUE(m_dialog.LoadFile(Wide(WriteFile("a.txt", "abc"))));
    // A missing file empties the model's buffer (null data, size zero), while the flag, the box
    // and the title still describe a.txt.
    EXPECT_FALSE(m_dialog.LoadFile(Wide(m_folder.FilePath("missing.txt"))));
    EXPECT_EQ(m_dialog.Model().Input().data(), nullptr);
    EXPECT_EQ(m_dialog.Model().Input().size(), 0u);
    EXPECT_TRUE(m_dialog.Model().InputFromFile());
    EXPECT_EQ(Input(), "abc");
    EXPECT_EQ(Title(), m_folder.FilePath("a.txt") + " - Quorvel v1.10");
}

// A path that exists but cannot be read whole, or a file too large to hold: refused,
// with the input, the boxes, the title and the file flag as they were, by LoadFile and
// by a drop (which then converts nothing).
TEST_F(TransferTest, AFileThatCannotBeReadOrHeldIsRefusedWithNothingChanged) {
    // A folder exists, but it cannot be read as a file.
    const std::string folder = m_folder.FilePath("a folder");
    ASSERT_TRUE(::CreateDirectoryA(folder.c_str(), nullptr));
    const std::string locked = WriteFile("locked.txt", "secret");
    // Larger than a loaded file may be, and larger than 4 GiB: sparse, so quick.
    const std::string tooLarge = m_folder.FilePath("too large.bin");
    const std::string beyond4GiB = m_folder.FilePath("beyond 4 GiB.bin");
    // tooLarge is one byte over kMaxLoadedFile; beyond4GiB is 4,294,967,298 bytes, a size that
    // does not fit in 32 bits.
    const std::pair<std::string, LONGLONG> sparseFiles[] = {
        {tooLarge, LONGLONG{kMaxLoadedFile} + 1}, {beyond4GiB, (LONGLONG{1} << 32) + 2}};
    for (const auto& [path, size] : sparseFiles) {
        HANDLE file =
            ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = size;
        ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN);
        ASSERT_TRUE(::SetEndOfFile(file));
        ::CloseHandle(file);
    }
    // Share mode 0 opens the file exclusively, so every other open fails until the handle is
    // closed.
    HANDLE lock =
        ::CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);

    struct Start {
        const char* name;
        bool fromFile;
    };
    // Each refusal is checked from typed text and from a loaded file with a zero inside, after
    // encoding, so the output box is filled too.
    for (const Start start : {Start{"typed text", false}, Start{"a loaded file", true}}) {
        if (start.fromFile) {
            ASSERT_TRUE(m_dialog.LoadFile(Wide(WriteFile("loaded.bin", Bytes({'x', 0, 'y'})))));
        } else {
            m_dialog.SetInputText("typed");
            m_dialog.Model().EndFileInput();
        }
        m_dialog.EncodeInput();
        const Snapshot before = Take();
        const std::string tooLargeText = "ファイルが大きすぎます (上限 67,108,864 バイト)。";
        const std::pair<std::string, std::string> refusals[] = {
            {folder, "フォルダーです。ファイルを選んでください。"},
            {locked, "ほかのプログラムが使用中です。"},
            {tooLarge, tooLargeText},
            {beyond4GiB, tooLargeText},
        };
        for (const auto& [path, reason] : refusals) {
            const std::string what = path + " after " + start.name;
            // LoadFile refuses without a box, while a drop of the same path shows exactly one box
            // with the path and reason; both change nothing.
            EXPECT_FALSE(m_dialog.LoadFile(Wide(path))) << what;
            ExpectUnchanged(before, what);
            EXPECT_TRUE(m_errorBoxes.Take().empty()) << "LoadFile itself tells nobody";
            Drop({path});
            ExpectUnchanged(before, "drop of " + what);
            EXPECT_EQ(m_errorBoxes.Take(), std::vector<std::string>{LoadFailure(path, reason)})
                << what;
        }
    }
    ::CloseHandle(lock);
    // Once the exclusive handle is closed, the same path loads.
    EXPECT_TRUE(m_dialog.LoadFile(Wide(locked))) << "readable again once the lock is gone";
    EXPECT_EQ(Input(), "secret");
    ::RemoveDirectoryA(folder.c_str());
}

// ---- Saving ----------------------------------------------------------------------------

TEST_F(TransferTest, SavingWritesTheRawOutputOfTheMode) {
    // Prefilled, so the check proves that saving replaces the old content instead of appending.
    const std::string path = WriteFile("out.bin", "old content that must go");
    SelectMode(IDC_RADIO_DECODE);
    m_dialog.SetInputText("QQBCAA==");  // 41 00 42 00: shown as a hex dump
    m_dialog.DecodeInput();
    ASSERT_TRUE(m_dialog.SaveOutput(Wide(path)));
    // In decode mode the decoded bytes are saved raw, not the dump the box shows.
    EXPECT_TRUE(SameBytes(Bytes({0x41, 0, 0x42, 0}), FileBytes(path)));

    SelectMode(IDC_RADIO_ENCODE);
    // With space 4, "aGVsbG8=" is broken after four characters into "aGVs" and "bG8=".
    m_settings.space = 4;
    m_dialog.SetInputText("hello");
    m_dialog.EncodeInput();
    ASSERT_TRUE(m_dialog.SaveOutput(Wide(path)));
    EXPECT_EQ(FileBytes(path), "aGVs\r\nbG8=\r\n") << "the wrapped text, line breaks as shown";

    m_dialog.SetInputText("");
    m_dialog.EncodeInput();
    ASSERT_TRUE(m_dialog.SaveOutput(Wide(path)));
    EXPECT_EQ(FileBytes(path), "") << "an empty encoding leaves an empty file";
    // A path in a folder that does not exist gives false.
    EXPECT_FALSE(m_dialog.SaveOutput(Wide(m_folder.FilePath("no such folder\\out.bin"))));
}

// ---- The clipboard ---------------------------------------------------------------------

TEST_F(TransferTest, PasteAfterALoadWithAnEmptyClipboardEndsTheFileInputButKeepsTheTitle) {
    const std::string bytes = Bytes({'A', 0, 'B'});
    const std::string path = WriteFile("bin.dat", bytes);
    Drop({path});
    ASSERT_TRUE(EmptyTheClipboard());
    // An empty clipboard still ends the file input, but the title stays. The dump text in the box
    // becomes the input, so the output is the encoding of that text.
    Command(IDC_BUTTON_PASTE);
    EXPECT_FALSE(m_dialog.Model().InputFromFile());
    EXPECT_EQ(Title(), path + " - Quorvel v1.10");
    EXPECT_TRUE(SameBytes(Dump(bytes), Input()));
    EXPECT_TRUE(SameBytes(Wrapped76(Encoded(Dump(bytes))), Output()))
        << "the dump's text is the input now";
}

TEST_F(TransferTest, PastePutsTheClipboardTextUnchangedIntoTheBoxAndConverts) {
    ASSERT_TRUE(PutClipboardText("QUJD\r\nRA==\r\n"));
    SelectMode(IDC_RADIO_DECODE);
    Command(IDC_BUTTON_PASTE);
    // The text goes in exactly as it is, CRLFs and the trailing line break included.
    EXPECT_EQ(Input(), "QUJD\r\nRA==\r\n");
    EXPECT_EQ(Output(), "ABCD");
    // The paste handler has closed the clipboard after reading it.
    EXPECT_TRUE(ClipboardIsFree());
}

TEST_F(TransferTest, CopyPutsTheOutputBoxTextOnTheClipboardAndAnEmptyBoxLeavesIt) {
    ASSERT_TRUE(PutClipboardText("previous"));
    // Nothing was typed, so the output box is empty and the clipboard keeps "previous".
    Command(IDC_BUTTON_COPY);  // encode of an empty input: an empty output box
    EXPECT_EQ(ClipboardText(), "previous");

    SelectMode(IDC_RADIO_DECODE);
    m_dialog.SetInputText("QQBC");
    m_dialog.DecodeInput();
    Command(IDC_BUTTON_COPY);
    // 41 00 42 decodes to binary, so the box and the copied text are its dump.
    EXPECT_TRUE(SameBytes(Dump(Bytes({0x41, 0, 0x42})), ClipboardText())) << "as the box shows it";
    EXPECT_TRUE(ClipboardIsFree());
}

TEST_F(TransferTest, ABusyClipboardPastesNothingAndTakesNoCopyAndTheBoxesSayWhy) {
    ASSERT_TRUE(PutClipboardText("on the clipboard"));
    m_dialog.SetInputText("aGk=");
    SelectMode(IDC_RADIO_DECODE);
    {
        // Held from another thread until the end of this block.
        ClipboardHeldElsewhere busy;
        // Both helpers report failure at once instead of waiting.
        EXPECT_EQ(GetClipboardText(), "");
        EXPECT_FALSE(SetClipboardText("new"));
        // The paste is refused: input and output stay "aGk=" and "hi".
        Command(IDC_BUTTON_PASTE);
        EXPECT_EQ(Input(), "aGk=");
        EXPECT_EQ(Output(), "hi");
        Command(IDC_BUTTON_COPY);
        ::SendMessageA(Item(IDC_EDIT_INPUT), WM_PASTE, 0, 0);  // Ctrl+V, the context menu
        EXPECT_EQ(Input(), "aGk=");
    }
    EXPECT_EQ(ClipboardText(), "on the clipboard");
    const std::string busy = "ほかのプログラムがクリップボードを使用中です。";
    // Three boxes in call order: the button paste, the copy, then WM_PASTE.
    EXPECT_EQ(m_errorBoxes.Take(),
              (std::vector<std::string>{"貼り付けできませんでした。\r\n\r\n" + busy,
                                        "コピーできませんでした。\r\n\r\n" + busy,
                                        "貼り付けできませんでした。\r\n\r\n" + busy}));
}

TEST_F(TransferTest, ClipboardTextWithoutTerminatorEndsWithItsMemoryBlock) {
    // 4096 bytes and no zero, so the text can end only at the end of the memory block.
    const std::string bytes(4096, 'Q');  // no zero byte anywhere in the block
    ASSERT_TRUE(PutClipboardBytes(bytes));
    const std::string text = GetClipboardText();
    // Wine itself may end the block with a zero in place of its last byte.
    EXPECT_GE(text.size(), bytes.size() - 1);
    EXPECT_LE(text.size(), bytes.size()) << "nothing beyond the block";
    EXPECT_EQ(text.find_first_not_of('Q'), std::string::npos);
}

TEST_F(TransferTest, ClipboardHelpersPassTextBothWays) {
    // An empty text is not placed: the result is false.
    EXPECT_FALSE(SetClipboardText(""));
    ASSERT_TRUE(SetClipboardText("line 1\r\nline 2 日本"));
    EXPECT_EQ(ClipboardText(), "line 1\r\nline 2 日本");
    EXPECT_EQ(GetClipboardText(), "line 1\r\nline 2 日本");
    // The embedded zero ends the text: the clipboard holds "cut".
    ASSERT_TRUE(SetClipboardText(std::string("cut") + '\0' + "off"));
    EXPECT_EQ(ClipboardText(), "cut");
    EXPECT_TRUE(ClipboardIsFree());
    // GetControlText on the dialog reads its title.
    EXPECT_EQ(GetControlText(m_dialog), "Quorvel v1.10");
    ASSERT_TRUE(EmptyTheClipboard());
    EXPECT_EQ(GetClipboardText(), "");
}

// With no free stretch of address space left for the block, the text cannot be placed.
TEST_F(TransferTest, SetClipboardTextWithoutMemoryLeavesTheClipboardAndClosesIt) {
    // 48 MiB: 50,331,648 bytes of text.
    const std::string text(48u << 20, 'x');
    ASSERT_TRUE(PutClipboardText("kept"));
    std::vector<void*> reserved;
    // Reserves every free range of 1 GiB, then 512 MiB, halving down to 4 MiB, until no free range
    // of 4 MiB or more can be reserved, far less than the text needs.
    for (SIZE_T chunk = SIZE_T{1} << 30; chunk >= (SIZE_T{4} << 20); chunk /= 2) {
        while (void* block = ::VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS)) {
            reserved.push_back(block);
        }
    }
    const bool placed = SetClipboardText(text);
    // Released before the checks, so failure reporting has address space again.
    for (void* block : reserved) {
        ::VirtualFree(block, 0, MEM_RELEASE);
    }
    EXPECT_FALSE(placed);
    // The clipboard keeps "kept" and is closed again.
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_TRUE(ClipboardIsFree());
}

// Up to the preview bound a loaded file shows its whole text or dump, editable, as ever;
// beyond it, the beginning and a note, read-only. Either way the conversion takes the
// whole file: a large one in the message that the drop posts.
TEST_F(TransferTest, AFileBeyondThePreviewBoundShowsItsBeginningReadOnlyAndConvertsWhole) {
    uint32_t largest = 0;  // the largest binary file whose dump fits
    // Finds the largest n with HexDumpLength(n) ≤ kPreviewBound; n+1 zero bytes give the smallest
    // dump that does not fit.
    while (HexDumpLength(largest + 1) <= kPreviewBound) {
        ++largest;
    }
    std::string text;
    // Lines are added until the text is longer than the bound; text.substr(0, kPreviewBound) is
    // exactly at the bound, so the two text cases lie on either side of it.
    for (int line = 0; text.size() <= kPreviewBound; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    const struct {
        const char* name;
        std::string bytes;
        bool preview;
    } cases[] = {
        {"dump that fits.bin", std::string(largest, '\0'), false},
        {"dump beyond.bin", std::string(largest + 1, '\0'), true},
        {"text that fits.txt", text.substr(0, kPreviewBound), false},
        {"text beyond.txt", text, true},
    };
    const HWND box = Item(IDC_EDIT_INPUT);
    for (const auto& c : cases) {
        const std::string path = WriteFile(c.name, c.bytes);
        Drop({path});
        Pump();  // the posted conversion of a large file
        // The dump cases' names begin with 'd', and their all-zero bytes are shown as a dump.
        const bool binary = c.name[0] == 'd';
        const std::string whole = binary ? Dump(c.bytes) : c.bytes;
        EXPECT_EQ(Title(), path + " - Quorvel v1.10") << c.name;
        EXPECT_TRUE(SameBytes(c.bytes, InputBytes())) << c.name;
        // Read-only exactly when a preview is shown.
        EXPECT_EQ((::GetWindowLongA(box, GWL_STYLE) & ES_READONLY) != 0, c.preview) << c.name;
        if (c.preview) {
            const std::string shown = Input();
            // A preview is at most kPreviewBound + 400 characters. A note beginning "\r\n---- "
            // follows the start of the whole text, and the size appears in grouped digits.
            EXPECT_LE(shown.size(), kPreviewBound + 400) << c.name;
            const size_t note = shown.find("\r\n---- ");
            ASSERT_NE(note, std::string::npos) << c.name;
            EXPECT_EQ(shown.compare(0, note, whole, 0, note), 0) << "the beginning; " << c.name;
            EXPECT_NE(shown.find(GroupedDecimal(static_cast<int64_t>(c.bytes.size()))),
                      std::string::npos)
                << c.name;
        } else {
            EXPECT_TRUE(SameBytes(whole, Input())) << c.name;
        }
        // The model's output is the whole encoding; the box is compared on its first 1000
        // characters only, since it may show just a beginning.
        EXPECT_EQ(m_dialog.Model().Output(), Wrapped76(Encoded(c.bytes))) << c.name;
        EXPECT_EQ(Output().compare(0, 1000, m_dialog.Model().Output(), 0, 1000), 0) << c.name;
    }

    // A paste too large for the box is refused over the preview and leaves it; one that
    // fits replaces it, as typing does: the user's text is the input from then on.
    const std::string previewed = Input();
    // One character over kMaxInputText: the paste is refused, and the preview, the file flag and
    // the read-only style stay.
    ASSERT_TRUE(PutClipboardText(std::string(kMaxInputText + 1, 'Q')));
    ::SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Input(), previewed);
    EXPECT_TRUE(m_dialog.Model().InputFromFile());
    EXPECT_NE((::GetWindowLongA(box, GWL_STYLE) & ES_READONLY), 0);
    // A paste that fits replaces the whole preview, and "QUJD" encodes to "UVVKRA==".
    ASSERT_TRUE(PutClipboardText("QUJD"));
    ::SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Input(), "QUJD");
    EXPECT_EQ(Output(), "UVVKRA==\r\n");
    EXPECT_FALSE(m_dialog.Model().InputFromFile());
    ASSERT_TRUE(EmptyTheClipboard());

    Drop({m_folder.FilePath("text beyond.txt")});
    Pump();
    ASSERT_EQ(Input(), previewed);
    ::SendMessageA(box, WM_CHAR, 'Q', 0);
    EXPECT_EQ(Input(), "Q");
    EXPECT_FALSE(m_dialog.Model().InputFromFile());
    EXPECT_EQ((::GetWindowLongA(box, GWL_STYLE) & ES_READONLY), 0);
    EXPECT_EQ(Title(), "Quorvel v1.10");
    EXPECT_EQ(Output(), "UQ==\r\n");
}

// Copy output takes the whole output from memory, not the beginning that the box shows.
TEST_F(TransferTest, CopyTakesTheWholeOutputOfALargeFile) {
    // The zero at index 1 makes the 300,000 bytes binary.
    std::string bytes(300000, 'a');
    bytes[1] = '\0';
    const std::string path = WriteFile("large.bin", bytes);
    Drop({path});
    Pump();
    Command(IDC_BUTTON_COPY);
    // The clipboard gets the whole encoding, while the box shows less.
    EXPECT_TRUE(SameBytes(Wrapped76(Encoded(bytes)), ClipboardText()));
    EXPECT_LT(Output().size(), kPreviewBound + 400);

    SelectMode(IDC_RADIO_DECODE);
    // The same bytes typed as encoded text, then decoded; EndFileInput drops the file flag.
    m_dialog.SetInputText(Encoded(bytes).c_str());
    m_dialog.Model().EndFileInput();
    m_dialog.DecodeInput();
    Command(IDC_BUTTON_COPY);
    EXPECT_TRUE(SameBytes(Dump(bytes), ClipboardText())) << "the whole dump";
    ::SendMessageA(Item(IDC_CHECK_BINARY), BM_CLICK, 0, 0);
    Command(IDC_BUTTON_COPY);
    EXPECT_EQ(ClipboardText(), "a") << "the text up to the first zero, as the box shows it";
}

// What Ctrl+V sends the box: a text that does not fit in the room left is refused whole,
// one that fits replaces the selection and is converted.
TEST_F(TransferTest, TheInputBoxRefusesAPasteThatDoesNotFitWhole) {
    const HWND box = Item(IDC_EDIT_INPUT);
    SelectMode(IDC_RADIO_DECODE);
    m_dialog.SetInputText("aGk=");
    m_dialog.DecodeInput();
    // With the caret at 4, after "aGk=", the text would make 4 + (kMaxInputText − 3) =
    // kMaxInputText + 1 characters, one too many, so the paste is refused whole, not cut.
    ASSERT_TRUE(PutClipboardText(std::string(kMaxInputText - 3, 'Q')));
    ::SendMessageA(box, EM_SETSEL, 4, 4);
    ::SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Input(), "aGk=") << "4 + limit - 3 characters do not fit";
    EXPECT_EQ(Output(), "hi");

    ASSERT_TRUE(PutClipboardText("QUJD\r\nRA=="));
    ::SendMessageA(box, EM_SETSEL, 0, 4);
    ::SendMessageA(box, WM_PASTE, 0, 0);
    EXPECT_EQ(Input(), "QUJD\r\nRA==");
    EXPECT_EQ(Output(), "ABCD");
    ASSERT_TRUE(EmptyTheClipboard());
}

TEST_F(TransferTest, PasteOfMoreThanTheInputBoxTakesIsRefusedWithNothingChanged) {
    m_dialog.SetInputText("aGk=");
    SelectMode(IDC_RADIO_DECODE);
    const Snapshot before = Take();
    // One character over the limit, pasted with the button: one box, and everything in the
    // snapshot stays.
    ASSERT_TRUE(PutClipboardText(std::string(kMaxInputText + 1, 'Q')));
    Command(IDC_BUTTON_PASTE);
    ExpectUnchanged(before, "refused paste");
    EXPECT_EQ(m_errorBoxes.Take(),
              std::vector<std::string>{"貼り付けできませんでした。\r\n\r\n"
                                       "テキストが大きすぎます (上限 4,194,304 文字)。"});
    ASSERT_TRUE(EmptyTheClipboard());
}

// ---- Toolkit ---------------------------------------------------------------------------

TEST(WaitCursor, ShowsTheWaitCursorWhileItLives) {
    const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    {
        tk::CWaitCursor wait;
        // The wait cursor is shown while the object lives, and the arrow set before it is back
        // after it is destroyed.
        EXPECT_EQ(::GetCursor(), ::LoadCursorA(nullptr, IDC_WAIT));
    }
    EXPECT_EQ(::GetCursor(), arrow);
}

}  // namespace
