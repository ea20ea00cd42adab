// Files replaced whole or not at all, named by wide paths of any length.
#include "toolkit/file_io.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/gui/wide_files.h"
#include "tests/support/win_handle.h"
#include "toolkit/file_placement.h"

namespace {

using testing_support::UniqueHandle;

const char kOld[] = "the old content, which must survive a failed save\r\n";
const std::string kNew(100000, 'n');

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.Made());
        ASSERT_TRUE(gui::WriteWide(Target(), kOld));
    }
    std::wstring Target() const { return folder_.FilePath(L"target é.txt"); }
    std::string Bytes(const std::wstring& path) const {
        std::string bytes;
        return gui::ReadWide(path, &bytes) ? bytes : "(no file)";
    }

    gui::WideFolder folder_;
};

TEST_F(ReplaceFileTest, ReplacesTheTargetWholeAndLeavesNoOtherFile) {
    const std::set<std::wstring> before = gui::Listing(folder_.Path());
    ASSERT_TRUE(ReplaceFileContents(Target(), kNew.data(), kNew.size()));
    EXPECT_TRUE(Bytes(Target()) == kNew);
    EXPECT_EQ(gui::Listing(folder_.Path()), before);

    ASSERT_TRUE(ReplaceFileContents(Target(), "", 0));
    EXPECT_EQ(Bytes(Target()), "");
    const std::wstring fresh = folder_.FilePath(L"new 한.bin");
    ASSERT_TRUE(ReplaceFileContents(fresh, "abc", 3));
    EXPECT_EQ(Bytes(fresh), "abc");
    EXPECT_EQ(gui::Listing(folder_.Path()).size(), before.size() + 1);
}

