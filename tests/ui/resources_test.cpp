// The program's resources as compiled into the executable (the test links the same
// resource script): languages, the main dialog's template header, the options dialog's
// whole template, the icon group and the manifest. The controls of the main dialog are
// checked on the running window elsewhere.
#include <windows.h>

#include <commctrl.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "res/resource.h"

namespace {

// Each template and icon lookup through ResourceBytes uses this language, so a resource that
// exists only in another language, or only as neutral, reads as missing.
const WORD kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);

// The bytes of a resource in one language; empty when there is none.
std::string ResourceBytes(LPCSTR type, int id, WORD language) {
    // A null module makes the lookup run against the executable that started the process, which is
    // this test program with the same resource script linked in.
    const HRSRC found = ::FindResourceExA(nullptr, type, MAKEINTRESOURCEA(id), language);
    // A missing resource gives an empty string; callers turn that into a failure with
    // ASSERT_FALSE(empty) or a minimum size.
    if (found == nullptr) {
        return std::string();
    }
    const HGLOBAL loaded = ::LoadResource(nullptr, found);
    const void* data = ::LockResource(loaded);
    // The bytes are copied into the string with the length SizeofResource reports, so callers
    // never hold the resource handle or pointer.
    return std::string(static_cast<const char*>(data), ::SizeofResource(nullptr, found));
}

// Reads a classic dialog template's header up to its font.
class TemplateReader {
public:
    // Only a reference to the bytes is kept, so the string must outlive the reader; in every test
    // here both are locals of the same scope.
    explicit TemplateReader(const std::string& bytes) : m_bytes(bytes) {}

    // A read past the end leaves the value at 0 and clears m_ok, so a truncated template shows up
    // as zeros plus a failed Ok() check.
    DWORD Dword() {
        DWORD value = 0;
        Take(&value, sizeof value);
        return value;
    }
    WORD Word() {
        WORD value = 0;
        Take(&value, sizeof value);
        return value;
    }
    // A zero-terminated UTF-16 string, or an ordinal shown as "#n".
    std::wstring NameOrOrdinal() {
        const WORD first = Word();
        // FFFF marks an ordinal whose number is the next WORD: FFFF 0080 reads as "#128", which
        // ClassName then maps to BUTTON.
        if (first == 0xFFFF) {
            return L"#" + std::to_wstring(Word());
        }
        std::wstring text;
        // Reading stops at the zero unit. A failed read also returns 0 and clears m_ok, so a
        // string without a terminator ends too. An empty string is one zero WORD, which is what
        // the "" checks expect.
        for (WORD unit = first; unit != 0 && m_ok; unit = Word()) {
            text += static_cast<wchar_t>(unit);
        }
        return text;
    }
    // Rounds up to the next multiple of four: offset 37 becomes 40, and 40 stays 40.
    void AlignToDword() { m_offset = (m_offset + 3) & ~size_t{3}; }
    bool Ok() const { return m_ok; }

private:
    // A read that would pass the end copies nothing and leaves the offset where it was; m_ok is
    // never set back to true, so one failed read is enough for Ok() to report it.
    void Take(void* out, size_t size) {
        if (m_offset + size > m_bytes.size()) {
            m_ok = false;
            return;
        }
        std::memcpy(out, m_bytes.data() + m_offset, size);
        m_offset += size;
    }

    const std::string& m_bytes;
    size_t m_offset = 0;
    bool m_ok = true;
};

