// Reaches std::terminate as a program error would, with the program's terminate handler
// linked in: terminate_probe noexcept|uncaught. Writes "before" first, and would write
// more if the process went on, or if functions registered with atexit ran.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

void SayAtExit() {
    std::puts("atexit ran");
    std::fflush(stdout);
}

[[noreturn]] void Throw() {
    throw std::runtime_error("nobody catches this");
}

void ThrowOutOfNoexcept() noexcept {
    Throw();
}

}  // namespace

int main(int argc, char** argv) {
    std::atexit(SayAtExit);
    std::puts("before");
    std::fflush(stdout);
    if (argc == 2 && std::strcmp(argv[1], "noexcept") == 0) {
        ThrowOutOfNoexcept();
    } else if (argc == 2 && std::strcmp(argv[1], "uncaught") == 0) {
        Throw();
    }
    std::puts("after");
    return 0;
}
