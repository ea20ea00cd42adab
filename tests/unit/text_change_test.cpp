#include "core/text_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/support/hex.h"

namespace {

// How many bytes FindTextChange asked about, through the test below.
size_t g_leadTests = 0;

bool CountedLeadByteTest(unsigned char byte) {
    ++g_leadTests;
    return IsLeadByte932(byte);
}

// Code page 932 read the plain way, from the start: the offsets where characters start.
std::set<size_t> CharacterStarts(const std::string& text) {
    std::set<size_t> starts;
    size_t pos = 0;
    while (pos < text.size()) {
        starts.insert(pos);
        pos +=
            IsLeadByte932(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
    }
    starts.insert(text.size());
    return starts;
}

// The largest common beginning and end cut where both texts start a character, found
// by trying every cut.
TextChange SlowTextChange(const std::string& a, const std::string& b) {
    const std::set<size_t> startsA = CharacterStarts(a), startsB = CharacterStarts(b);
    const size_t limit = std::min(a.size(), b.size());
    size_t start = 0;
    for (size_t n = 0; n <= limit && a.compare(0, n, b, 0, n) == 0; ++n) {
        if (startsA.count(n) != 0 && startsB.count(n) != 0) {
            start = n;
        }
    }
    size_t suffix = 0;
    for (size_t n = 0; n <= limit - start && a.compare(a.size() - n, n, b, b.size() - n, n) == 0;
         ++n) {
        if (startsA.count(a.size() - n) != 0 && startsB.count(b.size() - n) != 0) {
            suffix = n;
        }
    }
    return {start, a.size() - suffix, b.size() - suffix};
}

std::string Describe(const TextChange& c) {
    return "{" + std::to_string(c.start) + ", " + std::to_string(c.oldEnd) + ", " +
           std::to_string(c.newEnd) + "}";
}

TEST(IsLeadByte932, CoversTheTwoLeadRanges) {
    for (int b = 0; b < 256; ++b) {
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(IsLeadByte932(static_cast<unsigned char>(b)), lead) << b;
    }
}

TEST(FindTextChange, KeepsTheCommonBeginningAndEndCutBetweenCharacters) {
    const struct {
        std::string a, b;
        TextChange expected;
    } cases[] = {
        {"", "", {0, 0, 0}},
        {"abc", "abc", {3, 3, 3}},
        {"abc", "abcd", {3, 3, 4}},
        {"abcd", "abc", {3, 4, 3}},
        {"abc", "xabc", {0, 0, 1}},
        {"aXc", "aYc", {1, 2, 2}},
        {"aaaa", "aaaaa", {4, 4, 5}},     // the end is not counted twice
        {"ab\x81", "ab\x81", {3, 3, 3}},  // the same texts end alike, a lone lead byte too
        {"", "abc", {0, 0, 3}},
        // 日本 -> 日本語, and 日本 -> 日付: the trail bytes of 本 and 付 differ
        {"\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B\x8C\xEA", {4, 4, 6}},
        {"\x93\xFA\x96\x7B", "\x93\xFA\x95\x74", {2, 4, 4}},
        // Same lead byte, different trail: the cut goes before the lead.
        {"a\x82\xA0z", "a\x82\xA1z", {1, 3, 3}},
        // A stray lead byte at the end takes the byte typed after it.
        {"ab\x81", "ab\x81x", {2, 3, 4}},
        {"ab\x81x", "ab\x81", {2, 4, 3}},
        // A run of lead-valued bytes pairs from its start: 8181 then 81 with X or Y.
        {"\x81\x81\x81X", "\x81\x81\x81Y", {2, 4, 4}},
        {"\x81\x81X", "\x81\x81Y", {2, 3, 3}},
        // The common end "\x81\x40" pairs differently after x and after a lead byte.
        {"x\x81\x40", "\x81\x81\x40", {0, 3, 3}},
        {"x\x81\x40zz", "\x81\x81\x40zz", {0, 3, 3}},
        // Hex dump character column: a high byte next to '.' stays one pair.
        {"41 \x81.\r\n", "42 \x81.\r\n", {1, 2, 2}},
    };
    for (const auto& c : cases) {
        const TextChange change = FindTextChange(c.a, c.b);
        EXPECT_EQ(change, c.expected)
            << Hex(c.a) << " -> " << Hex(c.b) << ": got " << Describe(change);
        EXPECT_EQ(change, SlowTextChange(c.a, c.b)) << Hex(c.a) << " -> " << Hex(c.b);
    }
}

// Random edits of texts made of ASCII, lead bytes and bytes that can be either a trail
// or a character of their own; the result must match trying every cut.
TEST(FindTextChange, MatchesTryingEveryCutOnRandomEdits) {
    const std::string pieces[] = {"a", "\x81", "\x40", "\x82\xA0", "\xE0", "\r\n", "."};
    std::mt19937 random(20240611);
    const auto text = [&](size_t length) {
        std::string s;
        while (s.size() < length) {
            s += pieces[random() % std::size(pieces)];
        }
        return s;
    };
    for (int round = 0; round < 4000; ++round) {
        const std::string a = text(random() % 24);
        std::string b = a;
        const size_t pos = random() % (b.size() + 1);
        switch (random() % 3) {
            case 0:
                b.insert(pos, text(1 + random() % 3));
                break;
            case 1:
                b.erase(pos, random() % 4);
                break;
            default:
                b.replace(pos, random() % 3, text(random() % 3));
        }
        const TextChange change = FindTextChange(a, b);
        ASSERT_EQ(change, SlowTextChange(a, b))
            << Hex(a) << " -> " << Hex(b) << ": got " << Describe(change);
    }
}

TEST(CountCharacters932, CountsAPairOnceAndALeadByteAtTheEndAlone) {
    const struct {
        std::string text;
        size_t from, to, expected;
    } cases[] = {
        {"", 0, 0, 0},
        {"abc", 0, 3, 3},
        {"\x93\xFA\x96\x7B\x8C\xEA", 0, 6, 3},
        {"\x93\xFA\x96\x7B\x8C\xEA", 2, 6, 2},
        {"a\x81", 0, 2, 2},
        {"\x81\x81\x81", 0, 3, 2},
        {"\x81\x81\x81", 0, 2, 1},
        {"a\x81.b", 0, 4, 3},  // the dump's '.' after a high byte is its trail
        {"abc", 1, 99, 2},     // never past the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CountCharacters932(c.text, c.from, c.to), c.expected)
            << Hex(c.text) << " [" << c.from << ", " << c.to << ")";
    }
}

TEST(ReplacementPays, WhenAQuarterOfTheLargerTextIsKept) {
    const struct {
        TextChange change;
        size_t oldSize, newSize;
        bool pays;
    } cases[] = {
        {{1000, 1000, 1001}, 1000, 1001, true},  // typed at the end
        {{0, 1000, 1001}, 1000, 1001, false},    // everything after the start changed
        {{0, 1, 1}, 1, 1, false},
        {{0, 0, 2}, 0, 2, false},  // nothing to keep
        {{250, 1000, 1000}, 1000, 1000, true},
        {{249, 1000, 1000}, 1000, 1000, false},
        {{0, 750, 750}, 1000, 1000, true},  // kept at the end
        {{10, 4000, 10}, 4000, 10, false},  // nearly all of it deleted
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplacementPays(c.change, c.oldSize, c.newSize), c.pays)
            << Describe(c.change) << " " << c.oldSize << " -> " << c.newSize;
    }
}

// A long run of lead-valued bytes in both texts, as decoding "A", a run of 0x81 and "B"
// gives; typing at the start makes the first byte a lead byte too, so the pairing in the
// run differs between the texts all the way to its end. Placing the cut must look at each
// byte a bounded number of times, not walk the run back again at every step.
TEST(FindTextChange, LooksAtEachByteOfALongLeadRunABoundedNumberOfTimes) {
    const std::string run(size_t{1} << 20, '\x81');
    const size_t n = run.size();
    const struct {
        const char* name;
        std::string a, b;
        TextChange expected;
    } cases[] = {
        // An even run: the last lead byte of the new one pairs with the "B".
        {"the first byte becomes a lead byte",
         "A" + run + "B",
         "\x81" + run + "B",
         {0, n + 2, n + 2}},
        {"the first byte stops being one", "\x81" + run + "B", "A" + run + "B", {0, n + 2, n + 2}},
        {"an odd run keeps its end",
         "A" + run +
             "\x81"
             "BC",
         "\x81" + run +
             "\x81"
             "BC",
         {0, n + 3, n + 3}},
        {"a byte inserted before the run", "A" + run + "B", "AC" + run + "B", {1, 1, 2}},
        {"the run ends the texts", "A" + run, "\x81" + run, {0, n + 1, n + 1}},
    };
    for (const auto& c : cases) {
        g_leadTests = 0;
        const TextChange change = FindTextChange(c.a, c.b, CountedLeadByteTest);
        EXPECT_EQ(change, c.expected) << c.name << ": got " << Describe(change);
        EXPECT_LE(g_leadTests, 2 * (c.a.size() + c.b.size())) << c.name;
    }
}

TEST(WithLoneLeadByteShown, ReplacesOnlyALeadByteThatEndsTheTextAlone) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"", ""},
        {"ABC", "ABC"},
        {"ABC\x82", "ABC\x81\x45"},
        {"\xFC", "\x81\x45"},
        {"\x81\x81", "\x81\x81"},              // one character
        {"\x81\x81\x81", "\x81\x81\x81\x45"},  // a pair, then a lone lead byte
        {"\x93\xFA", "\x93\xFA"},              // 日
        {"a\xB1", "a\xB1"},                    // a half-width katakana stands alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(WithLoneLeadByteShown(c.text)), Hex(c.shown)) << Hex(c.text);
    }
}