// The replaced file is still the user's: hidden stays hidden.
TEST_F(ReplaceFileTest, KeepsTheTargetsAttributes) {
    ASSERT_TRUE(SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(ReplaceFileContents(Target(), kNew.data(), kNew.size()));
    EXPECT_NE(GetFileAttributesW(Target().c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_TRUE(Bytes(Target()) == kNew);
}

// Each target that may not be replaced: refused, its bytes and its folder unchanged.
TEST_F(ReplaceFileTest, RefusesWhatItMayNotReplaceAndChangesNothing) {
    struct Refusal {
        const char* what;
        DWORD share;       // the target held open with this sharing while saving; ~0u: not held
        DWORD attributes;  // set on the target first; 0: none
    };
    const Refusal kRefusals[] = {
        {"read-only", ~0u, FILE_ATTRIBUTE_READONLY},
        {"held without sharing", 0, 0},
        {"held for reading only", FILE_SHARE_READ, 0},
        {"held without sharing its deletion", FILE_SHARE_READ | FILE_SHARE_WRITE, 0},
    };
    const std::set<std::wstring> before = gui::Listing(folder_.Path());
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.what);
        if (r.attributes != 0) {
            ASSERT_TRUE(SetFileAttributesW(Target().c_str(), r.attributes));
        }
        UniqueHandle held(r.share == ~0u ? INVALID_HANDLE_VALUE
                                         : CreateFileW(Target().c_str(), GENERIC_READ, r.share,
                                                       nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(ReplaceFileContents(Target(), kNew.data(), kNew.size()));
        held.Reset();
        SetFileAttributesW(Target().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(Bytes(Target()), kOld);
        EXPECT_EQ(gui::Listing(folder_.Path()), before) << "a stray file";
    }
    EXPECT_FALSE(ReplaceFileContents(folder_.Path(), "abc", 3)) << "a folder";
    EXPECT_FALSE(ReplaceFileContents(folder_.FilePath(L"no folder\\out.bin"), "abc", 3));
    EXPECT_FALSE(ReplaceFileContents(L"", "abc", 3));
    EXPECT_EQ(gui::Listing(folder_.Path()), before) << "a stray file";
}

// Deeper than MAX_PATH characters; each name short enough for any file system.
TEST_F(ReplaceFileTest, APathLongerThanMaxPathIsWrittenAndRead) {
    std::wstring path = folder_.Path();
    while (path.size() < MAX_PATH + 40) {
        path += L"\\" + std::wstring(60, L'd');
        ASSERT_TRUE(CreateDirectoryW(gui::Extended(path).c_str(), nullptr));
    }
    path += L"\\long é.txt";
    ASSERT_TRUE(ReplaceFileContents(path, "far", 3));
    ASSERT_TRUE(ReplaceFileContents(path, "far away", 8));
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(gui::Listing(path.substr(0, path.rfind(L'\\'))).size(), 1u) << "a stray file";
    ByteBuffer bytes;
    ASSERT_TRUE(ReadWholeFile(path, 100, &bytes));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), "far away");
}

// ---- The platform failing at each step of putting the written file in place ----------

// What the steps below do wrong, as the platform can: a file held by someone for a
// moment, a replacement that fails with ERROR_UNABLE_TO_MOVE_REPLACEMENT (nothing moved,
// as with a backup name) or ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 (the old file moved to the
// backup's name, the written one not moved), or another error, and a rename that fails.
struct Faults {
    int replaceHeld = 0;     // ReplaceFileW first fails this often with a sharing violation
    DWORD replaceError = 0;  // then fails with this error
    int moveHeld = 0;        // MoveFileExW first fails this often with a sharing violation
    int moveRefused = 0;     // then this often with access denied
};

Faults g_faults;
int g_waits = 0;

BOOL WINAPI FaultyReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                          LPVOID, LPVOID) {
    if (g_faults.replaceHeld > 0) {
        --g_faults.replaceHeld;
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (g_faults.replaceError == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
        if (!MoveFileW(replaced, backup)) {
            return FALSE;  // the test's own failure: the case then fails
        }
    }
    if (g_faults.replaceError != 0) {
        SetLastError(g_faults.replaceError);
        return FALSE;
    }
    return ReplaceFileW(replaced, replacement, backup, flags, nullptr, nullptr);
}

BOOL WINAPI FaultyMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (g_faults.moveHeld > 0) {
        --g_faults.moveHeld;
        SetLastError(ERROR_SHARING_VIOLATION);
        return FALSE;
    }
    if (g_faults.moveRefused > 0) {
        --g_faults.moveRefused;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return MoveFileExW(from, to, flags);
}

void WINAPI CountedWait(DWORD) {
    ++g_waits;
}

const FilePlacementSteps kFaultySteps{&FaultyReplace, &FaultyMove, &CountedWait};

// Every file of the folder with its bytes.
std::map<std::wstring, std::string> FilesIn(const std::wstring& folder) {
    std::map<std::wstring, std::string> files;
    for (const std::wstring& name : gui::Listing(folder)) {
        gui::ReadWide(folder + L"\\" + name, &files[name]);
    }
    return files;
}

// The name of a file that holds the bytes, or "".
std::wstring HolderOf(const std::map<std::wstring, std::string>& files, const std::string& bytes) {
    for (const auto& file : files) {
        if (file.second == bytes) {
            return file.first;
        }
    }
    return std::wstring();
}

// Each failure: the save reports what happened and why (the failing step's own error, not
// that of the clean-up after it), the target is the old file or the new one and nothing
// else, no other file is left, and a file held for a moment is tried again for about a
// second (ten waits of a tenth).
TEST_F(ReplaceFileTest, EachFailingStepLeavesTheOldFileOrTheNewOne) {
    struct Case {
        const char* what;
        Faults faults;
        bool saved;
        int waits;
        uint32_t error;  // told for a failed save
    };
    const Case kCases[] = {
        {"held for a moment", {3, 0, 0, 0}, true, 3, 0},
        {"held for too long", {100, 0, 0, 0}, false, 10, ERROR_SHARING_VIOLATION},
        {"written file not movable: renamed instead",
         {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 0, 0},
         true,
         0,
         0},
        {"written file not movable, nor renamable",
         {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 0, 100},
         false,
         0,
         ERROR_ACCESS_DENIED},
        {"renamed after a held rename", {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT, 2, 0}, true, 2, 0},
        {"old file moved aside, written file not moved",
         {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 0, 0},
         false,
         0,
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
        {"old file moved aside and brought back after a held rename",
         {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 4, 0},
         false,
         4,
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2},
        {"no replacement on this file system: renamed", {0, ERROR_NOT_SUPPORTED, 0, 0}, true, 0, 0},
        {"no replacement, no rename",
         {0, ERROR_NOT_SUPPORTED, 0, 100},
         false,
         0,
         ERROR_ACCESS_DENIED},
    };
    const std::set<std::wstring> before = gui::Listing(folder_.Path());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(gui::WriteWide(Target(), kOld));
        g_faults = c.faults;
        g_waits = 0;
        uint32_t error = 0;
        EXPECT_EQ(ReplaceFileContents(Target(), kNew.data(), kNew.size(), kFaultySteps, &error),
                  c.saved);
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(Bytes(Target()) == (c.saved ? kNew : std::string(kOld)));
        EXPECT_EQ(gui::Listing(folder_.Path()), before) << "a stray file";
        EXPECT_EQ(g_waits, c.waits);
    }
}

// The old file moved aside and nothing can be renamed any more: the save fails, and both
// the old file and the written one are kept, under other names; the old one under a name
// that no later save takes for a scratch file left by an ended process.
TEST_F(ReplaceFileTest, AFailureThatCannotBeUndoneLosesNeitherFile) {
    g_faults = {0, ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, 0, 1000};
    uint32_t error = 0;
    EXPECT_FALSE(ReplaceFileContents(Target(), kNew.data(), kNew.size(), kFaultySteps, &error));
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2));
    const auto files = FilesIn(folder_.Path());
    const std::wstring old = HolderOf(files, kOld);
    ASSERT_NE(old, L"") << "the old file is lost";
    EXPECT_EQ(old.substr(old.size() - 4), L".bak");
    EXPECT_NE(HolderOf(files, kNew), L"") << "the written data is lost";
}

