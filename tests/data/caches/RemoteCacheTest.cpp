// The remote cache's clocks and requests: clan staleness, the profile throttle, full-profile and full-clan
// fetches, the suggestion caches and the fill from the local user data.
#include "data/caches/RemoteCacheFixture.h"

namespace skyrend::data::test {
namespace {

// The limit is inclusive: stored at 1000, the clan is 300 seconds old at 1300 and still fresh, and
// 301 seconds old at 1301 and stale.
TEST_F(RemoteCacheTest, ClanIsFreshForClanRefreshSecondsAfterItWasStored) {
    clock.Set(1000);
    cache.SetClan(Clan(50), true);
    const auto clan = cache.GetClan(50);
    ASSERT_NE(clan, nullptr);
    EXPECT_EQ(clan->LastUpdatedTime, 1000);
    clock.Set(1300);
    EXPECT_FALSE(cache.IsClanStale(*clan));
    clock.Set(1301);
    EXPECT_TRUE(cache.IsClanStale(*clan));
    clock.Set(0);  // unknown time: a clan with a time stays fresh
    EXPECT_FALSE(cache.IsClanStale(*clan));
    // A forced stale mark wins even while the time is unknown, when age alone would leave the clan
    // fresh.
    clan->ForceStale();
    EXPECT_TRUE(cache.IsClanStale(*clan));
}

// Without a server time the clan is stored with time 0, which counts as stale. Each request
// therefore goes to the backend again instead of trusting a copy of unknown age.
TEST_F(RemoteCacheTest, ClanStoredBeforeTheServerTimeWasKnownIsFetchedEveryTime) {
    auto reply = std::make_shared<data::GetClanData>();
    reply->Clan = Clan(50);
    reply->Members = std::vector{Profile(8, 50)};
    for (int round = 0; round < 2; ++round) {
        // The callback refers to this vector, which lives for one round only, so the reply has to
        // be given within the same round.
        std::vector<std::shared_ptr<RemoteClanData>> answers;
        cache.RequestFullClanWithMembers(50,
                                         [&](std::shared_ptr<RemoteClanData> c) { answers.push_back(c); });
        ASSERT_EQ(api->clanData.size(), static_cast<std::size_t>(round + 1));
        api->clanData.back().second(Ok(reply));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0]->LastUpdatedTime, 0);
        // A cached clan lists its members by id. The profiles from the reply are not part of this
        // set.
        EXPECT_EQ(answers[0]->Members, (std::set<std::int32_t>{8}));
    }
    clock.Set(5000);  // a reply once the time is known makes the clan fresh
    // The third request is still sent, because the stored copy has time 0. Its reply stamps 5000,
    // and the fourth call finds a fresh clan. The empty callback shows that a caller need not pass
    // one.
    cache.RequestFullClanWithMembers(50, {});
    ASSERT_EQ(api->clanData.size(), 3u);
    api->clanData.back().second(Ok(reply));
    cache.RequestFullClanWithMembers(50, {});
    EXPECT_EQ(api->clanData.size(), 3u);
}

TEST_F(RemoteCacheTest, ProfileThrottleHoldsForProfileRequestMinIntervalAndSurvivesAReset) {
    // A user who was never requested has no timer, so the throttle counts as expired even at time
    // 0.
    EXPECT_TRUE(cache.IsUserProfileThrottleExpired(5, 0));
    cache.UpdateUserProfileThrottleTimer(5, 100);
    // The time is passed in, so the clock plays no part. Measured from 100, 400 is exactly 300
    // seconds and still held back, while 401 is free.
    EXPECT_FALSE(cache.IsUserProfileThrottleExpired(5, 400));
    EXPECT_TRUE(cache.IsUserProfileThrottleExpired(5, 401));
    // Timers are kept per user: the one for user 5 does not hold back user 6.
    EXPECT_TRUE(cache.IsUserProfileThrottleExpired(6, 150));
    LoadUserData();
    // A load empties the cached users but not these timers, or each reload would allow all
    // profiles to be requested again at once.
    EXPECT_FALSE(cache.IsUserProfileThrottleExpired(5, 400));
}

