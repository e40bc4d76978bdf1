#pragma once
// The squad suites' shared pieces: an invite from user 31 to squad "s-1" (code "ABCD"), delivered as the
// notification service delivers it; a recorder of the emojis the menus send to the match.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/CacheSignals.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SquadPayloads.h"
#include "foundation/di/IContainer.h"
#include "online/client/GameSignals.h"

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
