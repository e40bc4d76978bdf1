#pragma once
// The squad suites' shared pieces: an invite from user 31 to squad "s-1" (code "ABCD"), delivered as the
// notification service delivers it; a finished free-for-all for the podium; a recorder of the emojis the
// menus send to the match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/CacheSignals.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SquadPayloads.h"
#include "foundation/di/IContainer.h"
#include "online/client/GameSignals.h"
#include "ui/rewards/FinishedMatch.h"

namespace skyrend::ui::test {

inline void DeliverSquadInvite(zarvo::IContainer& project, const std::string& alias) {
    data::PartyInviteData invite;
    invite.PartyID = "s-1";
    invite.InviteCode = "ABCD";
    invite.Profile = std::make_shared<data::ProfileData>();
    invite.Profile->UserID = 31;
    invite.Profile->Alias = alias;
    project.Get<data::RTNEventReceivedSignal>()->Fire("party-invite", invite);
}

// Four players of a free-for-all (users 700 to 703, the most kills last, the first the local player): the
// last two stand on the podium.
inline FinishedMatch FreeForAllOfFour() {
    FinishedMatch match;
    match.ModeType = zarvo::GameModeType::FreeForAll;
    for (int i = 0; i < 4; ++i) {
        FinishedPlayer player;
        player.Name = "P" + std::to_string(i);
        player.UserID = 700 + i;
        player.Kills = i;
        player.IsOwner = i == 0;
        match.Players.push_back(player);
    }
    return match;
}

// The emoji ids sent to the match while it lives.
class SentEmojis {
public:
    explicit SentEmojis(zarvo::IContainer& project)
        : _signal(project.Get<online::InGameAnimatedEmojiButtonPressedSignal>()) {
        if (_signal) _signal->Register(this, &SentEmojis::On);
    }
    ~SentEmojis() {
        if (_signal) _signal->UnRegister(this, &SentEmojis::On);
    }
    SentEmojis(const SentEmojis&) = delete;
    SentEmojis& operator=(const SentEmojis&) = delete;

    void On(std::int32_t id) { Ids.push_back(id); }
    std::vector<std::int32_t> Ids;

private:
    std::shared_ptr<online::InGameAnimatedEmojiButtonPressedSignal> _signal;
};

}  // namespace skyrend::ui::test
