// Prints what the user guide must tell, as the program itself has it, one fact a line:
//   trigger TEXT   each text that makes a command line start-up commands ("-e", "-t:", ...)
//   limit NAME N   the size limits: input-box, binary-file (shown as a hex dump),
//                  unshown-file (a file that start-up commands load and no box shows)
// The user guide's test checks that it explains each of them.
#include <cstdint>
#include <cstdio>
#include <string>

#include "cmdline/startup_options.h"
#include "ui/exit_codes.h"
#include "ui/input_limits.h"

namespace {

// The largest file whose hex dump the input box still takes.
uint64_t LargestDumpedFile() {
    uint64_t size = (uint64_t{kMaxInputText} - 1) / 70 * 16;
    while (size > 0 && HexDumpLength(size) > kMaxInputText) {
        --size;
    }
    while (HexDumpLength(size + 1) <= kMaxInputText) {
        ++size;
    }
    return size;
}

}  // namespace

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
    std::printf("limit binary-file %llu\n", static_cast<unsigned long long>(LargestDumpedFile()));
    std::printf("limit unshown-file %lu\n", static_cast<unsigned long>(kMaxUnshownFile));
    for (const int code :
         {exit_code::kDone, exit_code::kClosedWithEnter, exit_code::kClosedWithCancel,
          exit_code::kStartupCommandFailed, exit_code::kSettingsNotSaved, exit_code::kNoWindow}) {
        std::printf("exit %d\n", code);
    }
    return 0;
}
