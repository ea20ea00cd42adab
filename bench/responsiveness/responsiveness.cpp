// Responsiveness of quorvel.exe at growing input sizes, in encode and in decode mode:
//   - load: the input text put into the input box (WM_SETTEXT) and converted (a click on
//     the mode's radio button), with the process's memory afterwards;
//   - typing: one character typed at the end of that input, and one at its start, after
//     which every later byte of the output changes (WM_CHAR; SendMessage returns once the
//     box's EN_UPDATE handler has converted and set the output box). Keystrokes come
//     apart, as a user's do: each finds the program idle, the last result painted.
// Decoding runs twice: Base64 of text (the output is text) and of binary data (the output
// is a hex dump).
// To show where the time goes, the same sizes are timed in this process without the
// program: the bare conversion (the calls the conversion actions make, without windows)
// and the edit-box work of one keystroke (reading the input box, setting the output box,
// inserting a character) in edit boxes of the same style and font.
// - lead run: in decode mode, one character typed over the input's first, which makes
//   the first decoded byte a lead-byte value before a long run of them (256 KiB, 1 MiB).
// - files: a file of 1, 4 or 16 MiB dropped on the window (WM_DROPFILES), from the drop
//   until the output is set, with the process's peak working set; text and binary
//   files in encode mode, Base64 text of text and of binary data and a binary file in
//   decode mode.
//   responsiveness [--quick]    (--quick: 1 KiB and 64 KiB only, files of 1 MiB)
//   responsiveness --files      (the files only)
//   responsiveness --typing     (the typing sizes only, no files)
//   responsiveness --file-limit (grows each kind of file until the program refuses it)
//   responsiveness --large      (files of 1, 5, 16 and 64 MiB dropped: until ready, the
//                                longest stretch without an answer, and the ratio to the
//                                same work without the program's window)
//   responsiveness --lead-run   (one keystroke that changes the pairing of a long run of
//                                lead-byte values in the output: 256 KiB and 1 MiB)
// QUORVEL_EXE names another build of the program to measure.
#include "tests/gui/quorvel_driver.h"

#include "core/base64.h"
#include "core/conversion.h"
#include "core/hexdump.h"
#include "core/preview.h"
#include "res/resource.h"
#include "settings/app_settings.h"
#include "core/input_limits.h"
#include "settings/codepage.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/win_handle.h"
#include "toolkit/file_io.h"
#include "ui/output_box.h"

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// ---- Measuring ---------------------------------------------------------------------------

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart / 1000.0;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart / ticksPerMs;
}

double TimeMs(const std::function<void()>& work) {
    const double start = NowMs();
    work();
    return NowMs() - start;
}

struct Stats {
    double median;
    double max;
};

