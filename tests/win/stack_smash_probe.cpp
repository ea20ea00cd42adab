// Built as the project's code is, with the stack protector: writes past a buffer on its
// stack when asked to ("smash"), and otherwise prints its guard's value.
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" uintptr_t __stack_chk_guard;

namespace {

// The length comes from the command line, so the compiler cannot see the overrun.
__attribute__((noinline)) void Overrun(size_t length) {
    char buffer[16];
    std::memset(buffer, 'x', length);
    std::printf("%c\n", buffer[0]);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "smash") == 0) {
        Overrun(64);
        std::printf("returned\n");  // not reached: the check ends the process
        return 0;
    }
    Overrun(8);
    std::printf("%08lx\n", static_cast<unsigned long>(__stack_chk_guard));
    return 0;
}
