/*
 * Lets a test drive the boot flow by hand, one step at a time, without a network, real matchmaking
 * or real downloads. Requests to the doubles are logged as strings or counted, and where a reply
 * is due the handler is kept until the test answers it. Outcomes such as a loaded bundle or the
 * reachability status are public fields, so a test sets them before the code under test asks. The
 * map data works differently: it starts from the real shipped files, cut down and copied to a
 * temporary folder, so the data and storage services work on the copy.
 */
#pragma once
// Doubles of the boot suite: a backend answered by hand, a matcher, a scene loader that records the menu
// requests, a bundle service whose outcome the test sets, visual data, a reachability verifier, user
// settings that count their saves, and a content folder holding the shipped maps and their arena files.

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/boot/BootServices.h"
#include "app/content/IAssetBundleService.h"
#include "app/content/IVisualEffectService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "engine/WaitInstructions.h"
#include "game/server/ServerContent.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/ISceneLoader.h"
#include "support/EngineTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingLog.h"
#include "support/RecordingTelemetry.h"

namespace skyrend::app::test {

// No request is answered on its own: a handler is stored, and the boot code waits until the test
// calls one of the Answer or Fail methods. These use the newest stored handler and leave it in its
// list, so the matching request must have been made first, because back() on an empty vector is
// undefined. The list sizes also tell how often a request was made.
class FakeBackend : public IBootBackend {
public:
    std::vector<std::string> Calls;
    std::vector<data::ResponseHandler<data::Response>> StaticData;
    // Shared by online and offline authentication, so the same answer methods serve both; Calls
    // tells which of the two was asked for.
    std::vector<data::ResponseHandler<data::AccountAccessResponse>> Auths;
    std::vector<data::ResponseHandler<data::GetUserDataResponse>> Inits;
    std::string Content;
    // What a successful initialisation stores in the player cache.
    std::shared_ptr<data::PlayerCache> Cache;
    std::shared_ptr<data::UserData> User = MakeUser(0, {});

    // The id 77 is also the default of AnswerAuthentication, so the stored profile and the
    // authenticated account agree unless a test passes another id.
    static std::shared_ptr<data::UserData> MakeUser(std::int32_t totalGames,
                                                    std::vector<std::string> tutorials) {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = 77;
        user->Profile->TotalGames = totalGames;
        user->TutorialList = std::move(tutorials);
        return user;
    }

    void GetStaticData(data::ResponseHandler<data::Response> handler) override {
        Calls.push_back("static data");
        StaticData.push_back(std::move(handler));
    }
    void Authenticate(const std::string& id, const std::string& token,
                      data::ResponseHandler<data::AccountAccessResponse> handler) override {
        // The quotes keep empty arguments visible: an empty id and token are logged as
        // "authenticate '' ''".
        Calls.push_back("authenticate '" + id + "' '" + token + "'");
        Auths.push_back(std::move(handler));
    }
    void AuthenticateOffline(std::int32_t userID,
                             data::ResponseHandler<data::AccountAccessResponse> handler) override {
        Calls.push_back("authenticate offline " + std::to_string(userID));
        Auths.push_back(std::move(handler));
    }
    void Initialize(data::ResponseHandler<data::GetUserDataResponse> handler) override {
        Calls.push_back("initialize");
        Inits.push_back(std::move(handler));
    }
    std::string ContentLocation() const override { return Content; }

