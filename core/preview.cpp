#include "core/preview.h"

#include <algorithm>

#include "core/decimal_text.h"
#include "core/hexdump.h"
#include "core/text_change.h"
#include "core/zero_scan.h"

namespace {

// A hex dump line: 68 characters and CR LF, 16 bytes each.
constexpr size_t kDumpLineLength = 70;
constexpr size_t kDumpLineBytes = 16;

// The last character boundary at or before `limit`, read from the start (a trail byte
// can have a lead byte's value, so only a walk from a known boundary tells).
size_t CharacterBoundaryBefore(std::string_view text, size_t limit) {
    size_t boundary = 0;
    for (size_t i = 0; i < limit;) {
        const size_t next = i + (IsLeadByte932(static_cast<unsigned char>(text[i])) ? 2 : 1);
        if (next > limit) {
            break;
        }
        boundary = i = next;
    }
    return boundary;
}

}  // namespace

size_t PreviewCut(std::string_view text, size_t bound) {
    if (text.size() <= bound) {
        return text.size();
    }
    const size_t lineEnd = text.substr(0, bound).rfind("\r\n");
    if (lineEnd != std::string_view::npos) {
        return lineEnd + 2;  // every line break pairs with the bytes before it whole
    }
    return CharacterBoundaryBefore(text, bound);
}

uint32_t HexDumpPreviewBytes(size_t bound) {
    return static_cast<uint32_t>(bound / kDumpLineLength * kDumpLineBytes);
}

std::string PreviewNote(PreviewKind kind, uint64_t shown, uint64_t whole) {
    const std::string shownText = GroupedDecimal(static_cast<int64_t>(shown));
    const std::string wholeText = GroupedDecimal(static_cast<int64_t>(whole));
    switch (kind) {
        case PreviewKind::kInputFile:
            return "\r\n---- ここまでは先頭の " + shownText + " バイトの表示です。ファイル全体は " +
                   wholeText +
                   " バイトで、変換には全体を使います。 ----\r\n"
                   "---- この表示は編集できません。文字を打つ、貼り付ける、読み込む、"
                   "ドロップすると入れ替わります。 ----";
        case PreviewKind::kOutput:
            return "\r\n---- ここまでは先頭の " + shownText + " 文字の表示です。全体は " +
                   wholeText +
                   " 文字です。「保存する」と「出力をコピーする」は全体を使います。 ----";
        case PreviewKind::kHexDump:
            return "\r\n---- ここまでは先頭の " + shownText + " バイトの表示です。全体は " +
                   wholeText +
                   " バイトです。「保存する」と「出力をコピーする」は全体を使います。 ----";
    }
    return std::string();
}

std::string PreviewText(std::string_view text, PreviewKind kind, size_t bound) {
    if (text.size() <= bound) {
        return std::string(text);
    }
    const size_t cut = PreviewCut(text, bound);
    std::string shown(text.substr(0, cut));
    const bool endsLine = cut >= 2 && text.compare(cut - 2, 2, "\r\n") == 0;
    const std::string note = PreviewNote(kind, cut, text.size());
    // The note starts with its own line break; a cut line needs one more.
    shown += endsLine ? note.substr(2) : note;
    return shown;
}

std::string HexDumpPreview(const unsigned char* data, uint32_t length, PreviewKind kind,
                           size_t bound) {
    // Whole lines only: the dump's short last line, blank line and final blank give way to
    // the note.
    const uint32_t shownBytes =
        std::min(length, HexDumpPreviewBytes(bound)) / kDumpLineBytes * kDumpLineBytes;
    std::string dump = HexDump(data, shownBytes);
    dump.resize(shownBytes / kDumpLineBytes * kDumpLineLength);
    dump += PreviewNote(kind, shownBytes, length).substr(2);
    return dump;
}

BoxView TextView(std::string_view text, PreviewKind kind, size_t bound) {
    text = text.substr(
        0, FindZeroByte(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    BoxView view;
    view.preview = text.size() > bound;
    view.text = PreviewText(text, kind, bound);
    return view;
}

BoxView TextView(const unsigned char* data, uint32_t length, PreviewKind kind, size_t bound) {
    if (data == nullptr) {
        return BoxView();
    }
    return TextView(std::string_view(reinterpret_cast<const char*>(data), length), kind, bound);
}

BoxView DumpView(const unsigned char* data, uint32_t length, PreviewKind kind, size_t bound) {
    BoxView view;
    // 70 characters a line, one line more than the full lines, and a final blank.
    const uint64_t wholeLength = (uint64_t{length} / kDumpLineBytes + 1) * kDumpLineLength + 1;
    view.preview = wholeLength > bound;
    view.text = view.preview ? HexDumpPreview(data, length, kind, bound) : HexDump(data, length);
    return view;
}
