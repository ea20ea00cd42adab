// wintext TITLE CONTROL-ID: prints the text of a control of the top-level window with that
// title, as the bytes of the ANSI code page, without a line break of its own. Lets shell
// tests read what a window shows. Exit code 1 when the window or control does not exist.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: wintext TITLE CONTROL-ID\n", stderr);
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    HWND control = window ? GetDlgItem(window, std::atoi(argv[2])) : nullptr;
    if (control == nullptr) {
        std::fprintf(stderr, "wintext: no control %s in a window \"%s\"\n", argv[2], argv[1]);
        return 1;
    }
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 10000, &length)) {
        return 1;
    }
    std::vector<char> text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_NORMAL, 10000, &copied);
    _setmode(_fileno(stdout), _O_BINARY);  // CR LF stays as the control holds it
    std::fwrite(text.data(), 1, copied, stdout);
    return 0;
}
