#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What a box shows of a text too large to draw at once: its beginning and a note that says
// how much there is in all. An edit box takes a whole text at about a second a million
// characters under Wine, so a box given more than the bound would leave the window
// without an answer for longer than half a second; the whole data stays in memory, and
// Save and Copy output take it from there.

// The most bytes of text a box is given; a text that fits is shown whole, as it is.
inline constexpr size_t kPreviewBound = size_t{64} << 10;

// What the shown text is of, which the note names.
enum class PreviewKind {
    kInputFile,  // a loaded file's text or hex dump, in the input box
    kOutput,     // the output's text (encoded text, or decoded bytes read as text)
    kHexDump,    // the decoded bytes' hex dump
};

// Where a text longer than `bound` bytes is cut: after the last CR LF within the bound, or,
// with none there, at the last boundary of a code-page 932 character within it. The
// text's size when it fits.
size_t PreviewCut(std::string_view text, size_t bound);

// How many bytes a hex dump of at most `bound` characters shows: whole lines of 16.
uint32_t HexDumpPreviewBytes(size_t bound);

// The note that follows a cut text: `shown` of `whole` (bytes, or characters of the
// output; for a hex dump, bytes of the data), on lines of their own.
std::string PreviewNote(PreviewKind kind, uint64_t shown, uint64_t whole);

// The text as a box shows it: whole when it fits in the bound; otherwise its beginning up
// to PreviewCut, a line break where it does not end in one, and the note.
std::string PreviewText(std::string_view text, PreviewKind kind, size_t bound = kPreviewBound);

// A hex dump of the data's beginning that fits in the bound, and the note; the caller
// has seen that the whole dump does not fit.
std::string HexDumpPreview(const unsigned char* data, uint32_t length, PreviewKind kind,
                           size_t bound = kPreviewBound);

// What a box shows of some data, and whether that is a preview rather than all of it.
struct BoxView {
    std::string text;
    bool preview = false;
};

// The text (up to its first zero byte, as a window shows it), whole or as a preview.
BoxView TextView(std::string_view text, PreviewKind kind, size_t bound = kPreviewBound);
BoxView TextView(const unsigned char* data, uint32_t length, PreviewKind kind,
                 size_t bound = kPreviewBound);
// The data's hex dump, whole or as a preview.
BoxView DumpView(const unsigned char* data, uint32_t length, PreviewKind kind,
                 size_t bound = kPreviewBound);
