#pragma once
// Recording and replay playback inside the client game service: the step loop hands this the frame's
// scaled delta in replay mode, and this applies the snapshots that come due to the game client (each
// followed by the messages captured with it), so the handlers, view objects and HUD show the replay as
// they showed the live match. It also switches the game client, the netcode service and the core in and
// out of replay mode, and owns the recorder and its console commands.
//
// Main thread only. The service owns this object; the service and the game client outlive it.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/IVireoService.h"
#include "online/client/ReplayController.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::online {

class ClientReplays final : public IReplayStepper {
public:
    struct Links {
        // Whether the in-process server runs: recordings play only against it.
        std::function<bool()> IsLoopbackRunning;
        // Sends a chat line as the player's chat does.
        std::function<void(const std::string&)> SendChatMessage;
    };

    // `service` and `client` must outlive this object.
    ClientReplays(SkyrendClientService& service, vireo::GameClient& client,
                  std::shared_ptr<vireo::IVireoService> vireoService,
                  std::shared_ptr<zarvo::IZarvoLog> logger,
                  std::function<std::filesystem::path()> persistentDataFolder, Links links);

    // ---- the step loop's seam ----
    void AdvanceReplay(float scaledDelta) override;
    void EndReplay() override;
    void EndRecording() override { _controller.EndRecording(); }
    void BindCommands(vireo::GameEngine& engine) override { engine.BindCommands(_controller); }

    // ---- playback and recording as the console and tools drive them ----
    void BeginRecording(const std::string& filename) override { _controller.BeginRecording(filename); }
    void PlayRecording(const std::string& filename) override { _controller.PlayRecording(filename); }
    void PlayLastRecording() override { _controller.PlayLastRecording(); }
    // The client's own recent history.
    void BeginReplay() override { _controller.BeginReplay(); }
    void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) override {
        _controller.BeginReplay(std::move(buffer));
    }
    void RewindReplay(float seconds) override;
    void FastForwardReplay(float seconds) override;
    // Pauses or resumes playback and the engine's clock with it; nothing outside a replay.
    void SetReplayPause(bool pause) override;
    bool IsRecording() const override { return _controller.IsRecording(); }
    bool IsReplaying() const { return _controller.Player().IsActive(); }

private:
    void OnReplayStarted();
    void Apply(const vireo::WorldSnapshot& snapshot);
    void SetNetworkTime(double time);
    void ApplyJump(const std::optional<ReplayPlayer::Jump>& jump);

    SkyrendClientService& _service;
    vireo::GameClient& _client;
    std::shared_ptr<vireo::IVireoService> _vireoService;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    ReplayController _controller;
    std::vector<const vireo::WorldSnapshot*> _due;
};

}  // namespace skyrend::online