Stats Summarise(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

Stats Repeat(int times, const std::function<double()>& sample) {
    std::vector<double> samples;
    for (int i = 0; i < times; ++i) {
        samples.push_back(sample());
    }
    return Summarise(samples);
}

double MiB(SIZE_T bytes) {
    return bytes / (1024.0 * 1024.0);
}

PROCESS_MEMORY_COUNTERS Memory(HANDLE process) {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(process, &counters, sizeof counters);
    return counters;
}

// ---- Inputs ------------------------------------------------------------------------------

// Lines of 64 letters and CR LF, as typed or pasted text would have; deterministic.
std::string PlainText(size_t size) {
    std::string text;
    text.reserve(size);
    uint32_t state = 12345;
    while (text.size() < size) {
        if (text.size() % 66 == 64) {
            text += "\r\n";
            continue;
        }
        state = state * 1103515245u + 12345u;
        text += static_cast<char>('a' + (state >> 16) % 26);
    }
    text.resize(size);
    return text;
}

// Base64 of plain text, wrapped at 76 with CR LF as the program itself shows it: what a
// user would paste to decode. About `size` bytes, a whole number of lines.
// With `binary`, every 100th byte of the payload is zero, so the output is a hex dump.
std::string EncodedText(size_t size, bool binary) {
    std::string payload = PlainText(std::max<size_t>(size / 78, 1) * 57);
    for (size_t pos = 0; binary && pos < payload.size(); pos += 100) {
        payload[pos] = '\0';
    }
    return WrapLines(Base64Encode(reinterpret_cast<const unsigned char*>(payload.data()),
                                  static_cast<uint32_t>(payload.size()), kDefaultAlphabet),
                     76);
}

// ---- The bare conversion: the actions' calls without the windows --------------------------

std::string ConvertLikeEncode(const std::string& input) {
    return WrapLines(Base64Encode(reinterpret_cast<const unsigned char*>(input.data()),
                                  static_cast<uint32_t>(input.size()), kDefaultAlphabet),
                     76);
}

std::string ConvertLikeDecode(const std::string& input) {
    std::string text = input;
    RemoveLineBreaks(text);
    const uint32_t size = Base64Decode(nullptr, text, kDefaultAlphabet);
    std::vector<unsigned char> decoded(size);
    const uint32_t count = Base64Decode(decoded.data(), text, kDefaultAlphabet);
    return IsBinary(decoded.data(), count) ? HexDump(decoded.data(), count)
                                           : TextUpToZero(decoded.data(), count);
}

// ---- Edit boxes of the program's style and font, in this process --------------------------

INT_PTR CALLBACK PassiveDialog(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

class EditBoxes {
public:
    EditBoxes() {
        gui::DialogTemplate t;
        t.Dword(WS_POPUP | WS_CAPTION | DS_SETFONT | WS_VISIBLE);  // shown, as the program is
        t.Dword(0);
        t.Word(2);
        for (WORD w : {0, 0, 367, 341, 0, 0, 0, 9}) {  // position, size, menu, class, title, points
            t.Word(w);
        }
        t.Text(L"ＭＳ ゴシック");
        AddEdit(&t, IDC_EDIT_INPUT, ES_AUTOVSCROLL | WS_TABSTOP, 40, 44);
        AddEdit(&t, IDC_EDIT_OUTPUT, ES_READONLY | WS_TABSTOP, 96, 237);
        dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.Get(), nullptr,
                                             PassiveDialog, 0);
    }
    EditBoxes(const EditBoxes&) = delete;
    EditBoxes& operator=(const EditBoxes&) = delete;
    ~EditBoxes() { DestroyWindow(dialog_); }

    HWND Input() const { return GetDlgItem(dialog_, IDC_EDIT_INPUT); }
    HWND Output() const { return GetDlgItem(dialog_, IDC_EDIT_OUTPUT); }

private:
    static void AddEdit(gui::DialogTemplate* t, WORD id, DWORD style, WORD y, WORD height) {
        t->AlignToDword();
        t->Dword(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN |
                 WS_VSCROLL | WS_BORDER | style);
        t->Dword(0);
        for (WORD w : {WORD{7}, y, WORD{353}, height, id, WORD{0xFFFF}, WORD{0x0081}}) {
            t->Word(w);
        }
        t->Text(L"");
        t->Word(0);
    }

    HWND dialog_ = nullptr;
};

std::string ReadBox(HWND box) {
    return testing_support::WindowText(box);
}

void MoveCaretToEnd(HWND edit) {
    const LRESULT length = gui::Send(edit, WM_GETTEXTLENGTH, 0, 0);
    gui::Send(edit, EM_SETSEL, length, length);
}

// ---- One case -----------------------------------------------------------------------------

struct Case {
    const char* mode;
    int radio;
    bool binary;  // decoding gives binary data: a hex dump
    size_t size;
    const char* sizeName;
};

struct Result {
    size_t inputBytes = 0;
    size_t outputBytes = 0;
    double pasteMs = 0;
    double convertMs = 0;
    double setTextMs = -1;  // not measured
    SIZE_T idleWorkingSet = 0;
    SIZE_T peakWorkingSet = 0;
    SIZE_T pagefileUsage = 0;
    SIZE_T peakWorkingSetAtEnd = 0;
    Stats keystroke = {};
    Stats keystrokeBurst = {};
    Stats keystrokeAtStart = {};
    Stats bareConversion = {};
    Stats editReadInput = {};
    Stats editSetOutput = {};
    Stats editInsertChar = {};
    Stats editOutputTail = {};
};

// Typing at the end is quick at every size; typing at the start sets the whole output.
constexpr int kEndRepetitions = 21;
int Repetitions(size_t size) {
    return size >= (1u << 20) ? 5 : 21;
}

// ---- The clipboard, which carries a large text into the other process ----------------

class MessageWindow {
public:
    MessageWindow()
        : window_(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)) {}
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow() { DestroyWindow(window_); }
    HWND Get() const { return window_; }

private:
    HWND window_;
};

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    ~OpenedClipboard() {
        if (open_) {
            CloseClipboard();
        }
    }
    bool IsOpen() const { return open_; }

private:
    bool open_;
};

