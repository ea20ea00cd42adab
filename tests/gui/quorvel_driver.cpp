/*
 * Runs a separate copy of the program as a child process and drives its dialog from outside, for
 * GUI tests. Each QuorvelProcess gets a private TempFolder, copies the program and any INI or
 * extra files into it, then starts the copy with that folder as its working directory. Every wait
 * goes through PollUntil. The waits find the main dialog among the main thread's top-level windows
 * and store it in dialog_, which Control() relies on afterwards. The control helpers send bounded
 * messages across processes. DropFiles writes a DROPFILES block into the target's memory.
 * DialogTemplate and ProbeDialog build dialogs inside this process so their layout in dialog units
 * can be compared with the program's.
 */
#include "tests/gui/quorvel_driver.h"

#include "res/resource.h"

#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <sstream>
#include <vector>

namespace gui {

namespace {

// PollUntil sleeps this long between checks, so a condition that becomes true is noticed within
// about 5 ms plus the cost of one check.
constexpr DWORD kPollMs = 5;
// A program that does not answer within this time has hung; the test fails instead.
constexpr UINT kSendTimeoutMs = 30000;

// Runs `done` until it holds or the time is up; true when it held.
template <typename Condition>
bool PollUntil(Condition done, DWORD timeoutMs) {
    // The condition is checked before the deadline, so even with timeoutMs 0 it is evaluated once.
    // The 64-bit tick count does not wrap within a test run.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= deadline) {
            return false;
        }
        Sleep(kPollMs);
    }
}

// True when the window belongs to the process with this id.
bool OfProcess(HWND window, DWORD processId) {
    DWORD windowProcessId = 0;
    GetWindowThreadProcessId(window, &windowProcessId);
    return windowProcessId == processId;
}

// All ten controls that the tests touch must exist. While any is missing, the dialog is not fully
// built, and the waits keep polling.
bool AllControlsExist(HWND dialog) {
    for (int id : {IDC_EDIT_INPUT, IDC_EDIT_OUTPUT, IDC_BUTTON_LOAD, IDC_BUTTON_SAVE,
                   IDC_BUTTON_COPY, IDC_BUTTON_PASTE, IDC_BUTTON_OPTIONS, IDC_RADIO_ENCODE,
                   IDC_RADIO_DECODE, IDC_CHECK_BINARY}) {
        if (GetDlgItem(dialog, id) == nullptr) {
            return false;
        }
    }
    return true;
}

// The process id separates concurrent test processes. The atomically incremented counter separates
// folders made by one process within the same tick.
std::string UniqueFolderName() {
    static LONG counter = 0;
    char name[64];
    std::snprintf(name, sizeof name, "quorvel-gui-%lu-%ld-%llu", GetCurrentProcessId(),
                  InterlockedIncrement(&counter), GetTickCount64());
    return name;
}

}  // namespace

// ---- Handles and files ------------------------------------------------------------------

TempFolder::TempFolder() {
    // GetTempPathA returns a path ending in a backslash, so the unique name is appended directly.
    char base[MAX_PATH + 1] = {};
    GetTempPathA(sizeof base, base);
    path_ = std::string(base) + UniqueFolderName();
    // If this fails, the program copy fails in QuorvelProcess's constructor, and Started() stays
    // false.
    CreateDirectoryA(path_.c_str(), nullptr);
}

// Only plain files at the top level are deleted. Directories, including "." and "..", are skipped,
// so the folder itself is removed only when no subfolders remain.
TempFolder::~TempFolder() {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileA(FilePath(entry.cFileName).c_str());
            }
        } while (FindNextFileA(search, &entry));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

// A leading '/' marks a host path, which is mapped onto Z: with backslashes: "/build/quorvel.exe"
// becomes "Z:\build\quorvel.exe". Empty and other paths are returned unchanged.
std::string DosPathFromHost(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        return path;
    }
    std::string dos = "Z:" + path;
    for (char& c : dos) {
        if (c == '/') {
            c = '\\';
        }
    }
    return dos;
}

std::string QuorvelExePath() {
    // QUORVEL_EXE points the tests at another build of the program, e.g. a changed copy.
    const char* chosen = std::getenv("QUORVEL_EXE");
    // An empty QUORVEL_EXE counts as unset and falls back to the built-in QUORVEL_EXE_PATH.
    return DosPathFromHost(chosen != nullptr && *chosen != '\0' ? chosen : QUORVEL_EXE_PATH);
}

