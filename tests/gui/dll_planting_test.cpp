// DLLs planted beside the program, as a download folder can hold them: a probe DLL,
// copied under the names of system DLLs that a program loads by name, leaves a marker
// when a process loads it. Wine is told to prefer such native DLLs to its own. The
// program must load none of them: not when it runs its start-up commands and quits, not
// with its window shown and closed, not with its file dialogs open, and not when it
// loads such a DLL by name later on. A program that restricts nothing loads every one:
// that shows the probes work.
//
// Wine's own DLLs that load before the program's first instruction (its comctl32 loads
// uxtheme, its user32 imm32 and version) and its delayed imports (msimg32, winmm, ...)
// search the program's folder whatever the program does; their names are not planted,
// as they would show Wine's loader, not the program.
#include "tests/gui/quorvel_driver.h"

#include "res/resource.h"

#include <windows.h>

#include <psapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using gui::UniqueHandle;

// System DLLs that are loaded by name after start-up (the desktop window manager, the
// property system, user profiles, the server service's client, the printer dialogs'
// pages, which Wine's comdlg32 imports through winspool.drv), and some that Wine 8 lacks
// (the crypto base, the profile API, the shell's sharing, links and offline files): a
// process that searches only the system folder then loads nothing, which is as safe.
// Wine's oleacc, explorerframe and sspicli are left out: planted under those names the
// probe was mapped without its entry point running, so it could not show itself.
const char* const kPlanted[] = {"dwmapi",    "propsys", "userenv", "srvcli",   "compstui",
                                "cryptbase", "profapi", "ntshrui", "linkinfo", "cscapi"};
// Of those, the ones Wine has.
const size_t kPlantedThatWineHas = 5;

std::string ProbePath() {
    return gui::DosPathFromHost(PLANTED_DLL_PATH);
}

// An environment variable set for the programs started while the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        char old[4096] = {};
        const DWORD length = GetEnvironmentVariableA(name, old, sizeof old);
        had_ = length > 0 && length < sizeof old;
        old_ = had_ ? old : "";
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedVariable() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// Wine prefers a native DLL of these names, so a planted one would be taken if found.
class NativePlantedDlls {
public:
    NativePlantedDlls() : overrides_("WINEDLLOVERRIDES", Overrides()) {}

private:
    static std::string Overrides() {
        char old[4096] = {};
        const DWORD length = GetEnvironmentVariableA("WINEDLLOVERRIDES", old, sizeof old);
        std::string value = length > 0 && length < sizeof old ? std::string(old) + ";" : "";
        for (const char* name : kPlanted) {
            value += std::string(name) + ",";
        }
        value.back() = '=';
        return value + "n,b";
    }

    ScopedVariable overrides_;
};

std::vector<std::pair<std::string, std::string>> PlantedFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : kPlanted) {
        files.emplace_back(ProbePath(), std::string(name) + ".dll");
    }
    return files;
}

