// The remote cache's inbox rules and its handling of real-time notifications.
#include "data/caches/RemoteCacheFixture.h"

namespace skyrend::data::test {
namespace {

// Two rules meet here: an invite without a presence is not shown, and a newer invite from the same
// sender pushes out the older one.
TEST_F(RemoteCacheTest, GameInvitesShowOnlyTheNewestPerSenderWithAPresence) {
    auto withPresence = Profile(5);
    auto withoutPresence = Profile(6);
    // No server ID is given here and the first invite names "s1", so finding "s2" later proves it
    // came from the second notification.
    userData->ClanMemberPresences = std::vector{Presence(5)};
    userData->ClanData =
        std::make_shared<ClanWithMembersData>(ClanWithMembersData{Clan(50), std::vector{Profile(5, 50)}});
    userData->Profile->ClanID = 50;
    userData->Inbox =
        std::vector{Message("g1", "game-invite-received", withPresence, nullptr, Presence(5, "s1")),
                    Message("g2", "game-invite-received", withoutPresence)};
    LoadUserData();
    EXPECT_EQ(InboxIDs(), std::vector<std::string>{"g1"});
    // The invite without a presence is marked as read during the fill, not just hidden, so it
    // won't return with the next load.
    EXPECT_TRUE(IsRead("g2"));

    Notify("game-invite-received",
           Message("g3", "game-invite-received", Profile(5, 50), nullptr, Presence(5, "s2")));
    EXPECT_EQ(InboxIDs(), std::vector<std::string>{"g3"});
    EXPECT_EQ(cache.GetCachedUser(5)->Presence->ServerID, "s2");  // a clanmate's presence comes along
    // The old invite goes first, then the user is updated, then the new invite is announced. A
    // listener to InboxMessageAdded can therefore already read the sender's new presence from the
    // cache.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"InboxMessageRemoved:g1", "UserUpdated:5", "InboxMessageAdded:g3"}));

    auto expired = std::make_shared<GameInviteExpiredData>();
    // Expiry is matched by server, since the payload names neither message nor sender: "s2" is the
    // server in the presence of g3.
    expired->ServerID = "s2";
    Notify("game-invite-expired", expired);
    EXPECT_TRUE(cache.GetInbox().empty());
}

TEST_F(RemoteCacheTest, AcceptedFriendRequestIsShownOnlyWhenTheLocalPlayerSentIt) {
    // User 7 asked the local player, the local player asked user 8, and a0 is an accept message
    // that was already waiting at load. The sent request s1 is not listed in the inbox.
    userData->Inbox = std::vector{Message("r1", "friend-request-received", Profile(7)),
                                  Message("s1", "friend-request-sent", Profile(8)),
                                  Message("a0", "friend-request-accepted", Profile(9))};
    LoadUserData();
    EXPECT_EQ(InboxIDs(), (std::vector<std::string>{"r1", "a0"}));  // not processed in the fill

    // r1 shows that user 7 made the request, so the local player is the one who accepted it. The
    // accept message is no news, and both r1 and a1 end up read.
    Notify("friend-request-accepted", Message("a1", "friend-request-accepted", Profile(7)));
    EXPECT_TRUE(IsRead("r1"));
    EXPECT_TRUE(IsRead("a1"));
    // Here s1 shows that the local player asked first, so a2 is news: it stays unread and visible,
    // while the request it answers is read.
    Notify("friend-request-accepted", Message("a2", "friend-request-accepted", Profile(8)));
    EXPECT_TRUE(IsRead("s1"));
    EXPECT_FALSE(IsRead("a2"));

    // The first four entries belong to user 7, the last two to user 8. a1 gets a removal event
    // although it was never added, whereas s1 is read without one.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"FriendRequestInboxMessageRemoved:7", "InboxMessageRemoved:r1",
                                        "InboxMessageRemoved:a1", "FriendListChanged", "FriendListChanged",
                                        "InboxMessageAdded:a2"}));
    EXPECT_EQ(cache.GetFriends(), (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(InboxIDs(), (std::vector<std::string>{"a0", "a2"}));
    // One call per accepted request. The first holds the local id and level (1, 10), then the
    // other user's (7, 70), then the request type as an integer.
    ASSERT_EQ(telemetry->calls.size(), 2u);
    EXPECT_EQ(telemetry->calls[0], (std::vector<std::int32_t>{LocalID, 10, 7, 70, 0}));
}

TEST_F(RemoteCacheTest, MemberLeavingRaisesItsEventsByWhoLeft) {
    // A known time matters: a clan stored at time 0 is stale anyway, and the staleness check below
    // would then prove nothing about leaving.
    clock.Set(100);
    userData->Profile->ClanID = 50;
    userData->ClanData = std::make_shared<ClanWithMembersData>(ClanWithMembersData{
        Clan(50, LocalID), std::vector{Profile(LocalID, 50), Profile(8, 50), Profile(9, 50)}});
    // User 9 is a friend as well as a clanmate, while user 8 is only a clanmate. That difference
    // decides whether UserUpdated follows the removal.
    userData->Friends = std::vector{Profile(9, 50)};
    LoadUserData();

    auto left = std::make_shared<FriendRemovedData>();
    left->UserID = 8;
    Notify("member-left", left);
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ClanMemberRemoved:8"});
    // The user stays cached and only loses the clan id. Three members minus one gives the amount
    // of 2, and the clan turns stale although the clock has not moved.
    EXPECT_EQ(cache.GetCachedUser(8)->Profile->ClanID, 0);
    EXPECT_EQ(cache.GetClan(50)->Clan->MemberAmount, 2);
    EXPECT_TRUE(cache.IsClanStale(*cache.GetClan(50)));

    left->UserID = 9;
    // A kick takes the same payload and has the same effect as leaving. The extra UserUpdated
    // comes from user 9 being a friend.
    Notify("member-kicked", left);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ClanMemberRemoved:9", "UserUpdated:9"}));

    // When the local player is the one who leaves, ClanLeft is raised between the member's removal
    // and the user update.
    left->UserID = LocalID;
    Notify("member-left", left);
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"ClanMemberRemoved:1", "ClanLeft", "UserUpdated:1"}));
    EXPECT_EQ(userData->Profile->ClanID, 0);
    // The local user data lets go of the clan, but the cached clan 50 remains. It loses its owner,
    // who was the local player, and no longer counts as full.
    EXPECT_EQ(userData->ClanData, nullptr);
    EXPECT_EQ(cache.GetClan(50)->Clan->OwnerID, 0);
    EXPECT_FALSE(cache.GetClan(50)->IsFullClan);
}