// Sharing read and write lets a file still open in the program be read. Reading stops when
// ReadFile fails or reports 0 bytes at end of file, and the bytes gathered so far are kept.
bool ReadFileBytes(const std::string& path, std::string* bytes) {
    UniqueHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        return false;
    }
    // This is cleared only after the open succeeds, so on a false return *bytes keeps what it held
    // before.
    bytes->clear();
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file.Get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes->append(chunk, got);
    }
    return true;
}

// CREATE_ALWAYS creates or truncates the file. The result is true only when one WriteFile call
// wrote every byte.
bool WriteFileBytes(const std::string& path, const std::string& bytes) {
    UniqueHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.IsValid()) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

// ---- The program's process --------------------------------------------------------------

bool QuorvelProcess::StartAnsi(const std::string& exe, const LaunchOptions& options,
                               PROCESS_INFORMATION* info) const {
    // Quoting keeps a folder with spaces as one argument. The tail is appended after a space only
    // when it is non-empty.
    std::string commandLine = "\"" + exe + "\"";
    if (!options.arguments.empty()) {
        commandLine += " " + options.arguments;
    }
    // CreateProcessA may write into the command-line buffer, so it gets a writable,
    // zero-terminated copy rather than c_str().
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // STARTF_USESHOWWINDOW makes wShowWindow count, handing showCommand to the new process as its
    // start-up show state.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.showCommand);
    // The working directory is the process's own temporary folder, even when exeFolder_ points
    // elsewhere.
    return CreateProcessA(exe.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          folder_.Path().c_str(), &startup, info) != FALSE;
}

bool QuorvelProcess::StartWide(const std::string& exe, const LaunchOptions& options,
                               PROCESS_INFORMATION* info) const {
    // Both the exe path and the working folder are widened with WideFromAnsi. The space before the
    // tail is always written, since this path is taken only with non-empty wideArguments.
    const std::wstring wideExe = WideFromAnsi(exe);
    std::wstring commandLine = L"\"" + wideExe + L"\" " + options.wideArguments;
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.showCommand);
    return CreateProcessW(wideExe.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          WideFromAnsi(folder_.Path()).c_str(), &startup, info) != FALSE;
}

std::wstring WideFromAnsi(const std::string& text) {
    // The first call, with no buffer, returns the needed length; the second fills the string.
    // Empty text, or a failed conversion, yields length 0 and an empty result.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0],
                            length);
    }
    return wide;
}

// folder_ is declared before exeFolder_, so it is already constructed and its Path() is valid in
// this initialiser.
QuorvelProcess::QuorvelProcess(const LaunchOptions& options)
    : exeFolder_(options.exeFolder.empty() ? folder_.Path() : options.exeFolder) {
    const std::string exe = exeFolder_ + "\\" + options.exeName;
    // A copy that runs already cannot be copied over; it is the same program.
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CopyFileA(QuorvelExePath().c_str(), exe.c_str(), FALSE)) {
        // Any failure before CreateProcess leaves process_ empty, so Started() is false and every
        // wait returns false at once.
        return;
    }
    if (options.iniText) {
        // The INI name is the exe name up to its last dot: "quorvel.exe" gives "quorvel.ini" and
        // "a.b.exe" gives "a.b.ini". Without a dot, rfind yields npos and the whole name gets
        // ".ini" appended.
        std::string iniName = options.exeName.substr(0, options.exeName.rfind('.')) + ".ini";
        WriteFileBytes(exeFolder_ + "\\" + iniName, *options.iniText);
    }
    for (const auto& file : options.filesBeside) {
        // FALSE lets the copy overwrite an existing file. The first failed copy stops the start.
        if (!CopyFileA(file.first.c_str(), (exeFolder_ + "\\" + file.second).c_str(), FALSE)) {
            return;
        }
    }
    PROCESS_INFORMATION info = {};
    // The wide start is used only when wideArguments is non-empty, and then `arguments` is
    // ignored.
    if (!(options.wideArguments.empty() ? StartAnsi(exe, options, &info)
                                        : StartWide(exe, options, &info))) {
        return;
    }
    process_ = UniqueHandle(info.hProcess);
    thread_ = UniqueHandle(info.hThread);
    processId_ = info.dwProcessId;
    threadId_ = info.dwThreadId;
}

// Kill runs before the members are destroyed, so the process has ended before folder_ tries to
// delete its files.
QuorvelProcess::~QuorvelProcess() {
    Kill();
}

