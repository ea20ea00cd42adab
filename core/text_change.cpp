#include "core/text_change.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

bool IsLeadByte932(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

namespace {

// Tells lead bytes apart with the lead-byte test given.
class LeadTest {
public:
    explicit LeadTest(LeadByteTest isLead = IsLeadByte932) : m_isLead(isLead) {}
    bool operator()(char byte) const { return m_isLead(static_cast<unsigned char>(byte)); }

private:
    LeadByteTest m_isLead;
};

// A byte that is no lead byte always ends a character (alone or as a trail byte), so a
// character starts after it and the lead-valued bytes that follow pair up from there.
size_t LeadRunBefore(std::string_view text, size_t pos, LeadTest& isLead) {
    size_t run = 0;
    while (run < pos && isLead(text[pos - 1 - run])) {
        ++run;
    }
    return run;
}

// The run of lead-valued bytes before a position that moves right one byte at a time:
// found once, then kept up to date with each byte passed, so that a long run (a
// megabyte of one lead value, say) is walked once and not again at every step.
class LeadRunCursor {
public:
    LeadRunCursor(std::string_view text, size_t pos, LeadTest& isLead)
        : m_text(text),
          m_pos(pos),
          m_run(pos < text.size() ? LeadRunBefore(text, pos, isLead) : 0),
          m_isLead(isLead) {}

    // True at the end of the text, where nothing is left to pair with.
    bool StartsCharacter() const { return m_pos >= m_text.size() || m_run % 2 == 0; }

    void StepRight() {
        if (m_pos < m_text.size()) {
            m_run = m_isLead(m_text[m_pos]) ? m_run + 1 : 0;
        }
        ++m_pos;
    }

private:
    std::string_view m_text;
    size_t m_pos;
    size_t m_run;
    LeadTest& m_isLead;
};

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

TextChange FindTextChange(std::string_view oldText, std::string_view newText,
                          LeadByteTest isLeadByte) {
    LeadTest isLead(isLeadByte);
    // Up to the first difference both texts pair their bytes alike; only a lead byte
    // just before it may take different bytes with it, so the cut steps back over it.
    // The end of one text only is no cut: a lead byte there pairs in the longer text.
    size_t start = CommonPrefix(oldText, newText);
    if (start < oldText.size() || start < newText.size()) {
        start -= LeadRunBefore(newText, start, isLead) % 2;
    }

    // The bytes before the common end differ, so they may pair differently into it: the
    // cut moves right until it starts a character in both texts.
    const size_t room = std::min(oldText.size(), newText.size()) - start;
    size_t suffix = CommonSuffix(oldText, newText, room);
    LeadRunCursor oldCut(oldText, oldText.size() - suffix, isLead);
    LeadRunCursor newCut(newText, newText.size() - suffix, isLead);
    while (suffix > 0 && !(oldCut.StartsCharacter() && newCut.StartsCharacter())) {
        --suffix;
        oldCut.StepRight();
        newCut.StepRight();
    }
    return {start, oldText.size() - suffix, newText.size() - suffix};
}

bool EndsInLoneLeadByte932(std::string_view text) {
    LeadTest isLead;
    return LeadRunBefore(text, text.size(), isLead) % 2 == 1;
}

std::string WithLoneLeadByteShown(std::string_view text) {
    if (!EndsInLoneLeadByte932(text)) {
        return std::string(text);
    }
    std::string shown(text.substr(0, text.size() - 1));
    shown += "\x81\x45";
    return shown;
}

std::string_view TextToShow932(std::string_view text, std::string& storage) {
    if (!EndsInLoneLeadByte932(text)) {
        return text;
    }
    storage = WithLoneLeadByteShown(text);
    return storage;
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
