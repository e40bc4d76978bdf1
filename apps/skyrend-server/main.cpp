// The dedicated game server: reads its settings file, builds the game server and its rooms, and runs until
// the last room is gone or SIGINT/SIGTERM asks it to stop, which it heeds from its first step on. Exit codes
// are listed in docs/SERVER.md.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "BuildPaths.h"
#include "data/settings/APISettings.h"
#include "data/webservices/APIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/server/DedicatedServerSettings.h"
#include "game/server/MatchServices.h"
#include "game/server/ServerContent.h"
#include "game/server/SkyrendServer.h"
#include "netcode/commands/ConsoleLogger.h"

namespace {

using namespace skyrend;

// Unscoped, so that Run and main can return the values as int. BadSettings also covers a wrong
// argument count.
enum ExitCode : int {
    Stopped = 0,
    Failed = 1,
    BadSettings = 2,
    BadContent = 3,
    NoRoom = 4,
};

// Set by the signal handler and polled by the main thread. Nothing resets it, so one request holds
// through every later check.
std::atomic<bool> stopRequested{false};

// Only stores the flag: logging, locking or stopping the server isn't allowed inside a signal
// handler, so Run does that work when it next polls.
extern "C" void RequestStop(int) {
    stopRequested = true;
}

// The settings file wins over the environment variable, which wins over the path fixed at build
// time.
std::filesystem::path ContentDir(const game::DedicatedServerSettings& settings) {
    if (!settings.ContentDir.empty()) return settings.ContentDir;
    if (const char* dir = std::getenv("SKYREND_CONTENT_DIR")) return dir;
    return SKYREND_CONTENT_DIR;
}

// Between the steps of the start: a stop asked for meanwhile ends the run as one asked for later would.
bool StopRequestedDuringStart(vireo::ConsoleLogger& log) {
    if (!stopRequested) return false;
    log.Log("[SERVER] Stop requested while starting, shutting down");
    return true;
}

// Brings the server up step by step, each step using what the one before produced, and returns an
// ExitCode. Exceptions it doesn't catch end in main as Failed.
int Run(const std::filesystem::path& settingsPath) {
    const auto log = std::make_shared<vireo::ConsoleLogger>();
    game::DedicatedServerSettings settings;
    try {
        settings = game::DedicatedServerSettings::ReadFile(
            settingsPath, std::getenv(game::DedicatedServerSettings::PrivateKeyVariable));
    } catch (const game::DedicatedServerSettingsError& e) {
        log->LogError("[SERVER] {0}", e.what());
        return BadSettings;
    }
    for (const std::string& warning : settings.Warnings) log->LogWarning("[SERVER] {0}", warning);
    // Up to the server's start a plain return is enough, as nothing is running yet; after it,
    // stops go through shutDown.
    if (StopRequestedDuringStart(*log)) return Stopped;

    const std::filesystem::path content = ContentDir(settings);
    std::shared_ptr<data::DataService> data;
    std::shared_ptr<game::ArenaCache> arenas;
    try {
        data = game::ServerContent::LoadStaticData(content, log);
        // The arenas are loaded with the static data, so that must come first.
        arenas = game::ServerContent::LoadArenas(content, *data, *log);
    } catch (const game::ServerContentError& e) {
        log->LogError("[SERVER] {0}", e.what());
        return BadContent;
    }
    if (StopRequestedDuringStart(*log)) return Stopped;

    // Declared before gameServer, so it is destroyed after it on every return path; the server
    // settings hold only a raw pointer to it.
    auto dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    // No storage service: the static data is the content folder's, never read from or kept in a file.
    std::shared_ptr<data::IAPIService> api;
    if (settings.Server.OfflineMode) {
        api = std::make_shared<data::OfflineAPIService>(log, nullptr, data,
                                                        std::make_shared<data::APISettings>(), dispatcher);
    } else {
        api = std::make_shared<data::APIService>(
            log, nullptr, data,
            std::make_shared<data::APISettings>("StaticData.json", settings.APIURL, "",
                                                settings.Server.GameVersion,
                                                data::AuthenticationType::desktop),
            dispatcher);
        // Read only in online mode; without the variable no token is set.
        if (const char* token = std::getenv(game::DedicatedServerSettings::APITokenVariable))
            api->SetJWTAuthToken(token);
    }

    // Moves only the Server part out. Don't read settings.Server below this line; Rooms and
    // PortFile are still intact.
    game::SkyrendServerSettings server = std::move(settings.Server);
    server.APIService = api;
    server.DataService = data;
    server.Arenas = arenas;
    server.CallbackDispatcher = dispatcher.get();
    server.Logger = log;
    server.RoomServicesFactory = [] { return std::make_unique<game::MatchServices>(); };

    std::unique_ptr<game::SkyrendServer> gameServer;
    try {
        gameServer = std::make_unique<game::SkyrendServer>(std::move(server));
        // Templates go in between construction and Start, so the entity table is filled before the
        // server runs.
        game::ServerContent::RegisterEntityTemplates(gameServer->Server().EntityTable());
        gameServer->Start(false);
    } catch (const std::exception& e) {
        log->LogError("[SERVER] The server could not start: {0}", e.what());
        return Failed;
    }
    log->Log("[SERVER] Listening on port {0}", gameServer->Server().Port());
    // The order matters: the server is stopped and destroyed before the dispatcher it points to is
    // disposed.
    const auto shutDown = [&] {
        gameServer->Stop();
        gameServer.reset();
        dispatcher->Dispose();
        log->Log("[SERVER] Server stopped");
        return Stopped;
    };
    if (StopRequestedDuringStart(*log)) return shutDown();

    std::size_t created = 0;
    for (const data::ServerInfo& room : settings.Rooms) {
        // A room that can't be created doesn't end the run: with two of three created, the server
        // carries on. Only zero, which includes an empty room list, leads to NoRoom.
        created += gameServer->CreateRoom(room) ? 1 : 0;
        if (StopRequestedDuringStart(*log)) return shutDown();
    }
    if (created == 0) {
        log->LogError("[SERVER] No room could be created");
        gameServer->Stop();
        return NoRoom;
    }
    // Reached only once a room exists, so the port isn't written for a run that ends in NoRoom. A
    // failed write is only a warning.
    if (!settings.PortFile.empty()) {
        std::ofstream out(settings.PortFile, std::ios::trunc);
        out << gameServer->Server().Port() << '\n';
        if (!out) log->LogWarning("[SERVER] Could not write the port file {0}", settings.PortFile.string());
    }

    while (gameServer->IsRunning() && !stopRequested) {
        // An exception from a callback is logged and the loop goes on, so one failing callback
        // doesn't take down the running rooms.
        try {
            dispatcher->Update();
        } catch (const std::exception& e) {
            log->LogException(e);
        }
        // Limits the loop to about 100 updates a second; a stop request is noticed after at most
        // one sleep and one update.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (stopRequested) log->Log("[SERVER] Stop requested, shutting down");
    // Both ways out of the loop, the server no longer running or a signal, return Stopped.
    return shutDown();
}

}  // namespace

int main(int argc, char** argv) {
    // First of all, so that a stop asked for while the server starts is heeded like a later one.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (argc != 2) {
        std::cerr << "usage: skyrend-server <settings.json>\n";
        return BadSettings;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& e) {
        // Written to cerr because the logger belongs to Run and is gone by now.
        std::cerr << "[SERVER] Fatal: " << e.what() << '\n';
        return Failed;
    }
}
