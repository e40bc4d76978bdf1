/*
 * Chooses which menu tutorial may start on a screen, hands it to the scripter and records its
 * completion in the user settings. Initialize must run once the player's data is there, since it
 * narrows the full set to the names in the user's tutorial list; without that list nothing can be
 * offered. GetTutorialToPlay then tests the remaining tutorials against screen, completion and
 * profile, and PlayTutorial starts one. When the scripter reports the end, the completion is
 * stored, which changes what the next query returns.
 */
#include "ui/tutorial/MenuTutorial.h"

#include <algorithm>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::ui {

MenuTutorialService::MenuTutorialService(std::vector<MenuTutorial> allTutorials)
    : _allTutorials(std::move(allTutorials)) {}

MenuTutorialService::~MenuTutorialService() {
    Dispose();
}

// Rebuilds the playable list in the order of _allTutorials, not of the user's list, and that order
// decides priority later. Clearing it invalidates pointers that GetTutorialToPlay returned
// earlier.
void MenuTutorialService::Initialize() {
    _tutorials.clear();
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user != nullptr && user->TutorialList) {
        const std::vector<std::string>& enabled = *user->TutorialList;
        for (const MenuTutorial& tutorial : _allTutorials)
            if (std::find(enabled.begin(), enabled.end(), tutorial.Name) != enabled.end())
                _tutorials.push_back(tutorial);
    }
    // The handler captures this, so it must be removed before the service dies; Dispose does that
    // by setting an empty one, and the destructor calls it.
    if (Scripter)
        Scripter->SetCompletedHandler(
            [this](const MenuTutorial& tutorial) { OnTutorialCompleted(tutorial); });
}

void MenuTutorialService::Dispose() {
    if (Scripter) Scripter->SetCompletedHandler({});
}

// The first match wins, and nothing is offered while a tutorial is active. The result points into
// _tutorials, so it must not be kept across another Initialize.
const MenuTutorial* MenuTutorialService::GetTutorialToPlay(std::int32_t currentScreen) const {
    if (IsActive()) return nullptr;
    for (const MenuTutorial& tutorial : _tutorials)
        if (MeetsPreConditions(tutorial, currentScreen)) return &tutorial;
    return nullptr;
}

void MenuTutorialService::PlayTutorial(const MenuTutorial& tutorial) {
    if (Scripter) Scripter->PlayTutorial(tutorial);
}

bool MenuTutorialService::MeetsPreConditions(const MenuTutorial& tutorial, std::int32_t screen) const {
    std::vector<const MenuTutorial*> visiting;
    return MeetsPreConditions(tutorial, screen, visiting);
}

// A completed tutorial can play again while a follower that names it in
// RequiredToPlayUntilCompleted could itself play. Example: A is done and B names A; while B is
// unfinished and its profile conditions hold, A is offered again, provided A's own conditions hold
// too. Once B is done, A stops, unless B replays for a follower of its own.
bool MenuTutorialService::MeetsPreConditions(const MenuTutorial& tutorial, std::int32_t screen,
                                             std::vector<const MenuTutorial*>& visiting) const {
    if (tutorial.Precondition.PlayOnScreen != screen) return false;
    if (HasCompletedTutorial(&tutorial)) {
        // A link back to a tutorial already being tested is a cycle: it cannot make this one replay.
        if (std::find(visiting.begin(), visiting.end(), &tutorial) != visiting.end()) return false;
        visiting.push_back(&tutorial);
        bool replays = false;
        for (const MenuTutorial& follower : _tutorials) {
            if (follower.RequiredToPlayUntilCompleted != tutorial.Name) continue;
            // The follower is tested against its own screen, so the screen check cannot reject it
            // when it plays elsewhere.
            if (MeetsPreConditions(follower, follower.Precondition.PlayOnScreen, visiting)) {
                replays = true;
                break;
            }
        }
        // Keeps visiting equal to the current chain, so a tutorial reached again through a
        // separate branch is not taken for a cycle.
        visiting.pop_back();
        if (!replays) return false;
    }
    // The debug flag skips only the profile conditions; screen and completion have already been
    // enforced.
    if (_debugIgnorePreConditions) return true;
    return MeetsProfileConditions(tutorial.Precondition);
}