// The header fields are read strictly in template order (style, extended style, item count, x, y,
// cx, cy, menu, class, caption). Each call advances the reader, so swapping two reads would shift
// every later check.
TEST(Resources, MainDialogIsAClassicJapaneseTemplate) {
    const std::string bytes = ResourceBytes(RT_DIALOG, IDD_MAINDLG, kJapanese);
    ASSERT_FALSE(bytes.empty()) << "no Japanese IDD_MAINDLG";
    TemplateReader header(bytes);
    // An extended template would begin with version 1 and the signature FFFF instead.
    const DWORD style = header.Dword();
    // DS_SETFONT is what puts the point size and typeface after the caption; without it the reads
    // from the point size on would land on other data.
    EXPECT_EQ(style, static_cast<DWORD>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | DS_SETFONT))
        << std::hex << style;
    EXPECT_EQ(header.Dword(), 0u) << "extended style";
    EXPECT_EQ(header.Word(), 12) << "control count";
    // The coordinates are signed 16-bit values, so they are read into short.
    const short x = header.Word(), y = header.Word(), cx = header.Word(), cy = header.Word();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(cx, 367);
    EXPECT_EQ(cy, 341);
    EXPECT_EQ(header.NameOrOrdinal(), L"") << "menu";
    EXPECT_EQ(header.NameOrOrdinal(), L"") << "class";
    EXPECT_EQ(header.NameOrOrdinal(), L"") << "caption";
    EXPECT_EQ(header.Word(), 9) << "point size";
    // The typeface is compared exactly as stored, full-width letters included.
    EXPECT_EQ(header.NameOrOrdinal(), L"ＭＳ ゴシック");
    EXPECT_TRUE(header.Ok());
}

// A predefined class may be stored by name or as its ordinal.
std::wstring ClassName(std::wstring stored) {
    // Only the four predefined classes the options dialog uses are mapped. A class stored by name,
    // such as msctls_updown32, is upper-cased instead, so the comparison ignores the case the
    // script used.
    const std::pair<const wchar_t*, const wchar_t*> ordinals[] = {
        {L"#128", L"BUTTON"}, {L"#129", L"EDIT"}, {L"#130", L"STATIC"}, {L"#133", L"COMBOBOX"}};
    for (const auto& [ordinal, name] : ordinals) {
        if (stored == ordinal) {
            return name;
        }
    }
    // Only ASCII a to z are changed; other characters pass through as they are.
    for (wchar_t& c : stored) {
        if (c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - L'a' + L'A');
        }
    }
    return stored;
}

struct TemplateControl {
    int id;
    const wchar_t* className;
    DWORD style;
    const wchar_t* text;
    short x, y, cx, cy;
};

// The options dialog's controls in template order. The buddy of the up-down control is
// the control before it, and the drop-down list is not sorted.
const TemplateControl kOptionControls[] = {
    {IDOK, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON | WS_TABSTOP, L"OK", 213, 59, 50,
     14},
    {IDCANCEL, L"BUTTON", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, L"キャンセル", 265,
     59, 50, 14},
    {-1, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, L"使用する文字:", 7, 10, 54, 8},
    {-1, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, L"改行する間隔:", 7, 31, 54, 8},
    {IDC_EDIT_CHARS, L"EDIT",
     WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, L"", 63, 7, 252,
     14},
    {IDC_EDIT_SPACE, L"EDIT",
     WS_CHILD | WS_VISIBLE | ES_LEFT | ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, L"", 63,
     27, 40, 14},
    {IDC_SPIN_SPACE, L"MSCTLS_UPDOWN32",
     WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, L"",
     91, 27, 12, 14},
    {-1, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, L"文字 (0で無改行)", 108, 31, 68,
     8},
    {-1, L"STATIC", WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP, L"改行コード:", 7, 48, 54, 8},
    {IDC_COMBO_NEWLINE, L"COMBOBOX", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, L"",
     63, 46, 48, 30},
};

