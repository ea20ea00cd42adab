// Saves onto a disk that cannot take the whole output, through the Save button and the
// start-up commands' o, and onto a file the system will not let anyone change: the target
// keeps its bytes and no other file is left. The disk is a small file system that
// small_disk_test.sh mounts and names in QUORVEL_SMALL_DISK (a Windows path); it also
// names a file there made immutable in QUORVEL_IMMUTABLE_FILE. Without them the tests skip.
#include "tests/gui/quorvel_driver.h"
#include "tests/gui/wide_files.h"

#include "core/base64.h"
#include "res/resource.h"
#include "tests/support/hex.h"
#include "tests/support/reference_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr DWORD kFailed = 3;

std::wstring FromEnvironment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

std::string Encoded(const std::string& bytes) {
    return reference::Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), kDefaultAlphabet);
}

// Bytes that read as text, so that the input box shows them as they are.
std::string Letters(size_t count) {
    std::string text(count, 'a');
    for (size_t i = 0; i < count; ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    return text;
}

std::wstring Quoted(const std::wstring& path) {
    return L"\"" + path + L"\"";
}

const std::string kExisting = Letters(200000);  // the user's data on the small disk

class SmallDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring disk = FromEnvironment(L"QUORVEL_SMALL_DISK");
        if (disk.empty()) {
            GTEST_SKIP() << "no small disk: run by small_disk_test.sh, which mounts one";
        }
        folder_ = std::make_unique<gui::WideFolder>(disk);
        ASSERT_TRUE(folder_->Made());
        ASSERT_TRUE(gui::WriteWide(Target(), kExisting));
    }
    void TearDown() override {
        app_.reset();  // before the folder, which is its current one after a file dialog
        folder_.reset();
    }

    std::wstring Target() const { return folder_->FilePath(L"existing.txt"); }
    std::wstring Filler() const { return folder_->FilePath(L"filler.bin"); }

    // Fills the disk, then frees `free` bytes of it again.
    void FillLeaving(LONGLONG free) {
        HANDLE file = CreateFileW(Filler().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string block(4096, 'f');
        LONGLONG size = 0;
        DWORD written = 0;
        while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
               written > 0) {
            size += written;
        }
        LARGE_INTEGER end;
        end.QuadPart = std::max<LONGLONG>(0, size - free);
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }

    // A file outside the small disk to take as input.
    std::wstring Input(const std::string& bytes) {
        const std::wstring path = inputs_.FilePath(L"in-" + std::to_wstring(bytes.size()));
        EXPECT_TRUE(gui::WriteWide(path, bytes));
        return path;
    }

    DWORD RunToEnd(const std::wstring& arguments) {
        gui::LaunchOptions options;
        options.wideArguments = arguments;
        app_ = std::make_unique<gui::QuorvelProcess>(options);
        DWORD exitCode = 99;
        EXPECT_TRUE(app_->WaitForExit(&exitCode)) << "still running";
        return exitCode;
    }

    void ExpectTarget(const std::string& bytes) {
        std::string now;
        EXPECT_TRUE(gui::ReadWide(Target(), &now));
        EXPECT_EQ(now.size(), bytes.size());
        EXPECT_TRUE(now == bytes) << "the target's bytes changed";
        EXPECT_EQ(gui::Listing(folder_->Path()),
                  (std::set<std::wstring>{L"existing.txt", L"filler.bin"}))
            << "a stray file";
    }

    gui::WideFolder inputs_;
    std::unique_ptr<gui::WideFolder> folder_;
    std::unique_ptr<gui::QuorvelProcess> app_;
};

TEST_F(SmallDiskTest, AnOutputFileThatDoesNotFitLeavesTheTargetWhole) {
    ASSERT_NO_FATAL_FAILURE(FillLeaving(64 << 10));
    const std::string large = Letters(300000);  // 400,000 bytes of Base64
    EXPECT_EQ(RunToEnd(L"-e -i:" + Quoted(Input(large)) + L" -o:" + Quoted(Target()) + L" -q"),
              kFailed);
    ExpectTarget(kExisting);

    // What fits is written as before.
    const std::string small = Letters(3000);
    EXPECT_EQ(RunToEnd(L"-e -i:" + Quoted(Input(small)) + L" -o:" + Quoted(Target()) + L" -q"), 0u);
    ExpectTarget(Encoded(small));
}

