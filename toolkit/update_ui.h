#pragma once

namespace tk {

// The base through which a dialog would have controls enabled and checked from an update
// map. The program's dialogs set their controls directly and list no control in such a map,
// so the base holds no state.
template <class T>
class CUpdateUI {
protected:
    CUpdateUI() = default;
    ~CUpdateUI() = default;
};

}  // namespace tk
