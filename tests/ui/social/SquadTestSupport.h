#pragma once
// The squad suites' shared request: an invite from user 31 to squad "s-1" (code "ABCD"), delivered as the
// notification service delivers it.

#include <memory>
#include <string>

#include "data/caches/CacheSignals.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/SquadPayloads.h"
#include "foundation/di/IContainer.h"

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

}  // namespace skyrend::ui::test