TEST_F(RemoteCacheTest, JoiningAClanFetchesItAndListsTheMembersFound) {
    // Two invites to different clans, so the test can tell whether joining clan 50 reads only the
    // invite to that clan.
    userData->Inbox = std::vector{Message("c1", "clan-invite-received", Profile(5), Clan(50)),
                                  Message("c2", "clan-invite-received", Profile(6), Clan(51))};
    LoadUserData();
    Notify("member-joined", Message("j1", "member-joined", Profile(LocalID), Clan(50)));
    EXPECT_TRUE(IsRead("c1"));
    EXPECT_FALSE(IsRead("c2"));
    // The notification carries only a bare clan, so the member list has to be fetched.
    ASSERT_EQ(api->clanData.size(), 1u);

    auto reply = std::make_shared<data::GetClanData>();
    reply->Clan = Clan(50);
    // The reply leaves out the local player on purpose. The cache must add that entry itself,
    // which gives the roster {1, 8, 9} and an amount of 3.
    reply->Members = std::vector{Profile(8, 50), Profile(9, 50)};
    api->clanData[0].second(Ok(reply));
    // The join message j1 itself raises no inbox event. The player sees the old invite disappear
    // and the clan joined.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"InboxMessageRemoved:c1", "ClanJoined"}));
    EXPECT_EQ(userData->Profile->ClanID, 50);
    ASSERT_NE(userData->ClanData, nullptr);
    ASSERT_TRUE(userData->ClanData->Members);
    std::vector<std::int32_t> roster;
    for (const auto& member : *userData->ClanData->Members) roster.push_back(member->UserID);
    EXPECT_EQ(roster, (std::vector<std::int32_t>{LocalID, 8, 9}));
    EXPECT_EQ(cache.GetClan(50)->Clan->MemberAmount, 3);

    // Another member joins the local clan.
    Notify("member-joined", Message("j2", "member-joined", Profile(12, 50), Clan(50), Presence(12)));
    // The new member goes to the end of the list, and the presence sent with the message is stored
    // along with the profile.
    EXPECT_EQ(cache.GetClanmates(), (std::vector<std::int32_t>{LocalID, 8, 9, 12}));
    EXPECT_NE(cache.GetCachedUser(12)->Presence, nullptr);
    EXPECT_TRUE(IsRead("j2"));
    // Only the order of these two events is fixed here: the member is announced first and the user
    // update comes directly after it. Other events may stand around them.
    const auto events = recorder.Take();
    const auto added = std::find(events.begin(), events.end(), "ClanMemberAdded:12");
    ASSERT_NE(added, events.end());
    // Makes sure there is a next entry before it is dereferenced below.
    ASSERT_NE(added + 1, events.end());
    EXPECT_EQ(*(added + 1), "UserUpdated:12");
}