bool PutOnClipboard(const std::string& text) {
    MessageWindow owner;
    OpenedClipboard clipboard(owner.Get());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (!clipboard.IsOpen() || memory == nullptr) {
        GlobalFree(memory);
        return false;
    }
    std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    EmptyClipboard();
    if (SetClipboardData(CF_TEXT, memory) == nullptr) {
        GlobalFree(memory);
        return false;
    }
    return true;  // the clipboard owns the memory now
}

// ---- The program --------------------------------------------------------------------------

bool MeasureProgram(const Case& c, const std::string& input, Result* result) {
    gui::QuorvelProcess app;
    if (!app.WaitUntilReady()) {
        std::fprintf(stderr, "responsiveness: quorvel.exe did not come up\n");
        return false;
    }
    HWND inputBox = app.Control(IDC_EDIT_INPUT);
    HWND outputBox = app.Control(IDC_EDIT_OUTPUT);
    gui::Click(app.Control(c.radio));
    result->idleWorkingSet = Memory(app.ProcessHandle()).WorkingSetSize;

    // A multi-line edit box refuses typed and pasted text beyond its default limit of
    // about 30000 characters (no EN_UPDATE follows), so the limit is lifted first.
    gui::Send(inputBox, EM_SETLIMITTEXT, 0, 0);
    // Wine cannot send a megabyte of text to another process in WM_SETTEXT; a paste
    // (what Ctrl+V does) carries it. The box's EN_UPDATE converts it once.
    if (!PutOnClipboard(input)) {
        std::fprintf(stderr, "responsiveness: cannot use the clipboard\n");
        return false;
    }
    result->pasteMs = TimeMs([&] { gui::Send(inputBox, WM_PASTE, 0, 0); });
    const LRESULT loadedLength = gui::Send(inputBox, WM_GETTEXTLENGTH, 0, 0);
    if (loadedLength != static_cast<LRESULT>(input.size())) {
        std::fprintf(stderr, "responsiveness: %s %s: the input box took %ld of %zu bytes\n", c.mode,
                     c.sizeName, static_cast<long>(loadedLength), input.size());
        return false;
    }
    result->convertMs = TimeMs([&] { gui::Click(app.Control(c.radio)); });
    result->outputBytes = gui::Send(outputBox, WM_GETTEXTLENGTH, 0, 0);
    const PROCESS_MEMORY_COUNTERS loaded = Memory(app.ProcessHandle());
    result->peakWorkingSet = loaded.PeakWorkingSetSize;
    result->pagefileUsage = loaded.PagefileUsage;

    MoveCaretToEnd(inputBox);
    const char* typed = c.radio == IDC_RADIO_DECODE ? "QUJD" : "a";
    int next = 0;
    // As a user types, keystrokes apart: each one meets a program that has painted the
    // last one's result and waits, and only its own work is timed.
    const auto typeOne = [&] {
        WaitForInputIdle(app.ProcessHandle(), 5000);
        Sleep(20);
        const char ch = typed[next++ % std::strlen(typed)];
        return TimeMs([&] { gui::Send(inputBox, WM_CHAR, static_cast<unsigned char>(ch), 1); });
    };
    // A new process settles for a while (Wine's font and window set-up): typing is timed
    // once it has, after a few keystrokes that warm what the first ones meet.
    Sleep(1000);
    for (int i = 0; i < 4; ++i) {
        typeOne();
    }
    result->keystroke = Repeat(kEndRepetitions, typeOne);
    // As fast as a key repeats, or faster: each keystroke may meet the painting of the one
    // before.
    result->keystrokeBurst = Repeat(kEndRepetitions, [&] {
        const char ch = typed[next++ % std::strlen(typed)];
        return TimeMs([&] { gui::Send(inputBox, WM_CHAR, static_cast<unsigned char>(ch), 1); });
    });
    const LRESULT typedAtEnd = gui::Send(inputBox, WM_GETTEXTLENGTH, 0, 0);
    if (typedAtEnd <= static_cast<LRESULT>(input.size())) {
        std::fprintf(stderr, "responsiveness: %s %s: the typed characters did not arrive\n", c.mode,
                     c.sizeName);
        return false;
    }
    result->keystrokeAtStart = Repeat(Repetitions(c.size), [&] {
        gui::Send(inputBox, EM_SETSEL, 0, 0);
        return typeOne();
    });
    if (gui::Send(inputBox, WM_GETTEXTLENGTH, 0, 0) <= typedAtEnd) {
        std::fprintf(stderr,
                     "responsiveness: %s %s: the characters typed at the start did not "
                     "arrive\n",
                     c.mode, c.sizeName);
        return false;
    }

    // The program's own way in, where Wine can carry the text: WM_SETTEXT, then the click.
    if (c.size < (1u << 20)) {
        result->setTextMs = TimeMs([&] { gui::SetText(inputBox, input); });
        result->setTextMs += TimeMs([&] { gui::Click(app.Control(c.radio)); });
    }
    result->peakWorkingSetAtEnd = Memory(app.ProcessHandle()).PeakWorkingSetSize;
    return true;
}