bool MenuTutorialService::MeetsProfileConditions(const MenuTutorialPreCondition& c) const {
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const data::ProfileData* profile = user != nullptr ? user->Profile.get() : nullptr;
    if (profile == nullptr) return false;
    // Both bounds are inclusive: with a minimum of 3 and a maximum of 5, a player with 3 or 5
    // games passes and one with 6 fails.
    if (profile->TotalGames < c.MinGamesPlayed || profile->TotalGames > c.MaxGamesPlayed) return false;
    if (profile->LevelID < c.MinLevel || profile->LevelID > c.MaxLevel) return false;
    if (profile->Paragon < c.ParagonRequired) return false;
    if (c.NeedsAlias && !profile->NeedNewAlias) return false;
    if (c.HasShardPack) {
        const auto config = DataService ? DataService->GameConfig() : nullptr;
        const auto bundle = config ? DataService->GetStoreBundleData(config->PlayShardsBundleID) : nullptr;
        // Owning exactly the price is enough: at a price of 100, 100 shards pass and 99 fail. A
        // bundle that cannot be found fails the condition.
        if (!bundle || profile->Shards < bundle->PriceShards) return false;
    }
    if (c.HasDailyItemAvailable && user->DynamicStoreSlots) {
        for (const auto& slot : *user->DynamicStoreSlots)
            if (slot && slot->BundleID == FreeItemBundleID && slot->IsPurchased) return false;
    }
    if (c.HasFirstValorRoadItemAvailable) {
        const auto milestones = DataService ? DataService->Milestones() : nullptr;
        if (!milestones || milestones->empty() || !milestones->front()) {
            Error("No milestones were found, cannot validate pre-conditions");
            return false;
        }
        if (profile->LastMilestoneID != 0 || profile->ValorHighest < milestones->front()->ValorRequired)
            return false;
    }
    if (c.IsOutOfPlayShards && profile->PlayShards != 0) return false;
    if (c.CannotBeInClan && profile->ClanID != 0) return false;
    return true;
}

// Absent user data, profile or settings count as not completed.
bool MenuTutorialService::HasCompletedTutorial(const MenuTutorial* tutorial) const {
    if (tutorial == nullptr) {
        Error("Tutorial is null!");
        return false;
    }
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    if (user == nullptr || !user->Profile || !PlayerCache->UserSettings) return false;
    const auto settings = PlayerCache->GetOrCreateUserSettings();
    if (!settings) return false;
    const std::vector<std::string>& done = settings->CompletedTutorials;
    return std::find(done.begin(), done.end(), tutorial->Name) != done.end();
}

void MenuTutorialService::MarkTutorialCompleted(const MenuTutorial* tutorial) {
    if (tutorial == nullptr) {
        Error("Tutorial is null!");
        return;
    }
    const auto settings = PlayerCache ? PlayerCache->GetOrCreateUserSettings() : nullptr;
    if (!settings) return;
    std::vector<std::string>& done = settings->CompletedTutorials;
    // Keeps each name in the list at most once; a repeat is logged and nothing is saved.
    if (std::find(done.begin(), done.end(), tutorial->Name) != done.end()) {
        Error("Settings already contains tutorial " + tutorial->Name);
        return;
    }
    done.push_back(tutorial->Name);
    PlayerCache->SaveUserSettings();
}

// A replayed tutorial is already recorded, so the check avoids the duplicate error, yet the signal
// still fires. Recording comes first so that listeners querying completion see the updated list.
void MenuTutorialService::OnTutorialCompleted(const MenuTutorial& tutorial) {
    if (!HasCompletedTutorial(&tutorial)) MarkTutorialCompleted(&tutorial);
    if (CompletedSignal) CompletedSignal->Fire(tutorial);
}

void MenuTutorialService::Error(const std::string& text) const {
    if (Logger) Logger->LogError("{0}", {text});
}

}  // namespace skyrend::ui
