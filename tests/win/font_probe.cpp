// Prints the faces that the program's text is drawn with and the characters those faces
// lack: the font of each dialog template with the texts of its controls and a sample of
// Japanese text as the boxes show it, the message-box and caption fonts with Japanese
// samples, and the Marlett font that draws the caption buttons. One line each, UTF-8:
//   NAME face=FACE missing=U+XXXX,...
// Exit code 0 when no character lacks a glyph and Marlett was found, 1 otherwise.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/utf8.h"

namespace {

// Text that the boxes and messages show: kana, kanji and full-width punctuation.
const wchar_t kJapaneseSample[] =
    L"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8\u3002\u30B3\u30DE\u30F3\u30C9"
    L"\u30E9\u30A4\u30F3\u5F15\u6570\u304C\u9593\u9055\u3063\u3066\u3044\u307E\u3059"
    L"\uFF08\uFF11\uFF09\u8A2D\u5B9A";
// The caption buttons: minimise, maximise, restore, close.
const wchar_t kCaptionButtons[] = L"012r";

// Owns a GDI object; deletes it once.
class GdiObject {
public:
    explicit GdiObject(HGDIOBJ object) : m_object(object) {}
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() {
        if (m_object != nullptr) {
            ::DeleteObject(m_object);
        }
    }
    HGDIOBJ Get() const { return m_object; }

private:
    HGDIOBJ m_object;
};

// A memory device context with one font selected into it.
class FontContext {
public:
    explicit FontContext(HFONT font) : m_dc(::CreateCompatibleDC(nullptr)) {
        m_previous = ::SelectObject(m_dc, font);
    }
    FontContext(const FontContext&) = delete;
    FontContext& operator=(const FontContext&) = delete;
    ~FontContext() {
        ::SelectObject(m_dc, m_previous);
        ::DeleteDC(m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

using testing_support::Utf8;

std::wstring FaceName(HDC dc) {
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    return face;
}

// The characters of `text` (control characters aside) that the selected font has no glyph for.
std::wstring MissingGlyphs(HDC dc, const std::wstring& text) {
    std::wstring drawn;
    for (const wchar_t c : text) {
        if (c >= L' ') {
            drawn += c;
        }
    }
    std::vector<WORD> glyphs(drawn.size() + 1);
    if (::GetGlyphIndicesW(dc, drawn.c_str(), static_cast<int>(drawn.size()), glyphs.data(),
                           GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
        return drawn;
    }
    std::wstring missing;
    for (size_t i = 0; i < drawn.size(); ++i) {
        if (glyphs[i] == 0xFFFF && missing.find(drawn[i]) == std::wstring::npos) {
            missing += drawn[i];
        }
    }
    return missing;
}

// Prints one line; true when the font has a glyph for every character of `text`.
bool ReportFont(const char* name, HFONT font, const std::wstring& text, std::wstring* face) {
    FontContext context(font);
    *face = FaceName(context.Get());
    const std::wstring missing = MissingGlyphs(context.Get(), text);
    std::string codes;
    for (const wchar_t c : missing) {
        char code[12];
        std::snprintf(code, sizeof code, "%sU+%04X", codes.empty() ? "" : ",",
                      static_cast<unsigned>(c));
        codes += code;
    }
    std::printf("%s face=%s missing=%s\n", name, Utf8(*face).c_str(), codes.c_str());
    return missing.empty();
}

INT_PTR CALLBACK InertDialogProc(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

BOOL CALLBACK AppendChildText(HWND child, LPARAM texts) {
    wchar_t text[256] = {};
    ::GetWindowTextW(child, text, 256);
    *reinterpret_cast<std::wstring*>(texts) += text;
    return TRUE;
}

// The font that a dialog template's controls are drawn with, checked against their texts.
bool ReportDialogFont(const char* name, int templateId) {
    const HWND dialog = ::CreateDialogParamW(
        ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr, InertDialogProc, 0);
    if (dialog == nullptr) {
        std::printf("%s face= missing=(dialog not created)\n", name);
        return false;
    }
    std::wstring texts = kJapaneseSample;
    ::EnumChildWindows(dialog, AppendChildText, reinterpret_cast<LPARAM>(&texts));
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
    std::wstring face;
    const bool complete = ReportFont(name, font, texts, &face);
    ::DestroyWindow(dialog);
    return complete;
}

bool ReportLogFont(const char* name, const LOGFONTW& logFont, const std::wstring& text,
                   std::wstring* face) {
    const GdiObject font(::CreateFontIndirectW(&logFont));
    return ReportFont(name, static_cast<HFONT>(font.Get()), text, face);
}

bool ReportSystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    std::wstring face;
    const bool message =
        ReportLogFont("message_font", metrics.lfMessageFont, kJapaneseSample, &face);
    const bool caption =
        ReportLogFont("caption_font", metrics.lfCaptionFont, kJapaneseSample, &face);
    return message && caption;
}

bool ReportMarlett() {
    LOGFONTW logFont{};
    logFont.lfHeight = -13;
    logFont.lfCharSet = SYMBOL_CHARSET;
    wcscpy(logFont.lfFaceName, L"Marlett");
    std::wstring face;
    const bool complete = ReportLogFont("caption_buttons", logFont, kCaptionButtons, &face);
    return complete && face == L"Marlett";
}

}  // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_UPDOWN_CLASS};
    ::InitCommonControlsEx(&controls);
    bool readable = ReportDialogFont("main_dialog", IDD_MAINDLG);
    readable = ReportDialogFont("options_dialog", IDD_OPTION) && readable;
    readable = ReportSystemFonts() && readable;
    readable = ReportMarlett() && readable;
    return readable ? 0 : 1;
}
