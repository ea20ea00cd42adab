// Prints what the user guide must tell, as the program itself has it, one fact a line:
//   trigger TEXT   each text that makes a command line start-up commands ("-e", "-t:", ...)
//   limit NAME N   the size limits: input-box (typed or pasted text), file (a loaded
//                  file), preview (the most of a text a box shows at once)
// The user guide's test checks that it explains each of them.
#include <cstdio>
#include <string>

#include "cmdline/startup_options.h"
#include "core/preview.h"
#include "ui/exit_codes.h"
#include "core/input_limits.h"

int main() {
    for (const char prefix : {'-', '/'}) {
        for (char name = '!'; name <= '~'; ++name) {
            const std::string option = std::string(1, prefix) + name;
            if (HoldsStartupTrigger(option)) {
                std::printf("trigger %s\n", option.c_str());
            } else if (HoldsStartupTrigger(option + ":")) {
                std::printf("trigger %s:\n", option.c_str());
            }
        }
    }
    std::printf("limit input-box %lu\n", static_cast<unsigned long>(kMaxInputText));
    std::printf("limit file %lu\n", static_cast<unsigned long>(kMaxLoadedFile));
    std::printf("limit preview %lu\n", static_cast<unsigned long>(kPreviewBound));
    for (const int code :
         {exit_code::kDone, exit_code::kClosedWithEnter, exit_code::kClosedWithCancel,
          exit_code::kStartupCommandFailed, exit_code::kSettingsNotSaved, exit_code::kNoWindow}) {
        std::printf("exit %d\n", code);
    }
    return 0;
}
