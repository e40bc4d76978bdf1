#pragma once
// Recording and replays as the client's console commands see them: "cl_begin_recording <name>",
// "cl_end_recording", "cl_play_recording <name>", "cl_play_last_recording", plus replays of the client's
// own recent history. It owns the recorder and the player; the client game service steps the player
// (Player().Step) on its frame and applies what comes out, and is told through the hooks when a replay
// begins so that it can switch its client and core into replay mode.
//
// Main thread only. Every refusal is logged and changes nothing.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Reflection.h"
#include "netcode/client/GameClient.h"
#include "online/client/ReplayFiles.h"
#include "online/client/ReplayPlayer.h"
#include "online/client/ReplayRecorder.h"

namespace skyrend::online {

struct ReplayHooks {
    // Whether the in-process server runs: recordings play only against it.
    std::function<bool()> IsLoopbackRunning;
    // Sends a chat line (the room's commands start with "/").
    std::function<void(const std::string&)> SendChatMessage;
    // A replay has begun: stop live snapshots, clear the client's state, set the clocks to the player's.
    std::function<void()> ReplayStarted;
};

class ReplayController {
public:
    static constexpr const char* IdleTimeCommand = "/sv_idle_time 86400";
    static constexpr const char* SkirmishCommand = "/sv_skirmish";

    // `client` must outlive the controller.
    ReplayController(vireo::GameClient& client, std::shared_ptr<zarvo::IZarvoLog> logger,
                     const std::filesystem::path& persistentDataFolder, ReplayHooks hooks);
    // The persistent data folder is asked for when a recording is first named.
    ReplayController(vireo::GameClient& client, std::shared_ptr<zarvo::IZarvoLog> logger,
                     std::function<std::filesystem::path()> persistentDataFolder, ReplayHooks hooks);

    void BeginRecording(std::string filename);
    void EndRecording();
    void PlayRecording(std::string filename);
    void PlayLastRecording();
    // Replays the client's own recent snapshots.
    void BeginReplay();
    void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer);

    bool IsRecording() const { return _recorder.IsRecording(); }
    ReplayPlayer& Player() { return _player; }
    const ReplayPlayer& Player() const { return _player; }
    const ReplayFiles& Files() const { return _files; }

    static void Describe(zarvo::TypeBuilder<ReplayController>& t);

private:
    void OpenReplayFile(const std::filesystem::path& path);

    vireo::GameClient& _client;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    ReplayFiles _files;
    ReplayHooks _hooks;
    ReplayRecorder _recorder;
    ReplayPlayer _player;
};

}  // namespace skyrend::online