TEST_F(RemoteCacheTest, ClanThatCannotBeFetchedAfterJoiningReloadsTheApplication) {
    LoadUserData();
    Notify("member-joined", Message("j1", "member-joined", Profile(LocalID), Clan(50)));
    api->clanData.at(0).second(Failed<data::GetClanData>());
    // The reload is the only event: with no clan data to show, ClanJoined is not raised.
    EXPECT_EQ(recorder.Take(), std::vector<std::string>{"ApplicationReload"});
}

TEST_F(RemoteCacheTest, ReadNotifiedAndSeenRecordsSaveWhenTheyChange) {
    userData->Inbox = std::vector{Message("m1", "member-request-received", Profile(5)),
                                  Message("m2", "clan-invite-accepted", Profile(6), Clan(51))};
    LoadUserData();
    // Taken after the load, because the fill already reads m2 and its saves must not be counted
    // here.
    const int saves = settings->saves;
    // This changes the read list and is the first of the three saves. The first MarkAsNotified and
    // the first MarkAsSeen are the other two, and the repeats add none.
    cache.MarkAsRead(cache.GetInbox().at(0));
    cache.MarkAsRead(cache.GetMessageFromUserOfType(5, "member-request-received"));  // gone: read
    cache.MarkAsRead(Message("m1", "member-request-received", Profile(5)));          // already read: nothing
    cache.MarkAsNotified("m1");
    cache.MarkAsNotified("m1");
    cache.MarkAsSeen("m1");
    // A repeat does not save again but still raises InboxMessageSeen, so listeners must put up
    // with the same id twice.
    cache.MarkAsSeen("m1");
    EXPECT_TRUE(cache.HasBeenNotified("m1"));
    EXPECT_TRUE(cache.HasBeenSeen("m1"));
    EXPECT_EQ(settings->saves, saves + 3);
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"InboxMessageRemoved:m1", "InboxMessageSeen:m1",
                                                         "InboxMessageSeen:m1"}));
    // Comes from the second MarkAsRead: m1 had just left the inbox, so the lookup returned null.
    // Null is logged and otherwise ignored.
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Attempted to mark null inboxdata as read in remotecache!"),
              1);
    EXPECT_TRUE(IsRead("m2"));  // accept messages of clan requests are never shown
}

TEST_F(RemoteCacheTest, LeavingAClanReadsItsPendingClanMessages) {
    // A sent clan invite and a received member request concern the clan being left. The friend
    // request does not, and must stay unread.
    userData->Inbox = std::vector{Message("a", "clan-invite-sent", Profile(5)),
                                  Message("b", "member-request-received", Profile(6)),
                                  Message("c", "friend-request-received", Profile(7))};
    LoadUserData();
    int answered = 0;
    cache.LeaveClan([&](const APIResponse<NoData>&) { ++answered; });
    // The checks follow a successful reply, and the caller's own handler has to run exactly once
    // as well.
    api->leaveClan.at(0)(Ok(std::make_shared<NoData>()));
    EXPECT_EQ(answered, 1);
    EXPECT_TRUE(IsRead("a"));
    EXPECT_TRUE(IsRead("b"));
    EXPECT_FALSE(IsRead("c"));
}

