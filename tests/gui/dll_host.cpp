// A program that restricts nothing about where its DLLs come from and waits to be ended:
// the planted DLLs' tests show with it that a planted DLL is found and leaves its marker.
#include <windows.h>

int main() {
    Sleep(120000);
    return 0;
}
