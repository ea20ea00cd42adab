#include "ui/failure_box.h"

namespace {

// The program's name: the window title with the version would make the box a second
// window of that title.
constexpr char kCaption[] = "Quorvel";

}  // namespace

void ShowFailure(HWND owner, const std::string& text) {
    const HWND top = owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr;
    ::MessageBoxA(top, text.c_str(), kCaption, MB_OK | MB_ICONERROR);
}