TEST_F(SmallDiskTest, TheSaveButtonLeavesTheTargetWholeWhenTheOutputDoesNotFit) {
    ASSERT_NO_FATAL_FAILURE(FillLeaving(64 << 10));
    gui::LaunchOptions options;
    options.wideArguments = L"-e -i:" + Quoted(Input(Letters(300000)));
    app_ = std::make_unique<gui::QuorvelProcess>(options);
    ASSERT_TRUE(app_->WaitUntilShown());
    PostMessageA(app_->Dialog(), WM_COMMAND, MAKEWPARAM(IDC_BUTTON_SAVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(app_->Control(IDC_BUTTON_SAVE)));
    HWND dialog = nullptr;
    for (int i = 0; i < 3000 && dialog == nullptr; ++i) {
        dialog = gui::OwnedWindow(app_->ThreadId(), app_->Dialog(), "#32770");
        Sleep(dialog == nullptr ? 5 : 0);
    }
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    gui::SetTextW(GetDlgItem(dialog, 0x47C), Target());  // the file name box
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // The question whether to replace the file: Yes.
    HWND question = nullptr;
    for (int i = 0; i < 3000 && question == nullptr; ++i) {
        question = gui::OwnedWindow(app_->ThreadId(), dialog, "#32770");
        Sleep(question == nullptr ? 5 : 0);
    }
    ASSERT_NE(question, nullptr) << "no question before replacing";
    PostMessageA(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    for (int i = 0; i < 3000 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) {
        Sleep(5);
    }
    ASSERT_TRUE(gui::WaitUntilIdle(app_->Dialog()));
    ExpectTarget(kExisting);
}

// The INI file beside a copy of the program on the small disk: another section of 8 KiB
// and the user's own alphabet, so that a cut file would lose the alphabet.
std::string IniWithOtherSection(const std::string& space) {
    std::string ini = "[other]\r\n";
    for (int i = 0; i < 200; ++i) {
        ini += "key" + std::to_string(i) + "=" + Letters(30) + "\r\n";
    }
    std::string alphabet(kDefaultAlphabet, kAlphabetLength - 1);
    std::reverse(alphabet.begin(), alphabet.end());
    return ini + "[app]\r\nnewline=0\r\nspace=" + space + "\r\nchars=" + alphabet +
           "=\r\nmode=0\r\n";
}

// A run whose settings grew, on a disk without room: the INI file keeps every byte, and
// the run's exit code 4 says that the settings were not written. Once there is room they
// are, the other section and the alphabet kept.
TEST_F(SmallDiskTest, TheIniFileStaysWholeWhenTheDiskIsFull) {
    const std::wstring program = folder_->FilePath(L"program");
    ASSERT_TRUE(CreateDirectoryW(program.c_str(), nullptr));
    char ansi[MAX_PATH] = {};
    ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, program.c_str(), -1, ansi, MAX_PATH, nullptr, nullptr),
              0);
    gui::LaunchOptions options;
    options.exeFolder = ansi;
    ASSERT_TRUE(CopyFileA(gui::QuorvelExePath().c_str(),
                          (options.exeFolder + "\\quorvel.exe").c_str(), FALSE));
    const std::wstring iniPath = program + L"\\quorvel.ini";
    const std::string before = IniWithOtherSection("1");
    ASSERT_TRUE(gui::WriteWide(iniPath, before));
    ASSERT_NO_FATAL_FAILURE(FillLeaving(1));  // less than a page: no room for anything

    options.arguments = "-e -t:abc -s:1234567890 -q";
    DWORD exitCode = 99;
    {
        gui::QuorvelProcess app(options);
        ASSERT_TRUE(app.WaitForExit(&exitCode)) << "still running";
    }
    EXPECT_EQ(exitCode, 4u);
    std::string ini;
    ASSERT_TRUE(gui::ReadWide(iniPath, &ini));
    EXPECT_TRUE(ini == before) << "the INI file changed to " << ini.size() << " bytes";
    EXPECT_EQ(gui::Listing(program), (std::set<std::wstring>{L"quorvel.exe", L"quorvel.ini"}))
        << "a stray file";

    ASSERT_NO_FATAL_FAILURE(FillLeaving(64 << 10));
    {
        gui::QuorvelProcess app(options);
        ASSERT_TRUE(app.WaitForExit(&exitCode)) << "still running";
    }
    EXPECT_EQ(exitCode, 0u);
    ASSERT_TRUE(gui::ReadWide(iniPath, &ini));
    EXPECT_EQ(gui::Lines(ini), gui::Lines(IniWithOtherSection("1234567890")));
    EXPECT_EQ(gui::Listing(program), (std::set<std::wstring>{L"quorvel.exe", L"quorvel.ini"}))
        << "a stray file";
}

TEST_F(SmallDiskTest, AnImmutableOutputFileIsLeftAlone) {
    const std::wstring immutable = FromEnvironment(L"QUORVEL_IMMUTABLE_FILE");
    if (immutable.empty()) {
        GTEST_SKIP() << "no immutable file: chattr +i is not available here";
    }
    std::string before;
    ASSERT_TRUE(gui::ReadWide(immutable, &before));
    EXPECT_EQ(RunToEnd(L"-t:QUJD -o:" + Quoted(immutable) + L" -q"), kFailed);
    std::string after;
    ASSERT_TRUE(gui::ReadWide(immutable, &after));
    EXPECT_EQ(after, before);
    // Its folder holds nothing else, before and after.
    EXPECT_EQ(gui::Listing(immutable.substr(0, immutable.rfind(L'\\'))).size(), 1u)
        << "a stray file";
}

}  // namespace