TEST(Resources, OptionDialogIsAClassicJapaneseTemplateWithItsControlsInOrder) {
    const std::string bytes = ResourceBytes(RT_DIALOG, IDD_OPTION, kJapanese);
    ASSERT_FALSE(bytes.empty()) << "no Japanese IDD_OPTION";
    TemplateReader reader(bytes);
    const DWORD style = reader.Dword();
    EXPECT_EQ(style,
              static_cast<DWORD>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME |
                                 DS_SETFONT | DS_FIXEDSYS | DS_3DLOOK | DS_CENTER))
        << std::hex << style;
    EXPECT_EQ(reader.Dword(), 0u) << "extended style";
    const WORD count = reader.Word();
    // The loop walks this table one item at a time, so a different count would misread every item;
    // the test stops here instead.
    ASSERT_EQ(count, std::size(kOptionControls));
    const short x = reader.Word(), y = reader.Word(), cx = reader.Word(), cy = reader.Word();
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(cx, 322);
    EXPECT_EQ(cy, 83);
    EXPECT_EQ(reader.NameOrOrdinal(), L"") << "menu";
    EXPECT_EQ(reader.NameOrOrdinal(), L"") << "class";
    EXPECT_EQ(reader.NameOrOrdinal(), L"設定") << "caption";
    EXPECT_EQ(reader.Word(), 8) << "point size";
    EXPECT_EQ(reader.NameOrOrdinal(), L"Ms Shell Dlg");

    for (const TemplateControl& expected : kOptionControls) {
        SCOPED_TRACE("control id " + std::to_string(expected.id));
        // Each item template starts on a DWORD boundary, while the font name and each item's
        // creation-data word can end on any WORD offset.
        reader.AlignToDword();
        const DWORD controlStyle = reader.Dword();
        EXPECT_EQ(controlStyle, expected.style) << std::hex << controlStyle;
        EXPECT_EQ(reader.Dword(), 0u) << "extended style";
        // The order is x, y, cx, cy, each cast to short so that negative positions would compare
        // correctly.
        const short rect[4] = {static_cast<short>(reader.Word()), static_cast<short>(reader.Word()),
                               static_cast<short>(reader.Word()),
                               static_cast<short>(reader.Word())};
        EXPECT_EQ(rect[0], expected.x);
        EXPECT_EQ(rect[1], expected.y);
        EXPECT_EQ(rect[2], expected.cx);
        EXPECT_EQ(rect[3], expected.cy);
        EXPECT_EQ(reader.Word(), static_cast<WORD>(expected.id));
        EXPECT_EQ(ClassName(reader.NameOrOrdinal()), expected.className);
        EXPECT_EQ(reader.NameOrOrdinal(), expected.text);
        // A zero creation-data word means no extra bytes follow, so the next item begins right
        // after alignment; any other value would throw off the following items.
        const WORD extra = reader.Word();
        EXPECT_EQ(extra, 0) << "creation data";
        // Stopping at the first truncated item keeps the later iterations from reporting a cascade
        // of zeros.
        ASSERT_TRUE(reader.Ok());
    }
}

#pragma pack(push, 2)
// Packing at 2 makes the entry 14 bytes, the size of a group-directory entry; with default packing
// the DWORD would pad it to 16.
struct IconGroupEntry {
    BYTE width, height, colourCount, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST(Resources, IconGroupHoldsThree256ColourImages) {
    const std::string group = ResourceBytes(RT_GROUP_ICON, IDI_APP, kJapanese);
    ASSERT_GE(group.size(), 6u) << "no Japanese IDI_APP";
    // The three WORDs are reserved, type and count; type 1 marks an icon group.
    WORD header[3];
    std::memcpy(header, group.data(), sizeof header);
    EXPECT_EQ(header[1], 1) << "icon type";
    ASSERT_EQ(header[2], 3) << "image count";
    // 6 + 3 × 14 = 48 bytes, so no extra entries or trailing bytes are allowed.
    ASSERT_EQ(group.size(), 6 + 3 * sizeof(IconGroupEntry));

    // The entries are expected in this order: 48, then 32, then 16.
    const int sizes[] = {48, 32, 16};
    for (int i = 0; i < 3; ++i) {
        IconGroupEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
        EXPECT_EQ(entry.width, sizes[i]) << "image " << i;
        EXPECT_EQ(entry.height, sizes[i]) << "image " << i;
        EXPECT_EQ(entry.bitCount, 8) << "image " << i;

        // entry.id is the RT_ICON id of that image; the image itself is also looked up in
        // Japanese.
        const std::string image = ResourceBytes(RT_ICON, entry.id, kJapanese);
        // The image is read as a BITMAPINFOHEADER. biHeight is not compared, because in an icon
        // image it covers both the colour and mask bitmaps and is twice the width.
        ASSERT_GE(image.size(), sizeof(BITMAPINFOHEADER)) << "image " << i;
        BITMAPINFOHEADER info;
        std::memcpy(&info, image.data(), sizeof info);
        EXPECT_EQ(info.biWidth, sizes[i]) << "image " << i;
        EXPECT_EQ(info.biBitCount, 8) << "image " << i;
    }
}

TEST(Resources, IconLoadsAtBothSystemSizes) {
    for (const auto& metrics :
         {std::pair{SM_CXICON, SM_CYICON}, std::pair{SM_CXSMICON, SM_CYSMICON}}) {
        // The system picks the closest image in the group for each requested size.
        const HANDLE icon = ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_APP),
                                         IMAGE_ICON, ::GetSystemMetrics(metrics.first),
                                         ::GetSystemMetrics(metrics.second), LR_DEFAULTCOLOR);
        EXPECT_NE(icon, nullptr);
        ::DestroyIcon(static_cast<HICON>(icon));
    }
}

