/*
 * Empties the saved chat lines on joining or leaving a room, for as long as it listens between
 * Initialize and Dispose, and binds that history in the container.
 */
#include "hud/chat/ChatHistory.h"

#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/signals/FireIfBound.h"

namespace skyrend::hud {

void ChatHistory::Listen(bool add) {
    // Each call builds the listener anew from the same object and method, which is what ties a
    // removal to its addition.
    zarvo::ListenIfBound(JoinedRoomSignal,
                         vireo::JoinedRoomSignal::ListenerType(this, &ChatHistory::OnJoinedRoom), add);
    zarvo::ListenIfBound(LeftRoomSignal, vireo::LeftRoomSignal::ListenerType(this, &ChatHistory::Clear), add);
}

void ChatHistory::Initialize() {
    // Keeps a second Initialize from adding the listeners twice, as one Dispose removes them once.
    if (_listening) return;
    _listening = true;
    Listen(true);
}

void ChatHistory::Dispose() {
    if (!_listening) return;
    _listening = false;
    Listen(false);
}

void ChatHistoryInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ChatHistory>(container, [](zarvo::IContainer& c) {
        auto history = std::make_shared<ChatHistory>();
        history->JoinedRoomSignal = c.Get<vireo::JoinedRoomSignal>();
        history->LeftRoomSignal = c.Get<vireo::LeftRoomSignal>();
        return history;
    }).NonLazy();
}

}  // namespace skyrend::hud