void MeasureInProcess(const Case& c, const std::string& input, Result* result) {
    const bool decode = c.radio == IDC_RADIO_DECODE;
    std::string output;
    result->bareConversion = Repeat(Repetitions(c.size), [&] {
        return TimeMs(
            [&] { output = decode ? ConvertLikeDecode(input) : ConvertLikeEncode(input); });
    });

    EditBoxes boxes;
    SetWindowTextA(boxes.Input(), input.c_str());
    result->editReadInput =
        Repeat(Repetitions(c.size), [&] { return TimeMs([&] { ReadBox(boxes.Input()); }); });
    result->editSetOutput = Repeat(Repetitions(c.size), [&] {
        return TimeMs([&] { SetWindowTextA(boxes.Output(), output.c_str()); });
    });
    // The program's output box given the output with its last line changed each time.
    COutputBox outputBox;
    outputBox.Attach(boxes.Output());
    outputBox.SetText(output);
    int round = 0;
    result->editOutputTail = Repeat(Repetitions(c.size), [&] {
        const std::string next = output + std::to_string(round++) + "\r\n";
        return TimeMs([&] { outputBox.SetText(next); });
    });
    SendMessageA(boxes.Input(), EM_SETLIMITTEXT, 0, 0);
    MoveCaretToEnd(boxes.Input());
    result->editInsertChar = Repeat(Repetitions(c.size), [&] {
        return TimeMs([&] { SendMessageA(boxes.Input(), WM_CHAR, 'Q', 1); });
    });
}

void PrintHeader() {
    std::printf(
        "%-11s %-5s %8s %8s | %7s %7s %7s | %6s %6s %6s %6s | %7s %7s %7s | %7s %7s | %7s | "
        "%6s %6s %6s %6s\n",
        "mode", "size", "in", "out", "paste", "convert", "set+cv", "idleWS", "loadWS", "private",
        "endWS", "end med", "end max", "burst", "st med", "st max", "bare cv", "e:read", "e:set",
        "e:char", "e:tail");
    std::printf(
        "%-11s %-5s %8s %8s | %7s %7s %7s | %6s %6s %6s %6s | %7s %7s %7s | %7s %7s | %7s | "
        "%6s %6s %6s %6s\n",
        "", "", "bytes", "bytes", "ms", "ms", "ms", "MiB", "MiB", "MiB", "MiB", "ms", "ms", "ms",
        "ms", "ms", "ms", "ms", "ms", "ms", "ms");
}

void PrintRow(const Case& c, const Result& r) {
    char setText[16] = "n/a";
    if (r.setTextMs >= 0) {
        std::snprintf(setText, sizeof setText, "%.1f", r.setTextMs);
    }
    std::printf(
        "%-11s %-5s %8zu %8zu | %7.1f %7.1f %7s | %6.1f %6.1f %6.1f %6.1f | %7.2f %7.2f %7.2f | "
        "%7.2f %7.2f | %7.2f | %6.2f %6.2f %6.2f %6.2f\n",
        c.mode, c.sizeName, r.inputBytes, r.outputBytes, r.pasteMs, r.convertMs, setText,
        MiB(r.idleWorkingSet), MiB(r.peakWorkingSet), MiB(r.pagefileUsage),
        MiB(r.peakWorkingSetAtEnd), r.keystroke.median, r.keystroke.max, r.keystrokeBurst.median,
        r.keystrokeAtStart.median, r.keystrokeAtStart.max, r.bareConversion.median,
        r.editReadInput.median, r.editSetOutput.median, r.editInsertChar.median,
        r.editOutputTail.median);
    std::fflush(stdout);
}

// ---- A run of lead-byte values ------------------------------------------------------------