// An edit read back from the one line that holds it; the old text is what the box held.
TEST(ApplyEditedLine, SplicesTheLineIntoTheOldTextOrRefusesWithTheTextUnchanged) {
    const struct {
        const char* name;
        std::string old;
        EditedLine edit;
        bool applies;
        std::string expected;
    } cases[] = {
        {"typed at the end", "ABCD\r\nEF", {8, 9, 9, 6, u"EFQ"}, true, "ABCD\r\nEFQ"},
        {"typed at the start", "ABCD\r\nEF", {0, 1, 9, 0, u"QABCD"}, true, "QABCD\r\nEF"},
        {"a selection typed over", "ABCDEF", {1, 2, 4, 0, u"AxEF"}, true, "AxEF"},
        // Backspace after a line break: the edit may start up to three characters early.
        {"a line break deleted", "AB\r\nCD", {1, 2, 4, 0, u"ABCD"}, true, "ABCD"},
        {"deleted at the end", "AB\r\nCD", {5, 5, 5, 4, u"C"}, true, "AB\r\nC"},
        {"an empty line", "AB\r\n", {4, 4, 4, 4, u""}, true, "AB\r\n"},
        {"the new characters run past the line", "AB\r\nCD", {2, 5, 7, 0, u"AB"}, false, ""},
        {"the start lies before the line", "AB\r\nCD", {1, 5, 7, 4, u"CD"}, false, ""},
        {"the line before the edit differs", "ABCD", {2, 3, 5, 0, u"AXQCD"}, false, ""},
        {"the line after the edit differs", "ABCD", {2, 3, 5, 0, u"ABQCX"}, false, ""},
        {"a character that is not ASCII", "ABCD", {2, 3, 5, 0, u"AB\u65E5CD"}, false, ""},
        {"more kept than the old text had", "AB", {0, 0, 5, 0, u"ABCDE"}, false, ""},
        {"the line beyond the box's length", "AB", {0, 1, 2, 0, u"QAB"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string text = c.old;
        EXPECT_EQ(c.applies, ApplyEditedLine(text, c.edit)) << c.name;
        EXPECT_EQ(c.applies ? c.expected : c.old, text) << c.name;
    }
}

// Edits of every kind on texts of CR LF lines, read back as the box gives them: the line
// that holds the earliest start the edit may have. Where that line also holds the caret
// the splice gives the new text; otherwise it is refused and the text kept.
TEST(ApplyEditedLine, GivesTheNewTextForRandomEditsWithinALine) {
    constexpr uint32_t kSeed = 1213;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 random(kSeed);
    const char* pieces[] = {"QUJD", "a", "\r\n", "xyz 0", "="};
    const auto randomText = [&](size_t pieceCount) {
        std::string text;
        for (size_t i = 0; i < pieceCount; ++i) {
            text += pieces[random() % std::size(pieces)];
        }
        return text;
    };
    int applied = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string old = randomText(random() % 12);
        const size_t start = random() % (old.size() + 1);
        const size_t end = start + random() % (old.size() - start + 1) % 4;
        const std::string added = random() % 3 == 0 ? "" : randomText(random() % 2 + 1);
        const std::string edited = old.substr(0, start) + added + old.substr(end);
        const size_t caret = start + added.size();
        const size_t earliest = start - std::min<size_t>(start, random() % 4);

        const size_t lineStart = [&] {
            const size_t lastBreak = edited.rfind("\r\n", earliest >= 2 ? earliest - 2 : 0);
            return lastBreak == std::string::npos || lastBreak + 2 > earliest ? 0 : lastBreak + 2;
        }();
        const size_t lineEnd = std::min(edited.find("\r\n", lineStart), edited.size());
        const std::u16string line(edited.begin() + lineStart, edited.begin() + lineEnd);
        const EditedLine edit{earliest, caret, edited.size(), lineStart, line};

        std::string text = old;
        const bool fits = caret <= lineEnd;
        ASSERT_EQ(fits, ApplyEditedLine(text, edit))
            << "round " << round << ": " << Hex(old) << " -> " << Hex(edited);
        ASSERT_EQ(fits ? edited : old, text) << "round " << round;
        applied += fits;
    }
    EXPECT_GT(applied, 1000);
}

}  // namespace