void QuorvelProcess::Kill() {
    if (Started() && !HasExited()) {
        // Exit code 99. The wait lets termination finish so the copied program file is released.
        TerminateProcess(process_.Get(), 99);
        WaitForSingleObject(process_.Get(), kDefaultTimeoutMs);
    }
}

// Always quorvel.ini in exeFolder_, while the constructor names the written INI after exeName.
std::string QuorvelProcess::IniPath() const {
    return exeFolder_ + "\\quorvel.ini";
}

HWND QuorvelProcess::FindDialog() const {
    // Message boxes share the dialog class "#32770". Requiring the input edit control singles out
    // the main dialog. The dialog may be hidden.
    return FindThreadWindow(threadId_, [this](HWND window) {
        return OfProcess(window, processId_) && ClassName(window) == "#32770" &&
               GetDlgItem(window, IDC_EDIT_INPUT) != nullptr;
    });
}

bool QuorvelProcess::WaitUntilReady(DWORD timeoutMs) {
    if (!Started()) {
        return false;
    }
    return PollUntil(
        [this] {
            // The dialog is looked up again on every poll because it may not exist yet. Storing it
            // in dialog_ is what later Control() calls use.
            dialog_ = FindDialog();
            return dialog_ != nullptr && IsWindowVisible(dialog_) && AllControlsExist(dialog_) &&
                   (IsChecked(Control(IDC_RADIO_ENCODE)) || IsChecked(Control(IDC_RADIO_DECODE)));
        },
        timeoutMs);
}

bool QuorvelProcess::WaitUntilShown(DWORD timeoutMs) {
    if (!Started()) {
        return false;
    }
    const ULONGLONG start = GetTickCount64();
    const bool shown = PollUntil(
        [this] {
            dialog_ = FindDialog();
            return dialog_ != nullptr && IsWindowVisible(dialog_) && AllControlsExist(dialog_);
        },
        timeoutMs);
    // The time left after the dialog appears goes to WaitUntilIdle, keeping the total within
    // timeoutMs. With 15000 and the dialog shown after 4000, the idle wait gets 11000. If time is
    // already spent, it gets 0 and still checks once.
    const ULONGLONG spent = GetTickCount64() - start;
    return shown && WaitUntilIdle(dialog_, spent < timeoutMs ? timeoutMs - spent : 0);
}

HWND QuorvelProcess::WaitForMessageBox(const std::string& caption, DWORD timeoutMs) const {
    if (!Started()) {
        return nullptr;
    }
    // Any dialog of the process without the main dialog's controls, such as a message box.
    const auto isBox = [&](HWND window) {
        return OfProcess(window, processId_) && ClassName(window) == "#32770" &&
               GetDlgItem(window, IDC_EDIT_INPUT) == nullptr && IsWindowVisible(window) &&
               GetText(window) == caption;
    };
    HWND found = nullptr;
    // found is assigned inside the condition; it stays null when the time runs out, so PollUntil's
    // result is not needed.
    PollUntil([&] { return (found = FindThreadWindow(threadId_, isBox)) != nullptr; }, timeoutMs);
    return found;
}

namespace {

BOOL CALLBACK ReadBoxMessage(HWND child, LPARAM message) {
    // Icons are Static controls too, so they are told apart by SS_ICON in the style. Every child
    // is visited, and the last non-empty text wins.
    const bool icon = (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
    if (ClassName(child) == "Static" && !icon) {
        const std::string text = GetText(child);
        if (!text.empty()) {
            *reinterpret_cast<std::string*>(message) = text;
        }
    }
    return TRUE;
}

}  // namespace

std::optional<std::string> QuorvelProcess::TakeErrorBox(DWORD timeoutMs) const {
    const HWND box = WaitForMessageBox("Quorvel", timeoutMs);
    if (box == nullptr) {
        return std::nullopt;
    }
    std::string message;
    EnumChildWindows(box, ReadBoxMessage, reinterpret_cast<LPARAM>(&message));
    // Posting rather than sending returns at once instead of waiting on the box's modal loop. The
    // text was read before the close, while the box still existed.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    // This waits until the box is gone or hidden, so a later WaitForMessageBox does not find the
    // same box again.
    PollUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kDefaultTimeoutMs);
    return message;
}

bool QuorvelProcess::HasExited() const {
    // A zero-timeout wait. Without a process handle the wait fails rather than signalling, so this
    // yields false.
    return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0;
}

bool QuorvelProcess::WaitForExit(DWORD* exitCode, DWORD timeoutMs) {
    // False both when never started and when the process is still running at the deadline.
    // *exitCode is set only on true.
    if (!Started() || WaitForSingleObject(process_.Get(), timeoutMs) != WAIT_OBJECT_0) {
        return false;
    }
    return GetExitCodeProcess(process_.Get(), exitCode) != 0;
}