TEST_F(RemoteCacheTest, PresenceNotificationsUpdateWhomTheirNameAllows) {
    clock.Set(777);
    userData->Friends = std::vector{Profile(3)};
    LoadUserData();
    // User 4 is cached but is not a friend, which separates the two notification names below.
    cache.SetUser(Profile(4), false);

    auto update = [](std::int32_t id, UserPresenceStatus status) {
        auto payload = std::make_shared<UserPresenceUpdate>();
        payload->Presence = Presence(id, "", status);
        return payload;
    };
    // "member-online" accepts any cached user, so user 4 is updated. "friend-online" then refuses
    // the same user, which is why the status remains InGame and not InMenus.
    Notify("member-online", update(4, UserPresenceStatus::InGame));
    Notify("friend-online", update(4, UserPresenceStatus::InMenus));
    Notify("friend-online", update(3, UserPresenceStatus::Offline));
    // User 55 is not cached at all and gets a different error from user 4, who is known but not a
    // friend.
    Notify("friend-online", update(55, UserPresenceStatus::InMenus));
    rtn->Fire("friend-online", RTNRecord(FriendRemovedData{}));  // not a presence

    EXPECT_EQ(cache.GetCachedUser(4)->Presence->Status, UserPresenceStatus::InGame);
    // Going offline stamps the server time, here 777, as the last login in the profile.
    EXPECT_EQ(cache.GetCachedUser(3)->Profile->DataLastLogin, 777);
    // Five notifications lead to two updates. The refused ones only write to the log.
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"UserUpdated:4", "UserUpdated:3"}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "Received status update from someone who is not in our friend list: 4"),
              1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "Received status update from someone who is not in our user list: 55"),
              1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Online status could not be casted"), 1);
}

TEST_F(RemoteCacheTest, NotificationDispatchByName) {
    userData->Friends = std::vector{Profile(3)};
    // The challenge message has no sender, so code that walks the inbox by user must accept a null
    // profile.
    userData->Inbox =
        std::vector{Message("f", "friend-request-received", Profile(3)), Message("h", "challenges", nullptr)};
    LoadUserData();

    auto removed = std::make_shared<FriendRemovedData>();
    removed->UserID = 3;
    Notify("friend-removed", removed);
    EXPECT_FALSE(cache.IsFriend(3));
    EXPECT_TRUE(IsRead("f"));
    // Ending the friendship drops the user from the friend list and reads the pending request, but
    // keeps the cached user.
    EXPECT_NE(cache.GetCachedUser(3), nullptr);

    auto progress = std::make_shared<ChallengeProgressChangedResponse>();
    // The user data has no challenge list before this, so the single entry found afterwards must
    // come from the payload.
    progress->Challenges = std::vector<std::shared_ptr<Challenge>>{std::make_shared<Challenge>()};
    Notify("challenges", progress);
    // The inbox message has the same type string as the notification, and the progress update
    // reads it.
    EXPECT_TRUE(IsRead("h"));
    ASSERT_TRUE(userData->Challenges);
    EXPECT_EQ(userData->Challenges->size(), 1u);

    auto installs = std::make_shared<NewInstallReceivedData>();
    installs->InstallsAttributed = 4;
    installs->InstallsToCollect = 2;
    Notify("new-install-attributed", installs);
    EXPECT_EQ(userData->Profile->InstallsAttributed, 4);
    EXPECT_EQ(userData->Profile->InstallsToCollect, 2);

    // A party invite raises no event, as the full list below shows.
    Notify("party-invite", std::make_shared<InboxData>());
    Notify("friend-request-received", removed);  // a payload of another type is ignored
    // The name "event" with an empty record is logged as an invalid type, while an unknown name is
    // logged as unsupported together with that name. Neither raises an event.
    rtn->Fire("event", RTNRecord());
    rtn->Fire("nonsense", RTNRecord());
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"FriendRequestInboxMessageRemoved:3", "InboxMessageRemoved:f",
                                        "FriendListChanged", "ChallengeProgressChanged",
                                        "InboxMessageRemoved:h", "NewInstallReceived"}));
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error,
                         "Received RTN event with invalid type string, check above log for details!"),
              1);
    EXPECT_EQ(log->Count(zarvo::LogLevel::Error, "Unsupported event: nonsense"), 1);
    // This overload takes several types at once. Both messages have been read by now, so nothing
    // is left to find.
    EXPECT_EQ(
        cache.GetAllMessagesOfType(std::vector<std::string>{"friend-request-received", "challenges"}).size(),
        0u);
}

}  // namespace
}  // namespace skyrend::data::test
