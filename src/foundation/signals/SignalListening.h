#pragma once
// One call for the add-or-remove step of a listener's set-up and tear-down.

namespace zarvo {

// Registers (`add`) or unregisters `listener` on `signal` (a pointer or shared pointer to a signal);
// an absent signal is skipped.
template <class SignalPtr, class L>
void SetListening(bool add, const SignalPtr& signal, const L& listener) {
    if (!signal) return;
    if (add)
        signal->Register(listener);
    else
        signal->UnRegister(listener);
}

}  // namespace zarvo