// ---- Controls -----------------------------------------------------------------------

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // On a timeout or failure, result stays 0, so callers see 0 just as for a real zero answer.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

std::string GetText(HWND window) {
    const LRESULT length = Send(window, WM_GETTEXTLENGTH, 0, 0);
    // One extra element holds the terminating zero that WM_GETTEXT writes. If the length query
    // times out, the buffer is 1 and the text empty.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    const LRESULT copied =
        Send(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    // The copied count, not the buffer size, sets the length, so text that shrank between the two
    // messages is cut correctly.
    return std::string(buffer.data(), static_cast<size_t>(copied));
}

std::wstring GetTextW(HWND window) {
    DWORD_PTR length = 0;
    // Wide messages keep the text out of the ANSI code page, so characters that have no ANSI form
    // survive.
    SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kSendTimeoutMs, &length);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                        SMTO_NORMAL, kSendTimeoutMs, &copied);
    return std::wstring(buffer.data(), static_cast<size_t>(copied));
}

void SetText(HWND window, const std::string& bytes) {
    // WM_SETTEXT is a system message whose string the system copies into the receiving process, so
    // a pointer into this process is valid here.
    Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bytes.c_str()));
}

void TypeBytes(HWND edit, const std::string& bytes) {
    // unsigned char keeps bytes from 0x80 up as their value rather than sign-extending into
    // wParam. lParam 1 is a repeat count of one.
    for (unsigned char byte : bytes) {
        Send(edit, WM_CHAR, byte, 1);
    }
}

void Click(HWND button) {
    Send(button, BM_CLICK, 0, 0);
}

