// Files replaced whole or not at all, named by wide paths of any length.
#include "toolkit/file_io.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/gui/wide_files.h"
#include "tests/support/win_handle.h"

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
