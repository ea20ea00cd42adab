#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What differs between the text a box holds and the text it is to hold: the old bytes
// [start, oldEnd) give way to the new bytes [start, newEnd); the bytes before `start` and
// after the two ends are the same in both texts.
struct TextChange {
    size_t start = 0;
    size_t oldEnd = 0;
    size_t newEnd = 0;

    bool operator==(const TextChange& other) const {
        return start == other.start && oldEnd == other.oldEnd && newEnd == other.newEnd;
    }
};

// The first byte of a double-byte character of code page 932.
bool IsLeadByte932(unsigned char byte);

// Whether a byte is the first byte of a double-byte character.
using LeadByteTest = bool (*)(unsigned char byte);

// The longest common beginning and end of two texts of code page 932. Both cuts fall
// between characters of both texts, never between a lead byte and the byte it takes
// with it, so each part converts to the same characters alone as within its text. To
// place the cuts it asks `isLead` about at most twice the two texts' length in bytes,
// however long their runs of lead-valued bytes.
TextChange FindTextChange(std::string_view oldText, std::string_view newText,
                          LeadByteTest isLead = IsLeadByte932);

// A lead byte that starts the last character of the text: there is no byte to pair with.
bool EndsInLoneLeadByte932(std::string_view text);

// The text with a lone lead byte at its end replaced by "・" (81 45): what a window is
// to be given instead. Given a lead byte as its last byte, the platform's conversion
// takes the terminating zero as the trail byte and reads on past the text, and "・" is
// the character it gives a lead byte without its trail.
std::string WithLoneLeadByteShown(std::string_view text);
// The text a window is to be given: `text` itself, or its copy with the lone lead byte
// shown, made in `storage` only when it is needed.
std::string_view TextToShow932(std::string_view text, std::string& storage);

// Characters of code page 932 in text[from, to), read from `from` on, which starts a
// character: a lead byte and the byte after it count as one; a lead byte at `to` counts
// alone.
size_t CountCharacters932(std::string_view text, size_t from, size_t to);

// Whether replacing the change costs less than setting the whole new text: the part
// both texts keep must be a fair share of the larger one, or the few extra steps of a
// replacement are not won back.
bool ReplacementPays(const TextChange& change, size_t oldSize, size_t newSize);

// One line of an edit box as read after an edit that changed the text only from `start` to
// the caret: before `start` and from the caret on, the text is the one read before.
struct EditedLine {
    size_t start = 0;          // no character before it changed
    size_t caret = 0;          // where the edit's new characters end
    size_t length = 0;         // the box's length after the edit
    size_t lineStart = 0;      // where the line that holds start and caret starts
    std::u16string_view line;  // that line's characters, without its line break
};

// Makes `text`, the box's ASCII text before the edit, the text after it. True when the
// line holds start and caret, agrees with `text` on both sides of the edit and brings
// only ASCII characters; otherwise false, with `text` unchanged.
bool ApplyEditedLine(std::string& text, const EditedLine& edit);
