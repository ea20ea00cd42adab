/*
 * Checks how large texts are cut down for display: PreviewCut picks how many bytes of a code page
 * 932 text fit a byte bound, PreviewText shows those bytes followed by the note PreviewNote
 * writes, HexDumpPreview does the same with whole dump lines, and TextView and DumpView give the
 * whole data up to the bound and a preview beyond it. The note begins with CR LF; where the cut
 * already ends a line only the rest of the note follows, and where it cuts a line the note's own
 * CR LF ends that line.
 */
#include "core/preview.h"

#include <gtest/gtest.h>

#include <string>

#include "core/hexdump.h"
#include "core/text_change.h"

namespace {

TEST(PreviewCut, ATextThatFitsIsWhole) {
    // An empty text with bound 0, and a text exactly as long as its bound, both come back whole.
    EXPECT_EQ(PreviewCut("", 0), 0u);
    EXPECT_EQ(PreviewCut("abc\r\ndef", 8), 8u);
}

// After the last line break within the bound; without one, at the last character boundary
// (a double-byte character is never split, and a trail byte with a lead byte's value is
// not taken for one).
TEST(PreviewCut, CutsAfterTheLastLineBreakOrBetweenCharacters) {
    const struct {
        const char* name;
        std::string text;
        size_t bound;
        size_t cut;
    } cases[] = {
        {"after the last CR LF", "ab\r\ncd\r\nefgh", 9, 8},
        {"a CR LF that ends at the bound", "ab\r\ncdef", 4, 4},
        {"a CR LF cut in two does not count", "ab\r\ncd\r\nef", 7, 4},
        {"no line break: at the bound", "abcdefgh", 5, 5},
        {"no line break: before a split character",
         "abc\x93\xfa"
         "d",
         4, 3},
        {"a character that ends at the bound",
         "abc\x93\xfa"
         "d",
         5, 5},
        {"trail bytes of lead value", "\x81\x81\x81\x81\x81\x81", 3, 2},
        {"a lone LF is not a line break", "ab\ncdef", 5, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PreviewCut(c.text, c.bound), c.cut) << c.name;
    }
}

TEST(PreviewText, ATextWithinTheBoundIsShownAsItIs) {
    const std::string text = "line\r\nline\r\n\x82";  // a lone lead byte too: as today
    // A bound equal to the size shows the text unchanged, trailing lone byte included.
    EXPECT_EQ(PreviewText(text, PreviewKind::kOutput, text.size()), text);
}

TEST(PreviewText, ALongerTextShowsItsBeginningAndANoteWithBothCounts) {
    std::string text;
    // 1000 lines of 78 bytes is 78,000; twelve lines take 936 bytes, and a thirteenth would reach
    // 1,014, past the bound of 1000.
    for (int i = 0; i < 1000; ++i) {
        text += std::string(76, 'Q') + "\r\n";  // 78 bytes a line
    }
    const std::string shown = PreviewText(text, PreviewKind::kOutput, 1000);
    ASSERT_EQ(shown.compare(0, 936, text, 0, 936), 0) << "twelve whole lines first";
    // The kept text ends with CR LF, so the note follows without its own leading CR LF.
    EXPECT_EQ(shown.substr(936), PreviewNote(PreviewKind::kOutput, 936, 78000).substr(2))
        << "the note on the line after them";
    // 936 is below a thousand and has no comma, while the total is written grouped.
    EXPECT_NE(shown.find("936"), std::string::npos);
    EXPECT_NE(shown.find("78,000"), std::string::npos);
    EXPECT_LT(shown.size(), 1000u + 400u);
}

TEST(PreviewText, ACutLineIsEndedBeforeTheNote) {
    // With no line break, the cut is at the bound, 1000 bytes into the line, and the whole note
    // follows, its CR LF ending the cut line.
    const std::string text(5000, 'Q');
    const std::string shown = PreviewText(text, PreviewKind::kOutput, 1000);
    EXPECT_EQ(shown, std::string(1000, 'Q') + PreviewNote(PreviewKind::kOutput, 1000, 5000));
    EXPECT_EQ(shown.compare(1000, 2, "\r\n"), 0);
}

TEST(PreviewNote, EachKindNamesWhatTheWholeIsAndWhatTakesIt) {
    // Both counts appear grouped in the note for an input file.
    const std::string input = PreviewNote(PreviewKind::kInputFile, 65520, 52428800);
    EXPECT_NE(input.find("65,520"), std::string::npos);
    EXPECT_NE(input.find("52,428,800"), std::string::npos);
    EXPECT_NE(input.find("編集できません"), std::string::npos) << "read-only, said in the box";
    for (const PreviewKind kind : {PreviewKind::kOutput, PreviewKind::kHexDump}) {
        const std::string note = PreviewNote(kind, 1, 2);
        EXPECT_NE(note.find("「保存する」と「出力をコピーする」は全体を使います"),
                  std::string::npos);
    }
    EXPECT_NE(PreviewNote(PreviewKind::kOutput, 1, 2).find("文字"), std::string::npos);
    EXPECT_NE(PreviewNote(PreviewKind::kHexDump, 1, 2).find("バイト"), std::string::npos);
    // Every kind's note opens a line of its own, holds no zero byte and does not end in a lone
    // lead byte.
    for (const PreviewKind kind :
         {PreviewKind::kInputFile, PreviewKind::kOutput, PreviewKind::kHexDump}) {
        const std::string note = PreviewNote(kind, 1, 2);
        EXPECT_EQ(note.compare(0, 2, "\r\n"), 0) << "starts a line of its own";
        EXPECT_EQ(note.find('\0'), std::string::npos);
        EXPECT_FALSE(EndsInLoneLeadByte932(note));
    }
}

TEST(HexDumpPreview, ShowsWholeLinesOfTheDumpThenTheNote) {
    std::string bytes(10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // i * 7 is truncated to a char, which gives a spread of byte values, zeros included.
        bytes[i] = static_cast<char>(i * 7);
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    const std::string whole = HexDump(data, length);
    const std::string shown = HexDumpPreview(data, length, PreviewKind::kHexDump, 1000);
    // A bound of 1000 holds 14 dump lines of 70 bytes, 980 in all, and those lines cover 14 * 16 =
    // 224 bytes of data.
    EXPECT_EQ(HexDumpPreviewBytes(1000), 14u * 16u);
    ASSERT_EQ(shown.compare(0, 14 * 70, whole, 0, 14 * 70), 0)
        << "14 lines as the whole dump has them";
    EXPECT_EQ(shown.substr(14 * 70), PreviewNote(PreviewKind::kHexDump, 224, 10000).substr(2));
}

// A box is given its data whole up to the bound, as ever: text up to its first zero byte,
// a dump whole; beyond it a preview, and the view says so.
TEST(BoxView, WholeUpToTheBoundAndAPreviewBeyond) {
    // TextView counts only the text up to the first zero: "abc" is 3 bytes, which fits a bound of
    // 3 but not one of 2.
    const std::string withZero = std::string("abc") + '\0' + "def";
    const auto* data = reinterpret_cast<const unsigned char*>(withZero.data());
    const BoxView text = TextView(data, 7, PreviewKind::kOutput, 3);
    EXPECT_EQ(text.text, "abc") << "up to the first zero, which fits";
    EXPECT_FALSE(text.preview);
    EXPECT_TRUE(TextView(data, 7, PreviewKind::kOutput, 2).preview);
    EXPECT_EQ(TextView(nullptr, 0, PreviewKind::kOutput).text, "");

    // Seven bytes dump to one line and the final space, 71 bytes; a bound of 70 holds no whole
    // line, so the preview is zero bytes of data followed by the note, without its leading CR LF.
    const BoxView dump = DumpView(data, 7, PreviewKind::kHexDump, 71);
    EXPECT_EQ(dump.text, HexDump(data, 7));
    EXPECT_FALSE(dump.preview);
    const BoxView cut = DumpView(data, 7, PreviewKind::kHexDump, 70);
    EXPECT_TRUE(cut.preview) << "a dump of 71 characters does not fit in 70";
    EXPECT_EQ(cut.text, PreviewNote(PreviewKind::kHexDump, 0, 7).substr(2));
}

}  // namespace
