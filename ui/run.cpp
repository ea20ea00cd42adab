#include "ui/run.h"

#include "cmdline/startup_commands.h"
#include "settings/app_settings.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"
#include "ui/exit_codes.h"
#include "ui/main_dlg.h"

int Run(const ProcessCommandLine& commandLine, int showCommand) {
    tk::CMessageLoop loop;
    tk::MessageLoopRegistration registration(tk::g_module, loop);
    CMainDlg dialog;
    AppSettings settings;
    dialog.m_settings = &settings;
    StartupCommands startup(dialog.Model(), dialog, commandLine);
    dialog.UseStartupCommands(&startup);

    // Start-up commands may destroy the window before creation returns; any other window
    // that could not be created is a failed start.
    if (dialog.Create(nullptr, 0) == nullptr) {
        if (!startup.ClosedWindow()) {
            return exit_code::kNoWindow;
        }
        if (startup.Failed()) {
            return exit_code::kStartupCommandFailed;
        }
        return dialog.SettingsSaved() ? exit_code::kDone : exit_code::kSettingsNotSaved;
    }
    dialog.ShowWindow(showCommand);
    const int exitCode = loop.Run();
    registration.Unregister();
    return exitCode;
}