// Decode mode, the decoded text "A", `run` bytes of 0x81 and "B"; the first input
// character selected and "g" typed over it, which makes the first decoded byte 0x81 too:
// from there on every byte of the run pairs the other way, so the output box must find
// where the old and new texts agree again across the whole run. Returns the keystroke's
// time, or a negative value when the program did not get that far.
double MeasureLeadRunKeystroke(size_t run, size_t* outputBytes) {
    gui::QuorvelProcess app;
    if (!app.WaitUntilReady()) {
        std::fprintf(stderr, "responsiveness: quorvel.exe did not come up\n");
        return -1;
    }
    const HWND inputBox = app.Control(IDC_EDIT_INPUT);
    gui::Click(app.Control(IDC_RADIO_DECODE));
    const std::string payload = "A" + std::string(run, '\x81') + "B";
    const std::string input =
        WrapLines(Base64Encode(reinterpret_cast<const unsigned char*>(payload.data()),
                               static_cast<uint32_t>(payload.size()), kDefaultAlphabet),
                  76);
    if (!PutOnClipboard(input)) {
        std::fprintf(stderr, "responsiveness: cannot use the clipboard\n");
        return -1;
    }
    gui::Send(inputBox, WM_PASTE, 0, 0);
    if (gui::Send(inputBox, WM_GETTEXTLENGTH, 0, 0) != static_cast<LRESULT>(input.size())) {
        std::fprintf(stderr, "responsiveness: lead run: the input box did not take the text\n");
        return -1;
    }
    WaitForInputIdle(app.ProcessHandle(), 5000);
    gui::Send(inputBox, EM_SETSEL, 0, 1);
    // Not bounded like the driver's sends: a slow keystroke is what is measured.
    DWORD_PTR result = 0;
    const double ms = TimeMs([&] {
        SendMessageTimeoutA(inputBox, WM_CHAR, 'g', 1, SMTO_NORMAL, 30 * 60 * 1000, &result);
    });
    *outputBytes = gui::Send(app.Control(IDC_EDIT_OUTPUT), WM_GETTEXTLENGTH, 0, 0);
    return ms;
}

int MeasureLeadRuns(bool quick) {
    std::printf("\n%-22s %10s %12s\n", "lead run (decode)", "keystroke", "output bytes");
    int failures = 0;
    for (const size_t run : {size_t{256} << 10, size_t{1} << 20}) {
        if (quick && run > (size_t{256} << 10)) {
            continue;
        }
        size_t outputBytes = 0;
        const double ms = MeasureLeadRunKeystroke(run, &outputBytes);
        failures += ms < 0 ? 1 : 0;
        std::printf("%-22s %8.1fms %12zu\n", (std::to_string(run >> 10) + " KiB of 0x81").c_str(),
                    ms, outputBytes);
        std::fflush(stdout);
    }
    std::printf(
        "keystroke = \"g\" typed over the first input character of Base64 of \"A\", the run\n"
        "and \"B\", until the output is set; output bytes = the output box's length after it\n"
        "(run + 2: the text was converted).\n");
    return failures;
}

// ---- Files dropped on the window -----------------------------------------------------------

std::string BinaryBytes(size_t size) {
    return testing_support::BinaryBytes(size);
}

std::string EncodedPlainText(size_t size) {
    return EncodedText(size, false);
}

std::string EncodedBinary(size_t size) {
    const std::string payload = BinaryBytes(std::max<size_t>(size / 78, 1) * 57);
    return WrapLines(Base64Encode(reinterpret_cast<const unsigned char*>(payload.data()),
                                  static_cast<uint32_t>(payload.size()), kDefaultAlphabet),
                     76);
}

struct FileKind {
    const char* mode;
    int radio;
    const char* name;
    std::string (*make)(size_t);
};

const FileKind kFileKinds[] = {
    {"encode", IDC_RADIO_ENCODE, "text", PlainText},
    {"encode", IDC_RADIO_ENCODE, "binary", BinaryBytes},
    {"decode", IDC_RADIO_DECODE, "b64 text", EncodedPlainText},
    {"decode", IDC_RADIO_DECODE, "b64 bin", EncodedBinary},
    {"decode", IDC_RADIO_DECODE, "binary", BinaryBytes},
};

struct FileResult {
    bool loaded = false;  // the title names the file
    bool alive = false;
    double loadMs = 0;
    size_t inputChars = 0;
    size_t outputChars = 0;
    SIZE_T peakWorkingSet = 0;
    SIZE_T peakPagefile = 0;
};