    template <class T>
    static T Answer(bool success, std::string text = {}, std::optional<std::string> error = std::nullopt) {
        T response;
        response.Initialize(success, success ? 200 : 500);
        response.APISuccess = success;
        response.ResponseText = std::move(text);
        if (error) {
            response.Error = std::make_shared<data::ErrorResponse>();
            response.Error->Message = *error;
        }
        return response;
    }
    void AnswerStaticData(const std::string& text) { StaticData.back()(Answer<data::Response>(true, text)); }
    void FailStaticData(const std::string& message) {
        StaticData.back()(Answer<data::Response>(false, {}, message));
    }
    void AnswerAuthentication(std::int32_t userID = 77) {
        // Data and Auth are both created here because the response carries the user id two levels
        // down.
        auto response = Answer<data::AccountAccessResponse>(true);
        response.Data = std::make_shared<data::AccountAccessData>();
        response.Data->Auth = std::make_shared<data::AuthPayload>();
        response.Data->Auth->UserID = userID;
        Auths.back()(response);
    }
    void FailAuthentication(const std::string& message) {
        Auths.back()(Answer<data::AccountAccessResponse>(false, {}, message));
    }
    void AnswerInitialize() {
        // The cache is filled before the handler runs, so a handler that reads the player cache at
        // once finds the user there. The response itself gets no user data. Without a Cache the
        // step is skipped and just the success is reported.
        if (Cache) Cache->UserData = User;
        Inits.back()(Answer<data::GetUserDataResponse>(true));
    }
    // Leaves the player cache as it was, unlike the successful answer.
    void FailInitialize() { Inits.back()(Answer<data::GetUserDataResponse>(false, {}, "api/user.failed")); }
};

// A state machine with no progress of its own: each command logs itself and moves State at once,
// and the test writes State to play what happens later. A restored ticket, for instance, stays in
// Restoring until the test changes it.
class FakeMatcher : public IBootMatcher {
public:
    std::vector<std::string> Calls;
    online::MatcherState State = online::MatcherState::Idle;
    // The state a server restore leaves.
    online::MatcherState AfterServerRestore = online::MatcherState::Idle;