std::string Manifest() {
    // Type 24 is RT_MANIFEST, and id 1 is the manifest the loader reads for an executable; it is
    // stored language-neutral.
    return ResourceBytes(MAKEINTRESOURCEA(24), 1, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
}

// Without comments; runs of white space become one space, and none is kept between two
// elements.
std::string Collapsed(std::string xml) {
    // Comments are removed first, each search restarting from the start; an unclosed comment cuts
    // everything to the end.
    for (size_t begin; (begin = xml.find("<!--")) != std::string::npos;) {
        const size_t end = xml.find("-->", begin);
        xml.erase(begin, end == std::string::npos ? std::string::npos : end + 3 - begin);
    }
    std::string out;
    bool space = false;
    for (char c : xml) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        // A space is kept only between two characters that are not tag edges, so "<b x=\"1\"\n
        // y=\"2\"/>" becomes "<b x=\"1\" y=\"2\"/>", and "true\n</dpiAware>" loses its newline
        // entirely.
        if (space && !out.empty() && out.back() != '>' && c != '<') {
            out += ' ';
        }
        space = false;
        out += c;
    }
    return out;
}

// The text from the first `open` up to and including the next `close`, or empty.
std::string Element(const std::string& xml, const std::string& open, const std::string& close) {
    const size_t begin = xml.find(open);
    if (begin == std::string::npos) {
        return std::string();
    }
    const size_t end = xml.find(close, begin);
    // The close is searched from the open's position, so the first close after the first open ends
    // the element.
    return end == std::string::npos ? std::string() : xml.substr(begin, end + close.size() - begin);
}

TEST(Resources, ManifestAsksForCommonControls6AndNothingElseAsADependency) {
    const std::string manifest = Collapsed(Manifest());
    ASSERT_FALSE(manifest.empty());
    // The match is exact, so an extra attribute, a different version or a reordered attribute
    // fails.
    EXPECT_EQ(Element(manifest, "<dependency>", "</dependency>"),
              "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
              "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
              "processorArchitecture=\"x86\" publicKeyToken=\"6595b64144ccf1df\" "
              "language=\"*\"/></dependentAssembly></dependency>");
    // Looks for a second <dependency> after the first one closes; finding one fails the test.
    EXPECT_EQ(manifest.find("<dependency>", manifest.find("</dependency>")), std::string::npos);
}

TEST(Resources, ManifestDeclaresWindows7To11) {
    // The open tag must carry exactly this xmlns attribute, written as it looks after collapsing.
    const std::string compatibility = Element(
        Collapsed(Manifest()),
        "<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">", "</compatibility>");
    const char* const windows7To11[] = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    std::string expected;
    for (const char* id : windows7To11) {
        expected += std::string("<supportedOS Id=\"") + id + "\"/>";
    }
    // All four ids must appear next to each other in this order, directly inside <application>.
    EXPECT_NE(compatibility.find("<application>" + expected + "</application>"), std::string::npos)
        << compatibility;
}

TEST(Resources, ManifestDeclaresSystemDpiAwarenessAndExecutionAsInvoker) {
    const std::string manifest = Collapsed(Manifest());
    // Each piece must appear verbatim in the collapsed manifest; their order relative to each
    // other is not checked.
    for (const char* part : {
             "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true"
             "</dpiAware>",
             "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
             "system</dpiAwareness>",
             "<trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>"
             "<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"
             "</requestedPrivileges></security></trustInfo>",
         }) {
        EXPECT_NE(manifest.find(part), std::string::npos) << part;
    }
}

// This test program carries the same manifest, so the loader has acted on it. (Wine makes
// every process DPI aware, per monitor, manifest or not; Windows only those that ask.)
TEST(Resources, ManifestMakesTheProcessDpiAware) {
    EXPECT_TRUE(::IsProcessDPIAware());
}

}  // namespace