bool IsChecked(HWND button) {
    // Only BST_CHECKED counts. The indeterminate state, and a timed-out send that reads 0, give
    // false.
    return Send(button, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

std::string ClassName(HWND window) {
    // The zeroed buffer makes a failed GetClassNameA give an empty name.
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

namespace {

BOOL CALLBACK MatchWindow(HWND window, LPARAM param) {
    // param points to the (predicate, result) pair in FindThreadWindow. Returning FALSE stops the
    // enumeration at the first match.
    auto* search = reinterpret_cast<std::pair<const std::function<bool(HWND)>*, HWND>*>(param);
    if ((*search->first)(window)) {
        search->second = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindThreadWindow(DWORD threadId, const std::function<bool(HWND)>& matches) {
    // The pair lives on this frame, which is enough because EnumThreadWindows calls back
    // synchronously. The result is null when nothing matches.
    std::pair<const std::function<bool(HWND)>*, HWND> search = {&matches, nullptr};
    EnumThreadWindows(threadId, MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

HWND OwnedWindow(DWORD threadId, HWND owner, const char* className) {
    // Capturing by reference is sufficient because FindThreadWindow finishes before returning.
    return FindThreadWindow(threadId, [&](HWND window) {
        return GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window) &&
               (className == nullptr || ClassName(window) == className);
    });
}

HWND FocusedWindow(DWORD threadId) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // The focus comes from that thread's input state. The result is null when the call fails or
    // nothing has the focus.
    return GetGUIThreadInfo(threadId, &info) ? info.hwndFocus : nullptr;
}

void PostKey(HWND window, UINT virtualKey) {
    // The scan code goes in bits 16 to 23 and a repeat count of 1 in the low word. For the
    // release, bit 30 marks the key as previously down and bit 31 marks it as going up. Both are
    // posted, so use WaitUntilIdle to know they were handled.
    const LPARAM scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) << 16;
    PostMessageA(window, WM_KEYDOWN, virtualKey, scanCode | 1);
    PostMessageA(window, WM_KEYUP, virtualKey, scanCode | 1 | (1u << 30) | (1u << 31));
}

void PostMouseClick(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    // The middle is in client coordinates: an 80 by 24 client area gives (40, 12). The press
    // carries MK_LBUTTON; the release carries no buttons.
    const LPARAM point = MAKELPARAM(client.right / 2, client.bottom / 2);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(window, WM_LBUTTONUP, 0, point);
}

bool WaitUntilIdle(HWND window, DWORD timeoutMs) {
    // The output box is read-only and only ever written by the program with WM_SETTEXT,
    // which its typing limit does not affect: the limit serves as a marker whose posted
    // change shows that everything posted before it has been handled.
    HWND output = GetDlgItem(window, IDC_EDIT_OUTPUT);
    // Each call posts a value that no earlier call posted, so a limit left from a previous wait
    // cannot end this one.
    static UINT marker = 0x10000000;
    const UINT wanted = ++marker;
    // Posting fails when the output control cannot be found, and then the wait reports false at
    // once.
    if (!PostMessageA(output, EM_SETLIMITTEXT, wanted, 0)) {
        return false;
    }
    return PollUntil(
        [&] {
            DWORD_PTR limit = 0;
            // SMTO_ABORTIFHUNG and 1 s per probe keep a hung program from stalling a single probe,
            // leaving PollUntil's deadline in control.
            return SendMessageTimeoutA(output, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, 1000,
                                       &limit) != 0 &&
                   limit == wanted;
        },
        timeoutMs);
}

// thread_ is the last member, so every field Run reads is initialised before the thread starts.
AnswerWatch::AnswerWatch(HWND window, DWORD patienceMs)
    : window_(window), patienceMs_(patienceMs), thread_([this] { Run(); }) {}

AnswerWatch::~AnswerWatch() {
    Stop();
}

// A second call finds the thread no longer joinable and returns the same value. longestMs_ is read
// only after the join, once Run has stopped writing it.
double AnswerWatch::Stop() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
    return longestMs_;
}

void AnswerWatch::Run() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    while (!stop_) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        DWORD_PTR result = 0;
        const bool answered =
            SendMessageTimeoutA(window_, WM_NULL, 0, 0, SMTO_NORMAL, patienceMs_, &result) != 0;
        QueryPerformanceCounter(&end);
        // A timeout while the window no longer exists is not counted as missed. Once the window is
        // gone, sends fail rather than count.
        if (!answered && IsWindow(window_)) {
            missed_ = true;
        }
        // Ticks are converted to milliseconds: a difference of 25,000,000 at a frequency of
        // 10,000,000 is 2500 ms. Timed-out waits count too, so a miss sets the longest to about
        // patienceMs_.
        longestMs_ =
            std::max(longestMs_, (end.QuadPart - start.QuadPart) * 1000.0 / frequency.QuadPart);
        Sleep(2);  // a few answers a stretch are enough; the program's own work goes first
    }
}

namespace {

bool PlaceDrop(HWND window, const std::vector<char>& block, DWORD timeoutMs);

// A DROPFILES block: the header, then each path and its terminating zero, then one zero.
template <typename Char>
std::vector<char> DropBlock(const std::vector<std::basic_string<Char>>& paths) {
    // The header is zeroed, so the drop point is (0, 0). pFiles is the offset of the first path,
    // right after the header. Paths {"a.txt", "b"} add 6 + 2 + 1 = 9 bytes, or 18 in wide text.
    std::vector<char> block(sizeof(DROPFILES), '\0');
    auto* header = reinterpret_cast<DROPFILES*>(block.data());
    header->pFiles = sizeof(DROPFILES);
    header->fWide = sizeof(Char) == sizeof(wchar_t);
    const auto append = [&block](const Char* text, size_t count) {
        const auto* bytes = reinterpret_cast<const char*>(text);
        block.insert(block.end(), bytes, bytes + count * sizeof(Char));
    };
    const Char zero = 0;
    for (const auto& path : paths) {
        append(path.c_str(), path.size() + 1);
    }
    append(&zero, 1);
    return block;
}

}  // namespace

bool DropFiles(HWND window, const std::vector<std::string>& paths, DWORD timeoutMs) {
    return PlaceDrop(window, DropBlock(paths), timeoutMs);
}

bool DropFiles(HWND window, const std::vector<std::wstring>& paths, DWORD timeoutMs) {
    return PlaceDrop(window, DropBlock(paths), timeoutMs);
}

namespace {

bool PlaceDrop(HWND window, const std::vector<char>& block, DWORD timeoutMs) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Only the rights to allocate and write memory are asked for. A failed OpenProcess gives null.
    UniqueHandle process(OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId));
    if (process.Get() == nullptr) {
        return false;
    }
    // Fixed global memory is addressed by its pointer, so the system's DragQueryFileA
    // reads a block placed there like one made by GlobalAlloc.
    void* remote = VirtualAllocEx(process.Get(), nullptr, block.size(), MEM_COMMIT | MEM_RESERVE,
                                  PAGE_READWRITE);
    if (remote == nullptr) {
        return false;
    }
    DWORD_PTR result = 0;
    const bool handled =
        WriteProcessMemory(process.Get(), remote, block.data(), block.size(), nullptr) &&
        SendMessageTimeoutA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(remote), 0, SMTO_NORMAL,
                            timeoutMs, &result) != 0;
    // The block is freed once the send returns, whether or not the message was handled.
    VirtualFreeEx(process.Get(), remote, 0, MEM_RELEASE);
    return handled;
}

}  // namespace

