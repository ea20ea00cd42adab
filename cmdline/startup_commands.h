#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "cmdline/command_line.h"

class ConversionModel;
class StartupWindow;
struct StartupOptions;

// The start-up decision and the start-up commands: the command line names a file to
// load, holds options to run, or is text for the input box. They drive the model and ask
// the window only for what a window does.
class StartupCommands {
public:
    StartupCommands(ConversionModel& model, StartupWindow& window, ProcessCommandLine commandLine)
        : m_model(model), m_window(window), m_commandLine(std::move(commandLine)) {}
    StartupCommands(const StartupCommands&) = delete;
    StartupCommands& operator=(const StartupCommands&) = delete;

    // Loads the file that the command line names, runs the start-up commands it holds,
    // or puts it into the input box. True when start-up commands ran, whether or not
    // they succeeded.
    bool HandleCommandLine();
    // Parses the command line and runs its options; a parse error is shown in the
    // command-line error box. No exception leaves it.
    void RunStartupCommands();
    // Whether some start-up command could not do its work: its input could not be had,
    // an output file was not written whole, or the clipboard could not be set.
    bool Failed() const { return m_failed; }
    // Whether q destroyed the window while it was being created.
    bool ClosedWindow() const { return m_closedWindow; }

private:
    bool LoadCommandLineFile();
    void RunParsedCommands(const StartupOptions& options);
    bool TakeStartupInput(const StartupOptions& options, std::string* why);
    bool WriteStartupOutputs(const StartupOptions& options, std::string* why);
    bool CopyWholeOutput(uint32_t* error);
    void ShowCommandLineError(const char* what);

    ConversionModel& m_model;
    StartupWindow& m_window;
    const ProcessCommandLine m_commandLine;
    bool m_failed = false;
    bool m_closedWindow = false;
};
