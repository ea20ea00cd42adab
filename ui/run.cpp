#include "ui/run.h"

#include "settings/app_settings.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"
#include "ui/main_dlg.h"

int Run(const char* commandLine, int showCommand) {
    tk::CMessageLoop loop;
    tk::MessageLoopRegistration registration(tk::g_module, loop);
    CMainDlg dialog;
    AppSettings settings(commandLine);
    dialog.m_settings = &settings;

    // Start-up commands may destroy the window before creation returns.
    if (dialog.Create(nullptr, 0) == nullptr) {
        return 0;
    }
    dialog.ShowWindow(showCommand);
    const int exitCode = loop.Run();
    registration.Unregister();
    return exitCode;
}
