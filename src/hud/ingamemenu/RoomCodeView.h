#pragma once
// Two labels of the in-game menu: the joined room's code ("game.keycode", empty without one), with which
// other players join a custom room, and the current ping, half the netcode client's round-trip time cut
// to whole milliseconds, written only when it changes and emptied while no measurement is there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/client/GameSignals.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class RoomCodeView final : public zarvo::ZarvoBehaviour,
                           public zarvo::IInitialize,
                           public zarvo::IDisposable {
public:
    // What the labels read of the match; the client service's by default.
    struct Source {
        std::function<std::string()> ServerCode;
        // The round-trip time in milliseconds; none without a running match's netcode client.
        std::function<std::optional<float>()> RoundTripTime;
    };
    static Source ClientSource(std::shared_ptr<online::ISkyrendClientService> client);
    // The two labels under `panel`, at its foot.
    static RoomCodeView& Build(engine::GameObject& panel);

    // Designer references.
    engine::ui::Text* CodeText = nullptr;
    engine::ui::Text* PingText = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::PostJoinRoomSignal> PostJoinRoomSignal;
    Source Match;

    void Initialize() override;
    void Dispose() override;
    void OnPostJoinRoom();
    // One frame's ping.
    void Tick();

protected:
    void Update() override { Tick(); }

private:
    std::string _latencyString;
    std::optional<std::int32_t> _lastPing;
    bool _initialized = false;
};

}  // namespace skyrend::hud
