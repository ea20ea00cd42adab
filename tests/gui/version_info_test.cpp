// The version resource of the built program, read back through the version API as
// Explorer reads it: fixed numbers, the translation, and the Japanese string table.
#include "tests/gui/quorvel_driver.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each test gets the whole version block read once in SetUp, and Query and String look values up
// inside that copy, so block_ must outlive every pointer they hand out.
class VersionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string exe = gui::QuorvelExePath();
        const std::wstring path(exe.begin(), exe.end());  // an ASCII build path
        DWORD ignored = 0;
        // A size of zero means the file has no version resource or could not be read; the second
        // argument is only filled in by the call and is not used.
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << "no version resource in " << exe;
        block_.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block_.data()));
    }

    // The value at a sub-block path, or nothing.
    bool Query(const wchar_t* subBlock, void** value, UINT* length) {
        // The pointer returned points into block_, not into a copy.
        return VerQueryValueW(block_.data(), subBlock, value, length) != FALSE;
    }

    std::wstring String(const std::wstring& name) {
        void* value = nullptr;
        UINT length = 0;
        // The key is language 0x0411 followed by code page 0x03A4, which is 932, the same pair the
        // Translation test expects.
        const std::wstring path = L"\\StringFileInfo\\041103A4\\" + name;
        if (!Query(path.c_str(), &value, &length) || value == nullptr) {
            // Returning a visible marker instead of a null pointer lets EXPECT_EQ report a missing
            // entry as an ordinary mismatch.
            return L"<missing>";
        }
        return static_cast<const wchar_t*>(value);
    }

    std::vector<BYTE> block_;
};

TEST_F(VersionInfoTest, FixedPartCarriesVersion1_10OfAWindowsApplication) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(Query(L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAKELONG puts 1 in the high word and 10 in the low word, giving 0x0001000A for version 1.10.
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(10, 1)))
        << std::hex << fixed->dwFileVersionMS;
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, static_cast<DWORD>(MAKELONG(10, 1)));
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    // Only flags the mask marks as valid are counted.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched";
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(VersionInfoTest, OneTranslationJapaneseInCodePage932) {
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(Query(L"\\VarFileInfo\\Translation", &value, &length));
    // Four bytes are one WORD language and one WORD code page.
    ASSERT_EQ(length, 4u) << "one language and code page pair";
    const WORD* pair = static_cast<const WORD*>(value);
    EXPECT_EQ(pair[0], MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    EXPECT_EQ(pair[1], 932);
}

TEST_F(VersionInfoTest, StringTableNamesTheProductInJapanese) {
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } expected[] = {
        {L"ProductName", L"Quorvel"},
        {L"ProductVersion", L"1.10"},
        {L"FileVersion", L"1.10"},
        {L"OriginalFilename", L"quorvel.exe"},
        {L"InternalName", L"quorvel"},
        {L"CompanyName", L"Quorvel developers"},
        {L"FileDescription", L"Quorvel Base64 エンコード・デコード ツール"},
        {L"LegalCopyright", L"Copyright (c) 2026 Quorvel developers. MIT ライセンス"},
    };
    for (const auto& entry : expected) {
        // The failure message narrows each wide character to one byte, which reads correctly for
        // these ASCII key names.
        EXPECT_EQ(String(entry.name), entry.value)
            << "entry " << std::string(entry.name, entry.name + wcslen(entry.name));
    }
}

// The title is made from the same version as the resource.
TEST_F(VersionInfoTest, WindowTitleCarriesTheResourceVersion) {
    // The program is started with no arguments, so the title carries no file name and must equal
    // the resource's ProductVersion exactly.
    gui::QuorvelProcess app;
    ASSERT_TRUE(app.Started());
    ASSERT_TRUE(app.WaitUntilReady());
    EXPECT_EQ(gui::GetTextW(app.Dialog()), L"Quorvel v" + String(L"ProductVersion"));
}

}  // namespace