void DialogTemplate::Text(const wchar_t* text) {
    // Each character becomes one WORD, followed by a zero word. An empty string writes only that
    // zero.
    for (; *text != 0; ++text) {
        Word(static_cast<WORD>(*text));
    }
    Word(0);
}

void DialogTemplate::Control(const TemplateControl& control, const wchar_t* text) {
    AlignToDword();
    // WS_CHILD and WS_VISIBLE are always added to the control's own style.
    Dword(control.style | WS_CHILD | WS_VISIBLE);
    Dword(0);  // extended style
    // As in TemplateControl, right and bottom hold the width and height, written here as cx and
    // cy.
    Word(static_cast<WORD>(control.dialogUnits.left));
    Word(static_cast<WORD>(control.dialogUnits.top));
    Word(static_cast<WORD>(control.dialogUnits.right));
    Word(static_cast<WORD>(control.dialogUnits.bottom));
    Word(static_cast<WORD>(control.id));
    // Predefined classes are written as 0xFFFF and their ordinal, and are matched by exact,
    // case-sensitive name. Any other class is written as its name.
    const std::pair<const char*, WORD> predefined[] = {
        {"Button", 0x80}, {"Edit", 0x81}, {"Static", 0x82}, {"ComboBox", 0x85}};
    const auto* found = std::find_if(
        std::begin(predefined), std::end(predefined),
        [&](const auto& entry) { return std::strcmp(entry.first, control.className) == 0; });
    if (found != std::end(predefined)) {
        Word(0xFFFF);
        Word(found->second);
    } else {
        // Each char is widened by its value, which keeps ASCII class names intact.
        const std::wstring name(control.className,
                                control.className + std::strlen(control.className));
        Text(name.c_str());
    }
    Text(text);
    Word(0);  // no creation data
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    // getline splits at LF; a trailing CR is removed, then empty lines are dropped. "a\r\n\r\nb"
    // gives {"a", "b"}.
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        // Every line ends with LF, the last included, and an empty list gives "".
        // Joined(Lines("a\r\n\r\nb")) is "a\nb\n".
        text += line + "\n";
    }
    return text;
}

namespace {

INT_PTR CALLBACK ProbeProc(HWND, UINT message, WPARAM, LPARAM) {
    // TRUE on WM_INITDIALOG lets the system set the default focus. Everything else is left to
    // default dialog handling.
    return message == WM_INITDIALOG;
}

}  // namespace

ProbeDialog::ProbeDialog(const DialogTemplate& dialogTemplate)
    : window_(CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialogTemplate.Get(), nullptr,
                                         ProbeProc, 0)) {}

ProbeDialog::~ProbeDialog() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

RECT ProbeDialog::ToDialogUnits(RECT pixels) const {
    // MapDialogRect turns 4 by 8 dialog units into pixels: base.right is the pixel size of 4
    // horizontal units, base.bottom of 8 vertical ones.
    RECT base = {0, 0, 4, 8};
    MapDialogRect(window_, &base);
    // With base.right 6 and base.bottom 13, a left of 9 pixels gives 9 * 4 / 6 = 6 units, and a
    // height of 26 pixels gives 26 * 8 / 13 = 16. MulDiv rounds.
    return {MulDiv(pixels.left, 4, base.right), MulDiv(pixels.top, 8, base.bottom),
            MulDiv(pixels.right - pixels.left, 4, base.right),
            MulDiv(pixels.bottom - pixels.top, 8, base.bottom)};
}

std::vector<HWND> ChildrenInOrder(HWND dialog) {
    std::vector<HWND> children;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT walks down the Z order. Grandchildren are
    // not included.
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

RECT RectInDialogClient(HWND control, HWND dialog) {
    RECT r;
    GetWindowRect(control, &r);
    // A null source means screen coordinates. The rect's two corners are mapped as two points.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

std::string DescribeRect(const RECT& r) {
    char text[64];
    // %ld matches LONG. Four values of at most 11 characters plus separators fit in 64.
    std::snprintf(text, sizeof text, "%ld, %ld, %ld, %ld", r.left, r.top, r.right, r.bottom);
    return text;
}

}  // namespace gui