TEST_F(RemoteCacheTest, EachFullProfileReplyGoesToItsOwnCaller) {
    std::vector<std::string> answers;
    cache.RequestFullUser(
        5, [&](std::shared_ptr<RemoteUserData> u) { answers.push_back("a:" + EventRecorder::Id(u)); });
    cache.RequestFullUser(
        6, [&](std::shared_ptr<RemoteUserData> u) { answers.push_back("b:" + EventRecorder::Id(u)); });
    ASSERT_EQ(api->userData.size(), 2u);
    // The second request is answered first. If the cache kept a single pending callback, the two
    // answers would be mixed up here.
    api->userData[1].second(Ok(Profile(6)));
    api->userData[0].second(Failed<ProfileData>());
    EXPECT_EQ(answers, (std::vector<std::string>{"b:6", "a:?"}));
    // The states are 0 for a user who is not cached, 1 for a partial profile and 2 for a full one.
    // A failed reply leaves user 5 at 0.
    EXPECT_EQ(cache.GetUserState(6), 2);
    EXPECT_EQ(cache.GetUserState(5), 0);

    cache.RequestFullUser(
        6, [&](std::shared_ptr<RemoteUserData> u) { answers.push_back("c:" + EventRecorder::Id(u)); });
    EXPECT_EQ(api->userData.size(), 2u);  // a cached full profile is answered at once
    EXPECT_EQ(answers.back(), "c:6");
    cache.SetUser(Profile(6), false);  // a partial profile replaces the full one
    EXPECT_EQ(cache.GetUserState(6), 1);
}

TEST_F(RemoteCacheTest, WithoutABackendAFullFetchIsAnsweredWithNothingAtOnce) {
    // Cleared after SetUp, so only the requests run without a backend. TearDown then disposes the
    // cache in this state too.
    cache.APIService = nullptr;
    std::vector<std::string> answers;
    cache.RequestFullUser(
        5, [&](std::shared_ptr<RemoteUserData> u) { answers.push_back(EventRecorder::Id(u)); });
    cache.RequestFullClanWithMembers(
        50, [&](std::shared_ptr<RemoteClanData> c) { answers.push_back(c ? "clan" : "none"); });
    // Both callbacks run with null before the request returns, so a caller waiting for an answer
    // is not left hanging.
    EXPECT_EQ(answers, (std::vector<std::string>{"?", "none"}));
}

TEST_F(RemoteCacheTest, RepliesAfterDisposeTouchNothing) {
    int answered = 0;
    cache.RequestFullUser(5, [&](std::shared_ptr<RemoteUserData>) { ++answered; });
    cache.Dispose();
    // The fake still holds the handler after Dispose, just as a real reply may still be on its
    // way. It must neither store the user nor call the requester.
    api->userData[0].second(Ok(Profile(5)));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(cache.GetCachedUser(5), nullptr);
}

TEST_F(RemoteCacheTest, SuggestedClansAreServedFromTheCacheForItsInterval) {
    clock.Set(10000);
    auto suggestions = std::make_shared<SearchClanData>();
    suggestions->Clans = std::vector{Clan(70), Clan(71)};
    int answered = 0;
    auto count = [&](const APIResponse<SearchClanData>&) { ++answered; };

    cache.GetSuggestedClans(count);
    ASSERT_EQ(api->suggestedClans.size(), 1u);
    // The failure still reaches the caller and raises the event, but leaves nothing to serve. The
    // next call at the same time asks the backend again.
    api->suggestedClans[0](Failed<SearchClanData>());  // no cache yet: the next call asks again
    cache.GetSuggestedClans(count);
    ASSERT_EQ(api->suggestedClans.size(), 2u);
    api->suggestedClans[1](Ok(suggestions));
    // Suggested clans also go into the clan cache, where they count as full clans.
    EXPECT_TRUE(cache.GetClan(71)->IsFullClan);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"SuggestedClansReceived", "SuggestedClansReceived"}));

    // The list is 299 seconds old and is served without a request, yet the event is raised again.
    // That makes three answers: the failure, the success and this one.
    clock.Set(10299);
    cache.GetSuggestedClans(count);
    EXPECT_EQ(api->suggestedClans.size(), 2u);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"SuggestedClansReceived"});
    EXPECT_EQ(answered, 3);

    // At 301 seconds the list is too old and a third request goes out.
    clock.Set(10301);
    cache.GetSuggestedClans(count);
    ASSERT_EQ(api->suggestedClans.size(), 3u);
    api->suggestedClans[2](Failed<SearchClanData>());  // keeps the earlier list, served again next time
    // The list is now 302 seconds old, but no fourth request follows. Once there is a list, a
    // failed refresh also holds off the next request.
    clock.Set(10302);
    cache.GetSuggestedClans(count);
    EXPECT_EQ(api->suggestedClans.size(), 3u);
}