FileResult MeasureFileLoad(const FileKind& kind, size_t size) {
    FileResult result;
    gui::TempFolder folder;
    const std::string path = folder.FilePath("input file.bin");
    if (!gui::WriteFileBytes(path, kind.make(size))) {
        std::fprintf(stderr, "responsiveness: cannot write %s\n", path.c_str());
        return result;
    }
    gui::QuorvelProcess app;
    if (!app.WaitUntilReady()) {
        std::fprintf(stderr, "responsiveness: quorvel.exe did not come up\n");
        return result;
    }
    gui::Click(app.Control(kind.radio));
    const double start = NowMs();
    const bool handled = gui::DropFiles(app.Dialog(), {path}, 600000);
    result.loadMs = NowMs() - start;
    result.alive = handled && !app.HasExited();
    if (!result.alive) {
        return result;
    }
    result.loaded = gui::GetText(app.Dialog()).find("input file.bin") != std::string::npos;
    result.inputChars = gui::Send(app.Control(IDC_EDIT_INPUT), WM_GETTEXTLENGTH, 0, 0);
    result.outputChars = gui::Send(app.Control(IDC_EDIT_OUTPUT), WM_GETTEXTLENGTH, 0, 0);
    const PROCESS_MEMORY_COUNTERS memory = Memory(app.ProcessHandle());
    result.peakWorkingSet = memory.PeakWorkingSetSize;
    result.peakPagefile = memory.PeakPagefileUsage;
    return result;
}

void PrintFileHeader() {
    std::printf("\n%-6s %-8s %9s | %-7s %9s | %10s %10s | %7s %7s\n", "mode", "file", "size",
                "result", "load ms", "input ch", "output ch", "peakWS", "peakPF");
}

void PrintFileRow(const FileKind& kind, size_t size, const FileResult& r) {
    const char* outcome = !r.alive ? "DIED" : r.loaded ? "loaded" : "refused";
    std::printf("%-6s %-8s %7zuKi | %-7s %9.0f | %10zu %10zu | %7.1f %7.1f\n", kind.mode, kind.name,
                size >> 10, outcome, r.loadMs, r.inputChars, r.outputChars, MiB(r.peakWorkingSet),
                MiB(r.peakPagefile));
    std::fflush(stdout);
}

int MeasureFiles(bool quick) {
    PrintFileHeader();
    int failures = 0;
    for (const FileKind& kind : kFileKinds) {
        for (size_t size : {size_t{1} << 20, size_t{4} << 20, size_t{16} << 20}) {
            if (quick && size > (1u << 20)) {
                continue;
            }
            const FileResult r = MeasureFileLoad(kind, size);
            PrintFileRow(kind, size, r);
            failures += r.alive ? 0 : 1;
        }
    }
    std::printf(
        "load = WM_DROPFILES until the handler returns: the file read, shown in the input\n"
        "box and converted into the output box; peakWS / peakPF = the process's peak\n"
        "working set and peak private bytes (MiB).\n");
    return failures;
}

// Each kind of file grows until the program refuses it (or fails).
int ProbeFileLimit() {
    PrintFileHeader();
    for (const FileKind& kind : kFileKinds) {
        for (size_t size = size_t{1} << 20; size <= (size_t{256} << 20); size *= 2) {
            const FileResult r = MeasureFileLoad(kind, size);
            PrintFileRow(kind, size, r);
            if (!r.alive || !r.loaded || r.loadMs > 30000) {
                break;
            }
        }
    }
    return 0;
}

// ---- Large files: drop to ready, and the window's longest silence ------------------------

// The same file read and converted in this process, as the program does it, and the
// previews it shows set into edit boxes of its style: what the drop cannot do faster.
double PeerMs(const std::string& path, bool decode, EditBoxes* boxes) {
    const double start = NowMs();
    ByteBuffer bytes;
    if (!ReadWholeFile(ToWide(path, kAnsiCodePage), kMaxLoadedFile, &bytes)) {
        return -1;
    }
    const bool binaryFile = IsBinary(bytes.data(), bytes.size());
    const BoxView input = binaryFile
                              ? DumpView(bytes.data(), bytes.size(), PreviewKind::kInputFile)
                              : TextView(bytes.data(), bytes.size(), PreviewKind::kInputFile);
    BoxView output;
    if (decode) {
        std::string text;
        TextWithoutLineBreaks(bytes.data(), bytes.size(), text);
        ByteBuffer decoded;
        decoded.MakeRoom(Base64Decode(nullptr, text, kDefaultAlphabet));
        decoded.SetSize(Base64Decode(decoded.data(), text, kDefaultAlphabet));
        output = IsBinary(decoded.data(), decoded.size())
                     ? DumpView(decoded.data(), decoded.size(), PreviewKind::kHexDump)
                     : TextView(decoded.data(), decoded.size(), PreviewKind::kOutput);
    } else {
        std::string encoded;
        Base64Encode(bytes.data(), bytes.size(), kDefaultAlphabet, encoded);
        WrapLinesInPlace(encoded, 76);
        output = TextView(encoded, PreviewKind::kOutput);
    }
    SetWindowTextA(boxes->Input(), input.text.c_str());
    SetWindowTextA(boxes->Output(), output.text.c_str());
    return NowMs() - start;
}

