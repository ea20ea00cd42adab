#pragma once

#include <windows.h>

#include <vector>

namespace tk {

// Deferred enabling and checking of a dialog's controls: handlers record the state
// they want with UIEnable and UISetCheck, and UIUpdateChildWindows applies what has
// changed since the last call. Only the control ids in T's update map, a static member
// `const std::vector<int>& GetUpdateUIMap()`, are tracked; requests for other ids are
// ignored. T is the dialog class and must derive from CWindow.
template <class T>
class CUpdateUI {
public:
    void UIEnable(int id, bool enable) {
        if (State* state = Find(id); state != nullptr && state->enabled != enable) {
            state->enabled = enable;
            state->changed = true;
        }
    }

    void UISetCheck(int id, UINT check) {
        if (State* state = Find(id); state != nullptr && state->check != check) {
            state->check = check;
            state->changed = true;
        }
    }

    void UIUpdateChildWindows() {
        const HWND dialog = static_cast<T*>(this)->m_hWnd;
        for (State& state : States()) {
            if (!state.changed) {
                continue;
            }
            const HWND control = ::GetDlgItem(dialog, state.id);
            ::EnableWindow(control, state.enabled ? TRUE : FALSE);
            ::SendMessageA(control, BM_SETCHECK, state.check, 0);
            state.changed = false;
        }
    }

protected:
    CUpdateUI() = default;
    ~CUpdateUI() = default;

private:
    struct State {
        int id;
        bool enabled;
        UINT check;
        bool changed;
    };

    std::vector<State>& States() {
        if (m_states.empty()) {
            for (int id : T::GetUpdateUIMap()) {
                m_states.push_back(State{id, true, BST_UNCHECKED, false});
            }
        }
        return m_states;
    }

    State* Find(int id) {
        for (State& state : States()) {
            if (state.id == id) {
                return &state;
            }
        }
        return nullptr;
    }

    std::vector<State> m_states;
};

}  // namespace tk