TEST_F(RemoteCacheTest, FailedSuggestedFriendsAreAnEmptyListForTheirInterval) {
    clock.Set(500);
    std::vector<std::size_t> sizes;
    auto count = [&](const std::vector<std::shared_ptr<ProfileData>>& list) { sizes.push_back(list.size()); };
    cache.GetSuggestedFriends(count);
    // A default response counts as a failure. Unlike the clan suggestions, it is cached as an
    // empty list even when there was no list before.
    api->suggestedFriends.at(0)(RequestSuggestedFriendsResponse{});
    // 59 seconds after the first answer the empty list is still served. At 561, 61 seconds after
    // it, the backend is asked again.
    clock.Set(559);
    cache.GetSuggestedFriends(count);
    EXPECT_EQ(api->suggestedFriends.size(), 1u);
    EXPECT_EQ(sizes, (std::vector<std::size_t>{0, 0}));

    clock.Set(561);
    cache.GetSuggestedFriends(count);
    RequestSuggestedFriendsResponse ok;
    // Both the transport result and APISuccess have to be set for the reply to count as a success.
    ok.Initialize(true, 200);
    ok.APISuccess = true;
    // User 20 appears twice on purpose, to show below that a sent request removes one entry and
    // not every match.
    ok.Profiles = std::vector{Profile(20), Profile(21), Profile(20)};
    api->suggestedFriends.at(1)(ok);
    EXPECT_EQ(sizes.back(), 3u);
    // Suggested users are cached with a partial profile, so a full fetch is still needed for their
    // details.
    EXPECT_EQ(cache.GetUserState(21), 1);

    // A sent friend request takes that user out of the suggestions, the last entry first.
    cache.SendFriendRequest(20, {});
    RequestFriendResponse added;
    added.Initialize(true, 200);
    added.APISuccess = true;
    // The reply names the user who was added, and this is the id to take out of the suggestions.
    added.Data = std::make_shared<RequestFriendData>(RequestFriendData{20});
    api->addFriend.at(0)(added);
    cache.GetSuggestedFriends(count);
    // The clock has not moved, so this is the cached list: three entries minus one, with the other
    // entry for user 20 still there.
    EXPECT_EQ(sizes.back(), 2u);
}