    online::MatcherState CurrentState() const override { return State; }
    void RestorePreviousTicket() override {
        Calls.push_back("restore ticket");
        State = online::MatcherState::Restoring;
    }
    void RestorePreviousServer() override {
        Calls.push_back("restore server");
        State = AfterServerRestore;
    }
    void StartMatching(std::int32_t playlist) override {
        Calls.push_back("start matching " + std::to_string(playlist));
        State = online::MatcherState::Matching;
    }
};

// Loading a menu just notes its id: IsLoading stays false and SceneChanged is not raised. A test
// that needs the event raises it through the reference SceneChanged returns.
class RecordingSceneLoader : public vireo::ISceneLoader {
public:
    std::vector<vireo::ScreenId> Menus;
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId menu, bool) override { Menus.push_back(menu); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

// Initialize does not touch Loaded or Failed; the test sets them to decide how the download ended.
// The asset queries return null, false or zero, so code that needs a real asset cannot be run
// against this double.
class FakeBundles : public AssetBundleServiceFlags {
public:
    bool Loaded = false;
    bool Failed = false;
    int Stops = 0;
    std::vector<std::string> Initializations;

    void RaiseDownloadStart(std::int64_t bytes) {
        // The check lets a test raise the event before the code under test has set a handler; the
        // call then does nothing.
        if (_downloadStart) _downloadStart(bytes);
    }
    void RaiseProgress(const std::string& text, float progress) {
        if (_downloadProgress) _downloadProgress(text, progress);
    }

    bool HasLoaded() const override { return Loaded; }
    bool HasFailed() const override { return Failed; }
    // A coroutine that waits one frame and then ends, so the caller goes through a real
    // suspension. The strings are taken by value because the coroutine frame must own them across
    // that wait.
    engine::Routine Initialize(std::string platform, std::string content, std::optional<ClientManifest>,
                               bool offline, std::optional<ContentHash>) override {
        // Platform "p" with content "c" is logged as "p 'c'", and as "p 'c' offline" when offline
        // is set. The manifest and the hash are not recorded.
        Initializations.push_back(platform + " '" + content + "'" + (offline ? " offline" : ""));
        co_yield engine::WaitForNextFrame{};
    }
    void Reset() override {}
    void StopAllDownloads() override { ++Stops; }
    std::shared_ptr<AssetBundleLoadAsyncOperation> GetAssetAsync(const std::string&, const std::string&,
                                                                 bool) override {
        return nullptr;
    }
    std::shared_ptr<LoadLevelAsyncOperation> GetSceneAsync(const std::string&, const std::string&, bool,
                                                           bool) override {
        return nullptr;
    }
    void UnloadAssetBundle(const std::string&) override {}
    void UnloadAssetBundlesAndDependencies(const std::string&) override {}
    bool AssetBundleContains(const std::string&, const std::string&) override { return false; }
    // The handler is dropped without a call, so code that waits for it would not go on.
    void GetAllAssets(const std::string&, const std::string&, AssetsFoundHandler) override {}
    bool Exist(const std::string&) override { return false; }
    std::shared_ptr<AssetBundleLoadAsyncOperation> ReattemptDownload(const std::string&,
                                                                     const std::string&) override {
        return nullptr;
    }
    std::int64_t GetDeltaDownloadSizeFromInstall() override { return 0; }
};

using skyrend::test::FakeVisualData;

class CountingEffects : public IVisualEffectService {
public:
    int Loads = 0;
    void LoadVisualEffects() override { ++Loads; }
};

// Starts out verified on a local network, so tests about other things need no setup. Writing
// Current directly changes the status silently, while Report also tells the listeners.
class ManualReachability : public vireo::IReachabilityVerifier {
public:
    vireo::ReachabilityStatus Current = vireo::ReachabilityStatus::Verified;
    vireo::DeviceReachability Network = vireo::DeviceReachability::LocalAreaNetwork;

    void Report(vireo::ReachabilityStatus status) {
        // Stored before the event is raised, so a listener that calls Status() reads the new value
        // and not the previous one.
        Current = status;
        _changed.Raise(status);
    }
    vireo::MulticastEvent<vireo::ReachabilityStatus>& StatusChanged() override { return _changed; }
    vireo::DeviceReachability Reachability() const override { return Network; }
    vireo::ReachabilityStatus Status() const override { return Current; }

private:
    vireo::MulticastEvent<vireo::ReachabilityStatus> _changed;
};

class CountingUserSettings : public data::UserSettingsData {
public:
    int Saves = 0;
    // Replaces the base method without calling it, so a save is counted and nothing is written.
    void Save() override { ++Saves; }
};

// The base has the same name in another namespace and must stay fully qualified, as the plain name
// would mean this class. Being a scheduler as well, one object can be passed for both roles, and
// the notifications go to the inherited Calls.
class RecordingTelemetry : public skyrend::test::RecordingTelemetry, public INotificationScheduler {
public:
    void ScheduleShardFillNotification() override { Calls.push_back("shard fill"); }
    void ScheduleFreeStoreItemNotification() override { Calls.push_back("free store item"); }
    void ScheduleChallengeNotifications() override { Calls.push_back("challenges"); }
    void ScheduleNewSeasonNotification() override { Calls.push_back("new season"); }
};

// The shipped static data reduced to the maps that have an arena file, stored where the arena cache reads
// them; with the storage service over the folder.
struct ShippedMaps {
    ShippedMaps() {
        const std::filesystem::path shipped = SKYREND_CONTENT_DIR;
        // A missing or malformed file makes the JSON parser throw, so the fixture fails here and
        // not later with an empty map list.
        std::ifstream(shipped / "StaticData" / "StaticData.json") >> Document;
        nlohmann::json maps = nlohmann::json::array();
        // Needed before the loop, because copy_file does not create the folders of its target.
        std::filesystem::create_directories(ArenaFolder());
        for (const auto& map : Document["maps"]) {
            const std::string asset = map.value("asset", "");
            const std::filesystem::path arena = shipped / "Arena" / (asset + ".dat");
            // An empty asset is skipped by name, as its path would end in a bare ".dat". Of the
            // assets "a", "" and "b" with just a.dat shipped, "a" alone is kept.
            if (asset.empty() || !std::filesystem::exists(arena)) continue;
            maps.push_back(map);
            Assets.push_back(asset);
            // Throws if the target already exists, so two kept maps must not share an asset name.
            std::filesystem::copy_file(arena, ArenaFolder() / (asset + ".dat"));
        }
        Document["maps"] = maps;
        // The reduced document has to be in the folder before the static data is loaded from it on
        // the next line.
        folder.Write("StaticData/StaticData.json", Document.dump());
        data = game::ServerContent::LoadStaticData(folder.Path(), log);
        storage = std::make_shared<data::StorageService>(folder.Path(), folder.Path());
    }
    std::filesystem::path ArenaFolder() const { return folder.Path() / "AppData" / "Arena"; }
    // The path of the original, not of the copy in ArenaFolder, for comparing or restoring a file.
    std::filesystem::path ShippedArena(const std::string& asset) const {
        return std::filesystem::path(SKYREND_CONTENT_DIR) / "Arena" / (asset + ".dat");
    }

    // Declared first, so it is ready when the constructor body runs and is destroyed after the
    // services that were given its path.
    engine::test::TempDir folder;
    nlohmann::json Document;
    // Runs parallel to Document["maps"]: the same maps in the same order, one name for each.
    std::vector<std::string> Assets;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> data;
    std::shared_ptr<data::StorageService> storage;
};

}  // namespace skyrend::app::test
