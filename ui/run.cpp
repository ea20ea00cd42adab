#include "ui/run.h"

#include "settings/app_settings.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"
#include "ui/exit_codes.h"
#include "ui/main_dlg.h"

int Run(const char* commandLine, const wchar_t* wideCommandLine, int showCommand) {
    tk::CMessageLoop loop;
    tk::MessageLoopRegistration registration(tk::g_module, loop);
    CMainDlg dialog;
    AppSettings settings(commandLine);
    dialog.m_settings = &settings;
    dialog.m_wideCommandLine = wideCommandLine != nullptr ? wideCommandLine : L"";

    // Start-up commands may destroy the window before creation returns; any other window
    // that could not be created is a failed start.
    if (dialog.Create(nullptr, 0) == nullptr) {
        if (!dialog.ClosedByStartupCommands()) {
            return exit_code::kNoWindow;
        }
        if (dialog.StartupCommandFailed()) {
            return exit_code::kStartupCommandFailed;
        }
        return dialog.SettingsSaved() ? exit_code::kDone : exit_code::kSettingsNotSaved;
    }
    dialog.ShowWindow(showCommand);
    const int exitCode = loop.Run();
    registration.Unregister();
    return exitCode;
}
