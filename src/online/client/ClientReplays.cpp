/*
 * Puts the game client, the network clock and the core into replay mode, plays due snapshots
 * through the client's usual snapshot and message handling, and returns to live processing at the
 * end. The controller's player holds the playback position. Starting a replay calls back into
 * OnReplayStarted, AdvanceReplay then applies what each step makes due, and rewind and
 * fast-forward share ApplyJump.
 */
#include "online/client/ClientReplays.h"

namespace skyrend::online {

ClientReplays::ClientReplays(SkyrendClientService& service, vireo::GameClient& client,
                             std::shared_ptr<vireo::IVireoService> vireoService,
                             std::shared_ptr<zarvo::IZarvoLog> logger,
                             std::function<std::filesystem::path()> persistentDataFolder, Links links)
    : _service(service),
      _client(client),
      _vireoService(std::move(vireoService)),
      _logger(logger),
      _controller(client, logger, std::move(persistentDataFolder),
                  ReplayHooks{std::move(links.IsLoopbackRunning), std::move(links.SendChatMessage),
                              [this] { OnReplayStarted(); }}) {}

void ClientReplays::OnReplayStarted() {
    game::SkyrendGameCore* core = _service.GameInstance();
    if (core == nullptr) {
        // Playback drives the room's core: without one there is nothing to show it.
        _logger->LogError("Game not initialized");
        // No mode switch has been made yet, so ending the player is enough and there is nothing to
        // undo.
        _controller.Player().End();
        return;
    }
    if (_vireoService) _vireoService->SetAutoTickNetworkTime(false);
    _service.SetReplayMode(true);
    _client.SetProcessSnapshots(false);
    SetNetworkTime(_controller.Player().NetworkTime());
    core->FlushPredictedProjectiles();
    _client.ClearState();
}

// Keeps the client's clock and the engine's clock on the same value; without a core only the
// client's is set.
void ClientReplays::SetNetworkTime(double time) {
    _client.SetNetworkTime(time);
    if (game::SkyrendGameCore* core = _service.GameInstance()) core->Engine().NetworkTime = time;
}

void ClientReplays::Apply(const vireo::WorldSnapshot& snapshot) {
    _client.ProcessSnapshot(snapshot);
    // The handlers run as they did live, after the snapshot they came with.
    for (const vireo::WorldSnapshot::CapturedMessage& message : snapshot.CapturedMessages())
        _client.HandleMessage(*message.Message);
}

void ClientReplays::AdvanceReplay(float scaledDelta) {
    ReplayPlayer& player = _controller.Player();
    if (!player.IsActive()) return;
    _due.clear();
    player.Step(scaledDelta, _due);
    // The clock moves before the snapshots are applied, so their handlers read this frame's
    // playback time. A step that makes three snapshots due runs all three at that one time.
    SetNetworkTime(player.NetworkTime());
    for (const vireo::WorldSnapshot* snapshot : _due) Apply(*snapshot);
    _due.clear();
    // Tested after the loop, so the last snapshots are still applied before the replay ends.
    if (player.IsFinished()) _service.EndReplay();
}

void ClientReplays::EndReplay() {
    ReplayPlayer& player = _controller.Player();
    if (!player.IsActive()) return;
    player.End();
    // Without a connection, snapshot processing stays off and the state is left as it is;
    // automatic ticking of network time comes back either way.
    if (_client.Status() == vireo::ConnectionStatus::Connected) {
        _client.SetProcessSnapshots(true);
        if (game::SkyrendGameCore* core = _service.GameInstance()) core->FlushPredictedProjectiles();
        _client.ClearState();
    }
    if (_vireoService) _vireoService->SetAutoTickNetworkTime(true);
}

void ClientReplays::ApplyJump(const std::optional<ReplayPlayer::Jump>& jump) {
    if (!jump) return;
    if (jump->ClearStateFirst) {
        if (game::SkyrendGameCore* core = _service.GameInstance()) core->FlushPredictedProjectiles();
        _client.ClearState();
    }
    SetNetworkTime(jump->Snapshot->Timestamp);
    // A jump applies the snapshot alone: the messages captured with it are not run, unlike in
    // Apply.
    _client.ProcessSnapshot(*jump->Snapshot);
    _service.AddReplayStep();
}

void ClientReplays::RewindReplay(float seconds) {
    ApplyJump(_controller.Player().RewindReplay(seconds));
}

void ClientReplays::FastForwardReplay(float seconds) {
    ApplyJump(_controller.Player().FastForwardReplay(seconds));
}

void ClientReplays::SetReplayPause(bool pause) {
    if (_controller.Player().SetPause(pause)) _service.ApplyReplayPause(pause);
}

}  // namespace skyrend::online