const FileKind kLargeKinds[] = {
    {"encode", IDC_RADIO_ENCODE, "binary", BinaryBytes},
    {"encode", IDC_RADIO_ENCODE, "text", PlainText},
    {"decode", IDC_RADIO_DECODE, "b64 bin", EncodedBinary},
    {"decode", IDC_RADIO_DECODE, "b64 text", EncodedPlainText},
};

struct LargeRun {
    bool loaded = false;
    double readyMs = 0, silentMs = 0;
    double switchMs = 0, switchSilentMs = 0;
    double copyMs = 0, copySilentMs = 0;
};

// One drop of the file on a fresh window, a switch to the other mode and back, and Copy
// output, each watched for the window's answers.
LargeRun MeasureLargeDrop(const FileKind& kind, const std::string& path) {
    LargeRun run;
    gui::QuorvelProcess app;
    if (!app.WaitUntilReady()) {
        std::fprintf(stderr, "responsiveness: quorvel.exe did not come up\n");
        return run;
    }
    gui::Click(app.Control(kind.radio));
    gui::AnswerWatch watch(app.Dialog());
    run.readyMs = TimeMs([&] {
        run.loaded = gui::DropFiles(app.Dialog(), {path}, 600000) &&
                     gui::WaitUntilIdle(app.Dialog(), 600000);
    });
    run.silentMs = watch.Stop();
    run.loaded =
        run.loaded && gui::GetText(app.Dialog()).find("large file.bin") != std::string::npos;
    gui::AnswerWatch switchWatch(app.Dialog());
    run.switchMs = TimeMs([&] {
        const bool decode = kind.radio == IDC_RADIO_DECODE;
        gui::Click(app.Control(decode ? IDC_RADIO_ENCODE : IDC_RADIO_DECODE));
        gui::Click(app.Control(kind.radio));
    });
    run.switchSilentMs = switchWatch.Stop();
    gui::AnswerWatch copyWatch(app.Dialog());
    run.copyMs = TimeMs([&] { gui::Click(app.Control(IDC_BUTTON_COPY)); });
    run.copySilentMs = copyWatch.Stop();
    return run;
}