// The markers that loaded probes left in the folder.
std::vector<std::string> Markers(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE search = FindFirstFileA((folder + "\\*.loaded").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        names.push_back(entry.cFileName);
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    return names;
}

std::string Lower(std::string text) {
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The process's DLLs that come from the folder.
std::vector<std::string> DllsFrom(HANDLE process, const std::string& folder) {
    HMODULE modules[512];
    DWORD bytes = 0;
    std::vector<std::string> found;
    if (!EnumProcessModules(process, modules, sizeof modules, &bytes)) {
        found.push_back("(modules unknown)");
        return found;
    }
    const std::string prefix = Lower(folder + "\\");
    for (DWORD i = 0; i < bytes / sizeof(HMODULE); ++i) {
        char path[MAX_PATH] = {};
        GetModuleFileNameExA(process, modules[i], path, MAX_PATH);
        const std::string lower = Lower(path);
        if (lower.compare(0, prefix.size(), prefix) == 0 &&
            lower.compare(lower.size() - 4, 4, ".exe") != 0) {
            found.push_back(path);
        }
    }
    return found;
}

// Loads the DLL by name in the other process with LoadLibraryW, on a thread of that
// process: the search order is the process's own. The loaded DLL's path, or "" when
// nothing was loaded.
std::string LoadByNameIn(HANDLE process, const std::string& name) {
    const std::wstring wide = gui::WideFromAnsi(name);
    const SIZE_T size = (wide.size() + 1) * sizeof(wchar_t);
    void* remote = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    if (remote == nullptr || !WriteProcessMemory(process, remote, wide.c_str(), size, nullptr)) {
        return "(no memory in the process)";
    }
    // kernel32 lies at the same address in every process of the session.
    const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryW")));
    UniqueHandle thread(CreateRemoteThread(process, nullptr, 0, loadLibrary, remote, 0, nullptr));
    DWORD module = 0;
    if (!thread.IsValid() || WaitForSingleObject(thread.Get(), gui::kDefaultTimeoutMs) != 0 ||
        !GetExitCodeThread(thread.Get(), &module)) {
        return "(no thread in the process)";
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    char path[MAX_PATH] = {};
    if (module == 0 ||
        !GetModuleFileNameExA(process, reinterpret_cast<HMODULE>(static_cast<uintptr_t>(module)),
                              path, MAX_PATH)) {
        return "";
    }
    return path;
}

std::string SystemFolder() {
    char folder[MAX_PATH] = {};
    GetSystemDirectoryA(folder, MAX_PATH);
    return folder;
}

// A file dialog of the program, shown by the main dialog's button, or null.
HWND OpenFileDialog(const gui::QuorvelProcess& app, int button) {
    PostMessageA(app.Dialog(), WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(app.Control(button)));
    for (int i = 0; i < 3000; ++i) {
        if (HWND dialog = gui::OwnedWindow(app.ThreadId(), app.Dialog(), "#32770")) {
            return dialog;
        }
        Sleep(5);
    }
    return nullptr;
}

void CloseFileDialog(const gui::QuorvelProcess& app, HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    for (int i = 0; i < 3000 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) {
        Sleep(5);
    }
    EXPECT_FALSE(IsWindow(dialog) && IsWindowVisible(dialog)) << "the file dialog stays";
    EXPECT_TRUE(gui::WaitUntilIdle(app.Dialog()));
}

gui::LaunchOptions Planted(const std::string& arguments) {
    gui::LaunchOptions options;
    options.arguments = arguments;
    options.filesBeside = PlantedFiles();
    return options;
}

using Names = std::vector<std::string>;

TEST(DllPlantingTest, AProgramThatRestrictsNothingLoadsEveryPlantedDll) {
    const NativePlantedDlls native;
    gui::TempFolder folder;
    const std::string host = folder.FilePath("host.exe");
    ASSERT_TRUE(CopyFileA(gui::DosPathFromHost(DLL_HOST_PATH).c_str(), host.c_str(), FALSE));
    for (const auto& file : PlantedFiles()) {
        ASSERT_TRUE(CopyFileA(file.first.c_str(), folder.FilePath(file.second).c_str(), FALSE));
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::string commandLine = "\"" + host + "\"";
    ASSERT_TRUE(CreateProcessA(host.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               folder.Path().c_str(), &startup, &info));
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);

    Names expected;
    for (const char* name : kPlanted) {
        SCOPED_TRACE(name);
        EXPECT_EQ(LoadByNameIn(process.Get(), name), "") << "the probe refuses to stay";
        expected.push_back(std::string(name) + ".dll.loaded");
    }
    TerminateProcess(process.Get(), 0);
    WaitForSingleObject(process.Get(), gui::kDefaultTimeoutMs);
    Names markers = Markers(folder.Path());
    std::sort(markers.begin(), markers.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(markers, expected);
}

TEST(DllPlantingTest, StartUpCommandsThatQuitLoadNoPlantedDll) {
    const NativePlantedDlls native;
    gui::QuorvelProcess app(Planted("-e -t:abc -c -q"));
    ASSERT_TRUE(app.Started());
    DWORD exitCode = 99;
    ASSERT_TRUE(app.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(Markers(app.Folder()), Names());
}

TEST(DllPlantingTest, TheWindowAndItsFileDialogsLoadNoPlantedDll) {
    const NativePlantedDlls native;
    gui::QuorvelProcess app(Planted("-e -t:abc"));
    ASSERT_TRUE(app.WaitUntilReady());
    EXPECT_EQ(DllsFrom(app.ProcessHandle(), app.Folder()), Names());
    for (const int button : {IDC_BUTTON_LOAD, IDC_BUTTON_SAVE}) {
        SCOPED_TRACE(button == IDC_BUTTON_LOAD ? "open dialog" : "save dialog");
        HWND dialog = OpenFileDialog(app, button);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(gui::WaitUntilIdle(app.Dialog()));
        EXPECT_EQ(DllsFrom(app.ProcessHandle(), app.Folder()), Names());
        CloseFileDialog(app, dialog);
    }
    PostMessageA(app.Dialog(), WM_CLOSE, 0, 0);
    DWORD exitCode = 99;
    ASSERT_TRUE(app.WaitForExit(&exitCode));
    EXPECT_EQ(exitCode, 2u);
    EXPECT_EQ(Markers(app.Folder()), Names());
}

TEST(DllPlantingTest, ADllTheProgramLoadsByNameComesFromTheSystemFolder) {
    const NativePlantedDlls native;
    gui::QuorvelProcess app(Planted("-e -t:abc"));
    ASSERT_TRUE(app.WaitUntilReady());
    const std::string system = Lower(SystemFolder() + "\\");
    for (size_t i = 0; i < std::size(kPlanted); ++i) {
        SCOPED_TRACE(kPlanted[i]);
        const std::string path = Lower(LoadByNameIn(app.ProcessHandle(), kPlanted[i]));
        if (i < kPlantedThatWineHas) {
            EXPECT_EQ(path.compare(0, system.size(), system), 0) << path;
        } else {
            EXPECT_EQ(path, "") << "the system has none";
        }
    }
    EXPECT_EQ(Markers(app.Folder()), Names());
}

}  // namespace
