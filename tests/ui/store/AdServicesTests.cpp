// The rewarded-video service: the SDK's callbacks, from a thread of their own, become exactly one success
// per rewarded video at the next tick (rewarded then closed, closed then rewarded), none for a video closed
// without a reward, a failure for a show that failed; the music is muted while a video is open. The stub
// never offers a video.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordingLog.h"
#include "ui/store/AdServices.h"

namespace skyrend::ui {
namespace {

// Drives the rewarded-video service with a fake SDK that writes each call down as text, and counts
// the service's success and failure signals. The SDK callbacks are made on a separate std::thread,
// while Tick and the signal handlers run on the test's own thread. A video's path is callback,
// pending state in the service, Tick, then the signals and the music function. One test checks the
// order of callbacks, one runs both threads at once, and one covers starting the SDK and refusing
// a show.
struct Sdk final : IAdsSdk {
    bool Available = true;
    std::vector<std::string> Calls;
    void Start(const std::string& key, const std::string& user) override {
        Calls.push_back("start " + key + " " + user);
    }
    bool IsRewardedVideoAvailable() const override { return Available; }
    // No placement is ever capped here, which leaves Available as the one answer a test changes.
    bool IsPlacementCapped(const std::string&) const override { return false; }
    void ShowRewardedVideo(const std::string& placement) override { Calls.push_back("show " + placement); }
    void SetPaused(bool paused) override { Calls.push_back(paused ? "pause" : "resume"); }
};

// Plain ints are enough, since the signals fire inside Tick and only the test's thread reads or
// writes them.
struct Outcomes {
    int Successes = 0;
    int Failures = 0;
    void Success() { ++Successes; }
    void Failure() { ++Failures; }
};

TEST(RewardedVideoAdService, CallbacksFromAnotherThreadGiveOneOutcomePerVideoAtTheTick) {
    const struct {
        const char* name;
        std::function<void(RewardedVideoAdService&)> callbacks;
        int successes, failures;
        // The values the music function must receive, in order; a show that failed never opened a
        // video, so its list is empty.
        std::vector<bool> music;
    } cases[] = {
        {"rewarded, then closed",
         [](RewardedVideoAdService& s) {
             s.OnRewardedVideoAdOpenedEvent();
             s.OnRewardedVideoAdRewardedEvent();
             s.OnRewardedVideoAdClosedEvent();
         },
         1,
         0,
         {true, false}},
        {"closed, then rewarded",
         [](RewardedVideoAdService& s) {
             // The close alone must not settle the video as unrewarded, because the reward follows
             // it and still has to count once.
             s.OnRewardedVideoAdOpenedEvent();
             s.OnRewardedVideoAdClosedEvent();
             s.OnRewardedVideoAdRewardedEvent();
         },
         1,
         0,
         {true, false}},
        {"closed without a reward",
         [](RewardedVideoAdService& s) {
             s.OnRewardedVideoAdOpenedEvent();
             s.OnRewardedVideoAdClosedEvent();
         },
         0,
         0,
         {true, false}},
        {"show failed", [](RewardedVideoAdService& s) { s.OnRewardedVideoAdShowFailedEvent(); }, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> music;
        // A new service for each case carries no pending state over. The list it writes to is
        // declared earlier and so outlives it.
        RewardedVideoAdService service(std::make_shared<Sdk>(), "abcd1234", nullptr,
                                       [&](bool muted) { music.push_back(muted); });
        Outcomes outcomes;
        service.RewardedAdSucceeded.Register(&outcomes, &Outcomes::Success);
        service.RewardedAdFailed.Register(&outcomes, &Outcomes::Failure);
        std::thread sdkThread([&] { c.callbacks(service); });
        // After the join all callbacks have been made, so a success counted before Tick could only
        // have come from the SDK's thread.
        sdkThread.join();
        EXPECT_EQ(outcomes.Successes, 0) << "nothing before the tick";
        service.Tick();
        // The second tick shows that the first used the outcome up; a reward left pending would
        // count 2.
        service.Tick();
        EXPECT_EQ(outcomes.Successes, c.successes);
        EXPECT_EQ(outcomes.Failures, c.failures);
        EXPECT_EQ(music, c.music) << "muted and unmuted in one tick, in that order";
        // The counters are declared after the service and destroyed before it, so they are
        // unregistered while both exist.
        service.RewardedAdSucceeded.UnRegister(&outcomes, &Outcomes::Success);
        service.RewardedAdFailed.UnRegister(&outcomes, &Outcomes::Failure);
    }
}

TEST(RewardedVideoAdService, ManyVideosWatchedOnTheSdksThreadWhileTheMainThreadTicks) {
    RewardedVideoAdService service(std::make_shared<Sdk>(), "abcd1234", nullptr, {});
    Outcomes outcomes;
    service.RewardedAdSucceeded.Register(&outcomes, &Outcomes::Success);
    constexpr int Videos = 200;
    // An atomic copy of the success count, as the SDK thread may not read the plain int. For video
    // 0 the thread spins while this is 0; the tick that tells the success stores 1 and lets video
    // 1 open.
    std::atomic<int> watched{0};
    std::thread sdkThread([&] {
        for (int i = 0; i < Videos; ++i) {
            service.OnRewardedVideoAdOpenedEvent();
            service.OnRewardedVideoAdRewardedEvent();
            service.OnRewardedVideoAdClosedEvent();
            // The next video opens once the main thread has told this one's success.
            while (watched.load() == i) std::this_thread::yield();
        }
    });
    while (outcomes.Successes < Videos) {
        const int before = outcomes.Successes;
        service.Tick();
        // The store comes before the loop's condition is tested again, so the 200th success is
        // passed on too; without it the thread would spin at i = 199 and the join would never
        // return.
        if (outcomes.Successes != before) watched = outcomes.Successes;
        std::this_thread::yield();
    }
    sdkThread.join();
    // One more tick with nothing pending would expose a success told twice, as 201.
    service.Tick();
    EXPECT_EQ(outcomes.Successes, Videos);
    service.RewardedAdSucceeded.UnRegister(&outcomes, &Outcomes::Success);
}

TEST(RewardedVideoAdService, ShowsOnlyAnAvailableVideoAndStartsAtEveryAuthentication) {
    auto sdk = std::make_shared<Sdk>();
    auto log = std::make_shared<test::RecordingLog>();
    RewardedVideoAdService service(sdk, "abcd1234", log, {});
    // Two users in a row give two starts, each with its own id; the service does not skip the
    // second.
    service.OnUserAuthenticated(7);
    service.OnUserAuthenticated(8);
    service.ShowRewardedVideo();
    sdk->Available = false;
    service.ShowRewardedVideo();
    // The whole list is compared, so it also proves that the second show never reached the SDK.
    // The caller passes no placement; the name comes from the service.
    EXPECT_EQ(sdk->Calls, (std::vector<std::string>{"start abcd1234 7", "start abcd1234 8",
                                                    "show DefaultRewardedVideo"}));
    EXPECT_EQ(log->Lines().back(),
              "Error: Trying to show a rewarded video when rewarded videos aren't available!");

    StubAdService stub;
    EXPECT_FALSE(stub.CanShowRewardedVideo());
    EXPECT_TRUE(stub.IsRewardedVideoPlacementCapped());
}

}  // namespace
}  // namespace skyrend::ui