int MeasureLargeFiles() {
    std::printf("%-6s %-8s %4s | %8s %8s %8s %6s | %8s %8s %8s %8s | %s\n", "mode", "file", "MiB",
                "ready", "silent", "peer", "ratio", "switch", "silent", "copy", "silent", "result");
    EditBoxes boxes;
    int failures = 0;
    for (const FileKind& kind : kLargeKinds) {
        for (const size_t mib : {1, 5, 16, 64}) {
            gui::TempFolder folder;
            const std::string path = folder.FilePath("large file.bin");
            std::string bytes = kind.make(mib << 20);
            bytes.resize(std::min<size_t>(bytes.size(), kMaxLoadedFile));
            if (!gui::WriteFileBytes(path, bytes)) {
                std::fprintf(stderr, "responsiveness: cannot write %s\n", path.c_str());
                return 1;
            }
            bytes = std::string();
            const bool decode = kind.radio == IDC_RADIO_DECODE;
            // Each twice: the faster time counts (the first read of a fresh file is a cold
            // one, and the machine may be busy), the longer silence.
            const double peer =
                std::min(PeerMs(path, decode, &boxes), PeerMs(path, decode, &boxes));
            const LargeRun first = MeasureLargeDrop(kind, path);
            const LargeRun second = MeasureLargeDrop(kind, path);
            const bool loaded = first.loaded && second.loaded;
            failures += loaded ? 0 : 1;
            const double ready = std::min(first.readyMs, second.readyMs);
            std::printf("%-6s %-8s %4zu | %8.0f %8.0f %8.0f %6.2f | %8.0f %8.0f %8.0f %8.0f | %s\n",
                        kind.mode, kind.name, mib, ready, std::max(first.silentMs, second.silentMs),
                        peer, ready / peer, std::min(first.switchMs, second.switchMs),
                        std::max(first.switchSilentMs, second.switchSilentMs),
                        std::min(first.copyMs, second.copyMs),
                        std::max(first.copySilentMs, second.copySilentMs),
                        loaded ? "ready" : "FAILED");
            std::fflush(stdout);
        }
    }
    std::printf(
        "ready = WM_DROPFILES until the window has handled everything the drop started;\n"
        "silent = the longest wait for the window's answer meanwhile (WM_NULL sent from\n"
        "another thread every 2 ms); peer = the same file read, converted and its previews\n"
        "set into edit boxes in this process; ratio = ready / peer (the target: 2 or less);\n"
        "switch = a click on the other mode's radio button and one back, each converting\n"
        "the whole file; copy = the Copy output button (the whole output to the clipboard);\n"
        "each with the longest wait for an answer meanwhile. Times in ms: the faster of two\n"
        "runs, the longer silence of the two.\n");
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--large") == 0) {
        return MeasureLargeFiles() == 0 ? 0 : 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--file-limit") == 0) {
        return ProbeFileLimit();
    }
    if (argc > 1 && std::strcmp(argv[1], "--files") == 0) {
        return MeasureFiles(false) == 0 ? 0 : 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "--lead-run") == 0) {
        return MeasureLeadRuns(false) == 0 ? 0 : 1;
    }
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const bool typingOnly = argc > 1 && std::strcmp(argv[1], "--typing") == 0;
    const Case cases[] = {
        {"encode", IDC_RADIO_ENCODE, false, 1u << 10, "1KiB"},
        {"encode", IDC_RADIO_ENCODE, false, 1u << 16, "64KiB"},
        {"encode", IDC_RADIO_ENCODE, false, 1u << 20, "1MiB"},
        {"decode/text", IDC_RADIO_DECODE, false, 1u << 10, "1KiB"},
        {"decode/text", IDC_RADIO_DECODE, false, 1u << 16, "64KiB"},
        {"decode/text", IDC_RADIO_DECODE, false, 1u << 20, "1MiB"},
        {"decode/dump", IDC_RADIO_DECODE, true, 1u << 10, "1KiB"},
        {"decode/dump", IDC_RADIO_DECODE, true, 1u << 16, "64KiB"},
        {"decode/dump", IDC_RADIO_DECODE, true, 1u << 20, "1MiB"},
    };
    std::printf("program: %s\n", gui::QuorvelExePath().c_str());
    PrintHeader();
    int failures = 0;
    for (const Case& c : cases) {
        if (quick && c.size > (1u << 16)) {
            continue;
        }
        const std::string input =
            c.radio == IDC_RADIO_DECODE ? EncodedText(c.size, c.binary) : PlainText(c.size);
        Result result;
        result.inputBytes = input.size();
        if (!MeasureProgram(c, input, &result)) {
            ++failures;
            continue;
        }
        MeasureInProcess(c, input, &result);
        PrintRow(c, result);
    }
    std::printf(
        "paste = WM_PASTE of the input into the box, its EN_UPDATE conversion included;\n"
        "convert = a click on the mode's radio button (read the box, convert, set the output);\n"
        "set+cv = WM_SETTEXT of the input and the click (Wine cannot send 1 MiB this way);\n"
        "idleWS = working set before the load; loadWS = peak working set after the load;\n"
        "private = private bytes after the load; endWS = peak working set at the end;\n"
        "end, st = one WM_CHAR typed at the end / at the start of the input, until the output\n"
        "is set (median and max of %d; at the start %d at 1 MiB); burst = the median of as\n"
        "many typed at the end one right after the other; bare cv = the conversion's\n"
        "calls without windows; decode/text and decode/dump: Base64 of text, and of data with\n"
        "zero bytes;\n"
        "e:read, e:set, e:char = edit boxes in this process: read the input, set the\n"
        "output, insert one character; e:tail = the program's output box code given the\n"
        "output with a last line that changes each time.\n",
        kEndRepetitions, Repetitions(1u << 20));
    failures += MeasureLeadRuns(quick);
    if (!typingOnly) {
        failures += MeasureFiles(quick);
    }
    return failures == 0 ? 0 : 1;
}
