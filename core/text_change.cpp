#include "core/text_change.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool IsLeadByte932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// A byte that is no lead byte always ends a character (alone or as a trail byte), so a
// character starts after it and the lead-valued bytes that follow pair up from there.
// The run is in practice a few bytes long.
size_t LeadRunBefore(std::string_view text, size_t pos) {
    size_t run = 0;
    while (run < pos && IsLeadByte932(static_cast<unsigned char>(text[pos - 1 - run]))) {
        ++run;
    }
    return run;
}

bool StartsCharacter(std::string_view text, size_t pos) {
    return pos >= text.size() || LeadRunBefore(text, pos) % 2 == 0;
}

// Eight bytes a step while they match: this runs over the whole output on every keystroke.
bool SameWord(const char* a, const char* b) {
    uint64_t x;
    uint64_t y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

size_t CommonPrefix(std::string_view a, std::string_view b) {
    const size_t limit = std::min(a.size(), b.size());
    size_t common = 0;
    while (limit - common >= 8 && SameWord(a.data() + common, b.data() + common)) {
        common += 8;
    }
    return std::mismatch(a.begin() + common, a.begin() + limit, b.begin() + common).first -
           a.begin();
}

size_t CommonSuffix(std::string_view a, std::string_view b, size_t limit) {
    size_t common = 0;
    while (limit - common >= 8 &&
           SameWord(a.data() + a.size() - common - 8, b.data() + b.size() - common - 8)) {
        common += 8;
    }
    return std::mismatch(a.rbegin() + common, a.rbegin() + limit, b.rbegin() + common).first -
           a.rbegin();
}

}  // namespace

TextChange FindTextChange(std::string_view oldText, std::string_view newText) {
    // Up to the first difference both texts pair their bytes alike; only a lead byte
    // just before it may take different bytes with it, so the cut steps back over it.
    // The end of one text only is no cut: a lead byte there pairs in the longer text.
    size_t start = CommonPrefix(oldText, newText);
    if (start < oldText.size() || start < newText.size()) {
        start -= LeadRunBefore(newText, start) % 2;
    }

    // The bytes before the common end differ, so they may pair differently into it: the
    // cut moves right until it starts a character in both texts.
    const size_t room = std::min(oldText.size(), newText.size()) - start;
    size_t suffix = CommonSuffix(oldText, newText, room);
    while (suffix > 0 && !(StartsCharacter(oldText, oldText.size() - suffix) &&
                           StartsCharacter(newText, newText.size() - suffix))) {
        --suffix;
    }
    return {start, oldText.size() - suffix, newText.size() - suffix};
}

bool EndsInLoneLeadByte932(std::string_view text) {
    return LeadRunBefore(text, text.size()) % 2 == 1;
}

size_t CountCharacters932(std::string_view text, size_t from, size_t to) {
    to = std::min(to, text.size());
    size_t count = 0;
    for (size_t pos = from; pos < to; ++count) {
        pos += IsLeadByte932(static_cast<unsigned char>(text[pos])) && pos + 1 < to ? 2 : 1;
    }
    return count;
}

bool ReplacementPays(const TextChange& change, size_t oldSize, size_t newSize) {
    const size_t kept = change.start + (newSize - change.newEnd);
    return kept > 0 && kept >= std::max(oldSize, newSize) / 4;
}

namespace {

bool SameAscii(std::u16string_view wide, std::string_view text) {
    return wide.size() == text.size() &&
           std::equal(wide.begin(), wide.end(), text.begin(),
                      [](char16_t w, char c) { return w == static_cast<unsigned char>(c); });
}

}  // namespace

bool ApplyEditedLine(std::string& text, const EditedLine& edit) {
    const size_t lineEnd = edit.lineStart + edit.line.size();
    if (edit.lineStart > edit.start || edit.start > edit.caret || edit.caret > lineEnd ||
        lineEnd > edit.length) {
        return false;
    }
    // The text from the caret on was the end of the old text.
    const size_t kept = edit.length - edit.caret;
    if (kept > text.size() || text.size() - kept < edit.start) {
        return false;
    }
    const size_t oldEnd = text.size() - kept;
    const std::u16string_view before = edit.line.substr(0, edit.start - edit.lineStart);
    const std::u16string_view added =
        edit.line.substr(edit.start - edit.lineStart, edit.caret - edit.start);
    const std::u16string_view after = edit.line.substr(edit.caret - edit.lineStart);
    if (!SameAscii(before, std::string_view(text).substr(edit.lineStart, before.size())) ||
        !SameAscii(after, std::string_view(text).substr(oldEnd, after.size())) ||
        std::any_of(added.begin(), added.end(), [](char16_t c) { return c >= 0x80; })) {
        return false;
    }
    text.replace(edit.start, oldEnd - edit.start, added.size(), '\0');
    std::transform(added.begin(), added.end(), text.begin() + edit.start,
                   [](char16_t c) { return static_cast<char>(c); });
    return true;
}
