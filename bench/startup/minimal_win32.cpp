// The peer of the start-up benchmark: the least a Win32 program built with the product's
// toolchain and link options does, starting and ending at once.
#include <windows.h>

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*tail*/, int /*show*/) {
    return 0;
}