TEST_F(RemoteCacheTest, FillTakesFriendsClanAndInboxFromTheLocalUserData) {
    clock.Set(2000);
    auto clan = std::make_shared<ClanWithMembersData>();
    // The local player owns the clan and is listed in it, so the member list needs no added entry.
    clan->Clan = Clan(50, LocalID);
    clan->Members = std::vector{Profile(LocalID, 50), Profile(8, 50)};
    userData->Profile->ClanID = 50;
    userData->ClanData = clan;
    userData->ClanMemberPresences = std::vector{Presence(8), Presence(LocalID)};
    userData->Friends = std::vector{Profile(3), Profile(4)};
    // User 99 is not a friend. The presence is logged and skipped, and the friends around it are
    // still filled in.
    userData->FriendPresences = std::vector{Presence(3), Presence(99)};
    userData->FriendClans = std::vector{Clan(50), Clan(60)};
    userData->Inbox = std::vector{Message("m1", "friend-request-received", Profile(30)),
                                  Message("m2", "friend-request-sent", Profile(31))};
    // "gone" matches no message and should be dropped from the saved list, while "m2" matches one
    // and should be kept.
    playerCache->GetOrCreateUserSettings()->ReadMessages = {"gone", "m2"};
    // Fired directly because LoadUserData would throw away the events checked below.
    api->userDataReceived.Fire();

    EXPECT_EQ(cache.GetFriends(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_NE(cache.GetCachedUser(3)->Presence, nullptr);
    EXPECT_EQ(cache.GetCachedUser(4)->Presence, nullptr);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Friend presence had no associated friend, id: 99"), 1);
    EXPECT_EQ(cache.GetClanmates(), (std::vector<std::int32_t>{1, 8}));
    EXPECT_NE(cache.GetCachedUser(8)->Presence, nullptr);
    EXPECT_TRUE(cache.GetClan(50)->IsFullClan);  // the friends' copy of the own clan is not stored over it
    EXPECT_FALSE(cache.GetClan(60)->IsFullClan);
    // The local player is stored with a full profile, whereas user 30, known only as the sender of
    // a message, gets a partial one.
    EXPECT_EQ(cache.GetUserState(LocalID), 2);
    EXPECT_EQ(cache.GetUserState(30), 1);
    EXPECT_EQ(InboxIDs(), std::vector<std::string>{"m1"});
    EXPECT_EQ(ReadList(),
              std::vector<std::string>{"m2"});  // ids of messages no longer in the inbox are dropped
    // Of all the users filled in, only clanmate 8 gets an update event. Friends are covered by a
    // single FriendListChanged, and the inbox comes last.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"UserUpdated:8", "FriendListChanged", "InboxMessageAdded:m1"}));
    EXPECT_GE(settings->saves, 1);

    // A new load starts from nothing.
    userData->Friends.reset();
    userData->Inbox.reset();
    userData->ClanData.reset();
    userData->FriendClans.reset();
    // The profile must agree with the missing clan data, or the local player would still point to
    // clan 50.
    userData->Profile->ClanID = 0;
    api->userDataReceived.Fire();
    EXPECT_TRUE(cache.GetFriends().empty());
    // User 30 was known only through the earlier inbox, so finding nothing shows that the cache is
    // cleared before it is filled again.
    EXPECT_EQ(cache.GetCachedUser(30), nullptr);
    EXPECT_EQ(cache.GetClan(50), nullptr);
    EXPECT_TRUE(cache.GetInbox().empty());
}

TEST_F(RemoteCacheTest, ResumeRefreshesPresencesAndKeepsEachMessageOnce) {
    userData->Friends = std::vector{Profile(3)};
    userData->Inbox = std::vector{Message("m1", "clan-invite-received", Profile(3), Clan(60))};
    LoadUserData();

    // Going into the pause sends nothing. Only the return from it asks the backend for new data.
    paused->Fire(true);
    EXPECT_TRUE(api->resume.empty());
    paused->Fire(false);
    ASSERT_EQ(api->resume.size(), 1u);
    auto resumed = std::make_shared<UserData>();
    resumed->FriendPresences = std::vector{Presence(3, "server-9")};
    // The new message goes into the local user data and not into the reply, since the cache reads
    // the inbox from there. The reply itself only carries presences.
    userData->Inbox->push_back(Message("m2", "friend-request-received", Profile(40)));
    api->resume[0](Ok(resumed));

    EXPECT_EQ(cache.GetCachedUser(3)->Presence->ServerID, "server-9");
    EXPECT_EQ(InboxIDs(), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(cache.GetAllMessagesOfType("clan-invite-received").size(), 1u);
    // m1 was already listed, so it is neither added twice nor announced again. Only m2 gets an
    // event.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"FriendListChanged", "InboxMessageAdded:m2"}));
}

TEST_F(RemoteCacheTest, FailedResumeChangesNothing) {
    LoadUserData();
    paused->Fire(false);
    api->resume.at(0)(Failed<UserData>());
    // Built by hand because Failed carries no data. This covers the second way to fail, where data
    // is present but the status and error text say otherwise.
    auto failed = APIResponse<UserData>(std::make_shared<UserData>(), 401, "");
    // The error text ends in a space, yet the expected log line has just one space before "at:".
    failed.ErrorMessage = "api/auth.expired ";
    failed.StackTrace = "trace";
    cache.OnResumeDataReceived(failed);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "response data is null"), 1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Failed to resume: api/auth.expired at: trace"), 1);
    // Neither failure may raise an event, so listeners do not refresh for data that never came.
    EXPECT_TRUE(recorder.Take().empty());
}

}  // namespace
}  // namespace skyrend::data::test
