// Drives a real quorvel.exe from another process: each instance runs from a private
// copy in a fresh temporary folder, so the INI file beside it belongs to one test.
// Every wait is bounded; a process still running when its driver object dies is killed.
#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <functional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/win_handle.h"

namespace gui {

// Long enough for a cold wineserver; a warm one needs well under a second.
inline constexpr DWORD kDefaultTimeoutMs = 15000;

using testing_support::UniqueHandle;

// A new, empty folder under the temporary directory, removed with its files on destruction.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::string& Path() const { return path_; }
    std::string FilePath(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// The built program (or the one that QUORVEL_EXE names); a host path is seen by Wine
// on drive Z:.
std::string QuorvelExePath();
std::string DosPathFromHost(const std::string& path);

bool ReadFileBytes(const std::string& path, std::string* bytes);
// ANSI text in wide text: exact, as every ANSI character has its wide one.
std::wstring WideFromAnsi(const std::string& text);
bool WriteFileBytes(const std::string& path, const std::string& bytes);

struct LaunchOptions {
    std::string arguments;                // the command-line tail
    std::wstring wideArguments;           // the tail in wide text, used instead when given
    int showCommand = SW_SHOWNORMAL;      // handed over through STARTUPINFO
    std::optional<std::string> iniText;   // written as quorvel.ini before the start
    std::string exeName = "quorvel.exe";  // the copy's name, which names the INI file
    // The folder the copy lies in, made by the caller; empty: the process's own fresh
    // folder. Runs started from one folder share the copy there and its INI file.
    std::string exeFolder;
    // (file, name): copied beside the program under that name before it starts.
    std::vector<std::pair<std::string, std::string>> filesBeside;
};

class QuorvelProcess {
public:
    // Copies the program into a fresh folder and starts it; no waiting.
    explicit QuorvelProcess(const LaunchOptions& options = {});
    QuorvelProcess(const QuorvelProcess&) = delete;
    QuorvelProcess& operator=(const QuorvelProcess&) = delete;
    ~QuorvelProcess();

    bool Started() const { return process_.Get() != nullptr; }
    DWORD ProcessId() const { return processId_; }
    DWORD ThreadId() const { return threadId_; }
    HANDLE ProcessHandle() const { return process_.Get(); }
    HANDLE ThreadHandle() const { return thread_.Get(); }
    const std::string& Folder() const { return folder_.Path(); }
    std::string IniPath() const;

    // The main dialog once it exists (hidden or not), or null.
    HWND FindDialog() const;
    // Waits until the dialog is visible with all its controls and the first conversion,
    // which the dialog posts to itself, has selected a mode.
    bool WaitUntilReady(DWORD timeoutMs = kDefaultTimeoutMs);
    // Waits until the dialog is visible with all its controls and has handled what was
    // queued to it by then; unlike WaitUntilReady it asks for no selected mode.
    bool WaitUntilShown(DWORD timeoutMs = kDefaultTimeoutMs);
    // A visible message box of the program with this caption (bytes in the ANSI code
    // page), or null when none comes up within the time.
    HWND WaitForMessageBox(const std::string& caption, DWORD timeoutMs = kDefaultTimeoutMs) const;
    // The message of the program's error box (caption "Quorvel") once it shows within the
    // time, which is then closed with OK; nothing when none shows.
    std::optional<std::string> TakeErrorBox(DWORD timeoutMs = kDefaultTimeoutMs) const;
    HWND Dialog() const { return dialog_; }
    HWND Control(int id) const { return GetDlgItem(dialog_, id); }

    // True with the exit code once the process has ended within the time.
    bool WaitForExit(DWORD* exitCode, DWORD timeoutMs = kDefaultTimeoutMs);
    bool HasExited() const;
    void Kill();

private:
    bool StartAnsi(const std::string& exe, const LaunchOptions& options,
                   PROCESS_INFORMATION* info) const;
    bool StartWide(const std::string& exe, const LaunchOptions& options,
                   PROCESS_INFORMATION* info) const;

    TempFolder folder_;
    std::string exeFolder_;
    UniqueHandle process_;
    UniqueHandle thread_;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    HWND dialog_ = nullptr;
};

// The non-empty lines of a text (an INI file's, say) without their CR, and lines joined
// back with LF: texts compared this way ignore line-break kinds and blank lines.
std::vector<std::string> Lines(const std::string& text);
std::string Joined(const std::vector<std::string>& lines);

// ---- Talking to controls of another process -------------------------------------------

// SendMessageA bounded in time: a hung program yields 0 instead of hanging the test.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Bytes in the ANSI code page, as the program itself sees them.
std::string GetText(HWND window);
std::wstring GetTextW(HWND window);
// Like the program writing a box: a multi-line edit box sends no EN_UPDATE for it.
void SetText(HWND window, const std::string& bytes);
// One WM_CHAR per byte, the way a keyboard's characters arrive; a lead byte and its
// trail byte make one double-byte character. Each character raises EN_UPDATE.
void TypeBytes(HWND edit, const std::string& bytes);
void Click(HWND button);
bool IsChecked(HWND button);
std::string ClassName(HWND window);
// The first top-level window of the thread that `matches` accepts, or null.
HWND FindThreadWindow(DWORD threadId, const std::function<bool(HWND)>& matches);
// A visible window of the thread that `owner` owns, of the class named (any class when
// null), or null.
HWND OwnedWindow(DWORD threadId, HWND owner, const char* className = nullptr);
// The control with the keyboard focus in the given thread, or null.
HWND FocusedWindow(DWORD threadId);
// A key press and release as the keyboard would queue them for the window.
void PostKey(HWND window, UINT virtualKey);
// A mouse click at the middle of the window's client area, queued like real input;
// unlike BM_CLICK it moves the focus to a button as a real click does.
void PostMouseClick(HWND window);
// Drops the files on the window as the shell would: a DROPFILES block with the ANSI
// paths, placed in the window's process, sent as WM_DROPFILES (the program frees it
// with DragFinish). True when the block could be placed and the message was handled.
bool DropFiles(HWND window, const std::vector<std::string>& paths, DWORD timeoutMs = 120000);
// The same with the paths in wide text, as the shell drops them.
bool DropFiles(HWND window, const std::vector<std::wstring>& paths, DWORD timeoutMs = 120000);
// Returns once the program's thread has handled everything queued before: a message
// posted now is handled after those, and the sent one that follows only after it.
bool WaitUntilIdle(HWND window, DWORD timeoutMs = kDefaultTimeoutMs);

// Asks a window for an answer (WM_NULL, SendMessageTimeout) again and again from a thread
// of its own while the object lives: the longest wait for one is the longest stretch in
// which the window did not answer, and a wait that reached `patienceMs` counts as none.
class AnswerWatch {
public:
    explicit AnswerWatch(HWND window, DWORD patienceMs = 120000);
    AnswerWatch(const AnswerWatch&) = delete;
    AnswerWatch& operator=(const AnswerWatch&) = delete;
    ~AnswerWatch();

    // Ends the watch (once); the longest wait in milliseconds.
    double Stop();
    // Whether some wait ran out without an answer.
    bool MissedAnAnswer() const { return missed_; }

private:
    void Run();

    HWND window_;
    DWORD patienceMs_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> missed_{false};
    double longestMs_ = 0;
    std::thread thread_;
};

// A control of one of the program's dialog templates, as a test expects to find it.
struct TemplateControl {
    int id;
    const char* className;  // as GetClassName reports it
    DWORD style;            // besides WS_CHILD | WS_VISIBLE
    const wchar_t* text;
    RECT dialogUnits;  // x, y, width, height
};

// An in-memory dialog template, written word by word (DLGTEMPLATE, DLGITEMTEMPLATE), for
// probe dialogs that this process builds to compare with the program's.
class DialogTemplate {
public:
    void Word(WORD w) { words_.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const wchar_t* text);
    // Each control's entry starts on a DWORD boundary.
    void AlignToDword() {
        if (words_.size() % 2 != 0) {
            Word(0);
        }
    }
    // A control's entry, visible, with the given text: a predefined class by its ordinal,
    // any other by name, no creation data.
    void Control(const TemplateControl& control, const wchar_t* text);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    std::vector<WORD> words_;
};

// A template built as a hidden dialog in this process: it shows what the platform makes of
// each style and rectangle, and the size of a dialog unit in the template's font.
class ProbeDialog {
public:
    explicit ProbeDialog(const DialogTemplate& dialogTemplate);
    ProbeDialog(const ProbeDialog&) = delete;
    ProbeDialog& operator=(const ProbeDialog&) = delete;
    ~ProbeDialog();

    HWND Window() const { return window_; }
    // Pixels back to dialog units: x, y, width, height.
    RECT ToDialogUnits(RECT pixels) const;

private:
    HWND window_ = nullptr;
};

// A dialog's child windows in their Z order, which is the template's order.
std::vector<HWND> ChildrenInOrder(HWND dialog);
// The control's window rectangle in the dialog's client coordinates.
RECT RectInDialogClient(HWND control, HWND dialog);
bool SameRect(const RECT& a, const RECT& b);
// "left, top, right, bottom".
std::string DescribeRect(const RECT& r);

}  // namespace gui
