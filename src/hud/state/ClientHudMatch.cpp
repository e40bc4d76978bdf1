#include "hud/state/ClientHudMatch.h"

#include "app/content/VisualDataService.h"
#include "game/core/GameModeType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeSurvival.h"
#include "online/client/SkyrendClientService.h"

namespace skyrend::hud {

HudMatchInfo ClientHudMatch::Info() const {
    HudMatchInfo info;
    const game::SkyrendGameCore* core = _client.GameInstance();
    if (core == nullptr) return info;
    if (const game::SessionEntity* session = core->Session) {
        info.HasSession = true;
        info.IsCustomSession = session->IsCustom;
        info.NeverLeaveSkirmish = session->NeverLeaveSkirmish;
        info.TimeLimitSeconds = session->TimeLimitSeconds;
        info.ModeID = session->ModeID;
        info.MapID = session->MapID;
        info.MutatorType = static_cast<std::int32_t>(session->MutatorType);
        info.GoalLimit = session->GoalLimit;
        info.ModeType =
            game::GameModeTypeExtensions::ToGameModeType(core->GameData().GetGameMode(session->ModeID).get());
    }
    if (const game::PlayerEntity* local = _client.LocalPlayer()) info.LocalPlayerTeam = local->Team;
    const game::IGameMode* mode = core->GameMode();
    if (mode == nullptr) return info;
    info.HasGameMode = true;
    info.State = mode->State();
    info.IsPractice = dynamic_cast<const game::GameModePractice*>(mode) != nullptr;
    info.IsSurvival = dynamic_cast<const game::GameModeSurvival*>(mode) != nullptr;
    info.IsPvE = mode->IsPvE();
    info.Round = mode->Round();
    info.SilentOvertime = mode->SilentOvertime();
    info.SuddenDeathPlaysOvertimeSound = mode->SuddenDeathPlaysOvertimeSound();
    info.HasTeamCountdown = mode->HasTeamCountdown();
    info.CountdownDuration = mode->CountdownDuration();
    info.WinningTeam = mode->GetWinningTeam();
    return info;
}

std::shared_ptr<const app::PerkVisualData> VisualDataServiceLookup::GetPerk(std::int32_t perkID) const {
    return _service ? _service->SharedPerk(perkID) : nullptr;
}

std::shared_ptr<const app::WeaponVisualData> VisualDataServiceLookup::GetWeapon(std::int32_t weaponID) const {
    return _service ? _service->SharedWeapon(weaponID) : nullptr;
}

}  // namespace skyrend::hud
