/*
 * Turns the console commands into calls on the recorder, the replay files and the player. Playback
 * from a file runs through PlayRecording, which checks the state and the name, then
 * OpenReplayFile, which loads the snapshots, and ends in BeginReplay, which hands them to the
 * player and fires the ReplayStarted hook. Replays of the client's own history enter at
 * BeginReplay directly.
 */
#include "online/client/ReplayController.h"

#include "netcode/commands/Command.h"

namespace skyrend::online {

// Wraps the fixed folder in a function that returns a copy of it, so both constructors share one
// initialisation path.
ReplayController::ReplayController(vireo::GameClient& client, std::shared_ptr<zarvo::IZarvoLog> logger,
                                   const std::filesystem::path& persistentDataFolder, ReplayHooks hooks)
    : ReplayController(
          client, std::move(logger), [persistentDataFolder] { return persistentDataFolder; },
          std::move(hooks)) {}

ReplayController::ReplayController(vireo::GameClient& client, std::shared_ptr<zarvo::IZarvoLog> logger,
                                   std::function<std::filesystem::path()> persistentDataFolder,
                                   ReplayHooks hooks)
    : _client(client),
      _logger(logger),
      _files(std::move(persistentDataFolder)),
      _hooks(std::move(hooks)),
      _recorder(logger),
      _player(logger) {}

void ReplayController::BeginRecording(std::string filename) {
    const std::optional<std::filesystem::path> path = _files.PathFor(filename);
    if (!path) {
        _logger->LogError("Refused recording name \"{0}\": give a file name without folders", filename);
        return;
    }
    _recorder.Begin(_client, *path);
}

void ReplayController::EndRecording() {
    _recorder.End();
}

void ReplayController::PlayRecording(std::string filename) {
    if (IsRecording()) {
        _logger->LogError("Can't replay while recording, end your recording first");
        return;
    }
    // An unset hook counts as no loopback server, so playback is refused.
    if (!_hooks.IsLoopbackRunning || !_hooks.IsLoopbackRunning()) {
        _logger->LogWarning(
            "Trying to play back a replay in non-loopback mode. Please exit your game and start a new "
            "loopback "
            "game!");
        return;
    }
    if (_hooks.SendChatMessage) {
        _hooks.SendChatMessage(IdleTimeCommand);
        _hooks.SendChatMessage(SkirmishCommand);
    }
    const std::optional<std::filesystem::path> path = _files.PathFor(filename);
    if (!path) {
        _logger->LogError("Refused recording name \"{0}\": give a file name without folders", filename);
        return;
    }
    std::error_code error;
    // The error_code overload returns false for a missing or unreadable path instead of throwing,
    // so both end in the log line below.
    if (!std::filesystem::is_regular_file(*path, error)) {
        _logger->LogError("Failed to open " + path->string() + " for playback: file does not exist");
        return;
    }
    OpenReplayFile(*path);
}

void ReplayController::PlayLastRecording() {
    const std::optional<std::filesystem::path> newest = _files.Newest();
    if (!newest) {
        _logger->LogError("No replays have been saved yet");
        return;
    }
    // The full path passes through PathFor again, which strips the folder prefix and the extension
    // before checking the name. The recording and loopback checks also apply to this command.
    PlayRecording(newest->string());
}

void ReplayController::OpenReplayFile(const std::filesystem::path& path) {
    ReplayLoad load = ReplayFiles::Load(path, _client.EntityTable());
    // A null buffer is the sign of failure; Error then holds the text to log.
    if (!load.Buffer) {
        _logger->LogError(load.Error);
        return;
    }
    _logger->Log("Beginning file playback");
    BeginReplay(std::move(load.Buffer));
}

void ReplayController::BeginReplay() {
    // The player gets a clone, not the client's own buffer. The hook fires only after Begin
    // succeeds, so a refused replay does not switch the client into replay mode.
    if (_player.Begin(_client.CloneSnapshotBuffer(), true) && _hooks.ReplayStarted) _hooks.ReplayStarted();
}

void ReplayController::BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) {
    if (_player.Begin(std::move(buffer), false) && _hooks.ReplayStarted) _hooks.ReplayStarted();
}

void ReplayController::Describe(zarvo::TypeBuilder<ReplayController>& t) {
    using vireo::Command;
    using C = vireo::CommandContext;
    using R = ReplayController;
    t.Name("Skyrend.ReplayController");
    // Both BeginReplay overloads are left out here, so they are reached from code and not by a
    // command.
    t.Method("BeginRecording", &R::BeginRecording, Command("cl_begin_recording", C::Client));
    t.Method("EndRecording", &R::EndRecording, Command("cl_end_recording", C::Client));
    t.Method("PlayRecording", &R::PlayRecording, Command("cl_play_recording", C::Client));
    t.Method("PlayLastRecording", &R::PlayLastRecording, Command("cl_play_last_recording", C::Client));
}

}  // namespace skyrend::online