// A new target: the rename is its only step.
TEST_F(ReplaceFileTest, ANewFileIsRenamedIntoPlaceOrNotLeftAtAll) {
    const std::wstring fresh = folder_.FilePath(L"fresh.bin");
    const std::set<std::wstring> before = gui::Listing(folder_.Path());
    g_faults = {0, 0, 2, 0};
    g_waits = 0;
    EXPECT_TRUE(ReplaceFileContents(fresh, "abc", 3, kFaultySteps));
    EXPECT_EQ(Bytes(fresh), "abc");
    EXPECT_EQ(g_waits, 2);
    ASSERT_TRUE(DeleteFileW(fresh.c_str()));

    g_faults = {0, 0, 0, 100};
    uint32_t error = 0;
    EXPECT_FALSE(ReplaceFileContents(fresh, "abc", 3, kFaultySteps, &error));
    EXPECT_EQ(error, static_cast<uint32_t>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(gui::Listing(folder_.Path()), before) << "a stray file";
}

// A name of 90 × "あ" is 270 bytes in UTF-8; a platform layer that cuts names at 255 bytes
// (Wine) makes it 85 × "あ", the namesake. Neither reading nor saving may reach it, and a
// save must not create it either.
TEST_F(ReplaceFileTest, ANameTooLongForTheFileSystemNeverReachesItsShorterNamesake) {
    const std::wstring tooLong = folder_.FilePath(std::wstring(90, L'あ'));
    const std::wstring namesake = folder_.FilePath(std::wstring(85, L'あ'));
    ByteBuffer bytes;
    for (const bool namesakeThere : {true, false}) {
        SCOPED_TRACE(namesakeThere ? "beside its namesake" : "alone");
        if (namesakeThere) {
            ASSERT_TRUE(gui::WriteWide(namesake, kOld));
        }
        const std::set<std::wstring> before = gui::Listing(folder_.Path());
        EXPECT_EQ(ReachesAnotherFile(tooLong), namesakeThere);
        EXPECT_FALSE(ReadWholeFile(tooLong, 1000, &bytes));
        EXPECT_FALSE(ReplaceFileContents(tooLong, kNew.data(), kNew.size()));
        EXPECT_EQ(gui::Listing(folder_.Path()), before) << "a file made or lost";
        if (namesakeThere) {
            EXPECT_EQ(Bytes(namesake), kOld);
            ASSERT_TRUE(DeleteFileW(namesake.c_str()));
        }
    }
    EXPECT_FALSE(ReachesAnotherFile(Target()));
    EXPECT_FALSE(ReachesAnotherFile(folder_.FilePath(L"missing.txt")));
}

// Names that are the file's own though they differ from the name on the disk: another
// letter case, the short (8.3) name, a trailing dot.
TEST_F(ReplaceFileTest, OtherSpellingsOfTheSameNameReachTheFile) {
    const std::wstring onDisk = folder_.FilePath(L"Mixed Case Long Name.txt");
    ASSERT_TRUE(gui::WriteWide(onDisk, kOld));
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(onDisk.c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    FindClose(search);
    std::vector<std::wstring> spellings = {folder_.FilePath(L"mixed case LONG name.TXT"),
                                           onDisk + L"."};
    if (found.cAlternateFileName[0] != 0) {
        spellings.push_back(folder_.FilePath(found.cAlternateFileName));
    }
    for (const std::wstring& spelling : spellings) {
        SCOPED_TRACE(testing::PrintToString(spelling));
        EXPECT_FALSE(ReachesAnotherFile(spelling));
        ByteBuffer bytes;
        EXPECT_TRUE(ReadWholeFile(spelling, 1000, &bytes));
    }
    // Wine's rename onto a short name makes a file of that name instead of replacing the
    // long one; the save by a short name is therefore not tried here.
    for (const std::wstring& spelling : {spellings[0], spellings[1]}) {
        SCOPED_TRACE(testing::PrintToString(spelling));
        EXPECT_TRUE(ReplaceFileContents(spelling, spelling.data(), 6));
        EXPECT_EQ(Bytes(onDisk), std::string(reinterpret_cast<const char*>(spelling.data()), 6));
    }
}

// A save cut short (its process killed) leaves its scratch file; the next save into that
// folder removes it, unless its process still runs.
TEST_F(ReplaceFileTest, ScratchFilesOfEndedProcessesAreRemovedByTheNextSave) {
    // Another process that runs: a copy of this one, held before it starts.
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::wstring commandLine = L"tests --gtest_list_tests";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    ASSERT_TRUE(CreateProcessW(self, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                               nullptr, nullptr, &startup, &info));
    const UniqueHandle process(info.hProcess);
    const UniqueHandle thread(info.hThread);
    struct Ender {
        HANDLE process;
        ~Ender() { TerminateProcess(process, 0); }
    } ender{info.hProcess};

    wchar_t name[48];
    // Process ids are multiples of 4 below 2^26 on Windows, small under Wine: none has this.
    wsprintfW(name, L"~qv%lx-%x.tmp", 0x7FFFFFFCul, 3u);
    const std::wstring ended = folder_.FilePath(name);
    wsprintfW(name, L"~qv%lx-%x.tmp", info.dwProcessId, 0x1234u);
    const std::wstring running = folder_.FilePath(name);
    ASSERT_TRUE(gui::WriteWide(ended, std::string(5000, 's')));
    ASSERT_TRUE(gui::WriteWide(running, "in use"));
    const std::wstring other = folder_.FilePath(L"~qvnot-a-scratch.tmp");
    ASSERT_TRUE(gui::WriteWide(other, "someone's"));

    ASSERT_TRUE(ReplaceFileContents(Target(), kNew.data(), kNew.size()));
    EXPECT_FALSE(FileExists(ended)) << "the ended process's scratch file stayed";
    EXPECT_TRUE(FileExists(running)) << "a running process's scratch file was removed";
    EXPECT_TRUE(FileExists(other)) << "a file of another name was removed";
}

TEST(LongPath, GivesTheExtendedFormOnlyToPathsThatNeedIt) {
    const std::wstring deep(300, L'x');
    const struct {
        std::wstring path;
        std::wstring expected;
    } kCases[] = {
        {L"C:\\short\\name.txt", L"C:\\short\\name.txt"},
        {L"C:\\" + deep, L"\\\\?\\C:\\" + deep},
        {L"C:/" + deep, L"\\\\?\\C:\\" + deep},
        {L"C:\\a\\..\\" + deep, L"\\\\?\\C:\\" + deep},
        {L"\\\\server\\share\\" + deep, L"\\\\?\\UNC\\server\\share\\" + deep},
        {L"\\\\?\\C:\\" + deep, L"\\\\?\\C:\\" + deep},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(LongPath(c.path), c.expected);
    }
}

}  // namespace
