// The pilot screens built from their shipped layouts over the player cache, the static data, a visual
// catalogue the test answers, and the typed backend client with a local HTTP server: the pilot list in type
// id order whatever order its icons arrive in, the pilot menu's jet trails with the rarity-0 trail first, and
// an optimistic look equip whose refusal restores the worn look and announces it again.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/webservices/UserData.h"
#include "online/client/GameSignals.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/armory/PilotScreens.h"
#include "ui/armory/WeaponTypeGrid.h"

namespace skyrend::ui {
namespace {

// Pilot types 3, 1, 2 (in this data order) with base looks 30, 10, 20 and a skin 11 of type 1; trails 5
// (rarity 2), 6 (rarity 0), 7 (rarity 4).
constexpr const char* PilotDocument = R"({
    "avatartypes": [{"id": 3, "name": "pilot/type.C", "is_visible": true}, {"id": 1, "name": "pilot/type.A", "is_visible": true},
                    {"id": 2, "name": "pilot/type.B", "is_visible": true}, {"id": 4, "name": "pilot/type.Empty", "is_visible": true}],
    "avatars": [{"id": 30, "name": "pilot.C", "avatar_type_id": 3, "rarity_id": 0, "is_visible": true},
                {"id": 10, "name": "pilot.A", "avatar_type_id": 1, "rarity_id": 0, "is_visible": true},
                {"id": 11, "name": "pilot.ASkin", "avatar_type_id": 1, "rarity_id": 3, "is_visible": true},
                {"id": 20, "name": "pilot.B", "avatar_type_id": 2, "rarity_id": 0, "is_visible": true}],
    "jets": [{"id": 5, "name": "jet.E", "rarity_id": 2, "is_visible": true}, {"id": 6, "name": "jet.F", "rarity_id": 0, "is_visible": true},
             {"id": 7, "name": "jet.G", "rarity_id": 4, "is_visible": true}]})";

struct PilotRig : test::ArmoryScreenRig {
    std::vector<ScreenId> asked;
    std::shared_ptr<online::AvatarChangeConfirmedSignal> confirmed =
        std::make_shared<online::AvatarChangeConfirmedSignal>();
    std::vector<std::int32_t> announced;

    void OnRequest(const ScreenTransitionType&, const ScreenId& s, const void* const&) { asked.push_back(s); }
    void OnConfirmed(const std::int32_t& id) { announced.push_back(id); }

    PilotRig() : ArmoryScreenRig(PilotDocument) {
        auto& user = *cache->UserData;
        user.Profile->AvatarID = 10;
        user.Profile->JetID = 6;
        user.Avatars.emplace();
        for (int id : {10, 11}) {
            auto look = std::make_shared<data::PlayerAvatarData>();
            look->ID = id;
            look->IsOwned = true;
            user.Avatars->push_back(look);
        }
        user.AvatarTypes.emplace();
        auto type = std::make_shared<data::PlayerAvatarTypeData>();
        type->ID = 1;
        type->IsOwned = true;
        user.AvatarTypes->push_back(type);
        for (int id : {10, 20, 30}) visuals->Add(visuals->Avatars, id);
        requests->Register(this, &PilotRig::OnRequest);
        confirmed->Register(this, &PilotRig::OnConfirmed);
    }
    ~PilotRig() {
        requests->UnRegister(this, &PilotRig::OnRequest);
        confirmed->UnRegister(this, &PilotRig::OnConfirmed);
    }
    void ArriveIcon(int avatarID) {
        for (std::size_t i = 0; i < visuals->Loads.size(); ++i)
            if (visuals->Loads[i].Kind == "AvatarStoreRender" && visuals->Loads[i].ID == avatarID &&
                visuals->Loads[i].Sprite) {
                visuals->Arrive(i);
                visuals->Loads[i].Sprite = nullptr;
            }
    }
};

TEST(PilotList, TypesInIdOrderWhateverOrderTheirIconsArriveIn) {
    PilotRig rig;
    engine::GameObject* root = rig.Build("ArmoryPilotListScreen");
    auto* screen = root != nullptr ? root->GetComponent<ArmoryPilotSelection>() : nullptr;
    ASSERT_NE(screen, nullptr);
    screen->PlayerCache = rig.cache;
    screen->AlertService = rig.alerts;
    rig.context->SelectionType = ArmorySelectionType::Pilot;
    screen->TransitionIn({.NewScreen = ScreenId::ArmoryPilotList});
    rig.ArriveIcon(20);
    rig.ArriveIcon(30);
    rig.ArriveIcon(10);
    std::vector<std::int32_t> ids;
    for (const auto* entry : screen->Entries()) ids.push_back(entry->ID);
    EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2, 3})) << "a type without a base look has no tile";
    EXPECT_TRUE(screen->Entries()[0]->IsEquipped());
    EXPECT_TRUE(screen->Entries()[1]->IsLocked());

    screen->Entries()[2]->MaximizeToggled.Invoke(*screen->Entries()[2]);
    EXPECT_EQ(rig.context->EquippedID(), 30);
    ASSERT_EQ(rig.asked.size(), 1u);
    EXPECT_EQ(rig.asked[0], ScreenId::ArmoryPilot);
    screen->TransitionOut({.NewScreen = ScreenId::Armory});
    int released = 0;
    for (const std::string& call : rig.visuals->Calls)
        released += call.rfind("release AvatarStoreRender", 0) == 0 ? 1 : 0;
    EXPECT_EQ(released, 3) << "every icon goes back";
}

struct PilotMenuRig : PilotRig {
    engine::GameObject* root = Build("ArmoryPilotScreen");
    ArmoryPilotMenu* screen = root != nullptr ? root->GetComponent<ArmoryPilotMenu>() : nullptr;
    PilotMenuRig() {
        if (screen == nullptr) return;
        screen->PlayerCache = cache;
        screen->AlertService = alerts;
        screen->ApiService = client;
        screen->BlockingMessage = toasts;
        screen->AvatarChangeConfirmedSignal = confirmed;
        screen->ServiceAvailable = [] { return true; };
    }
    void Open(ArmorySelectionType type, std::int32_t id) {
        context->SelectionType = type;
        context->SetEquippedID(id);
        context->SlotID = -1;
        screen->TransitionIn({.NewScreen = ScreenId::ArmoryPilot});
    }
    std::vector<std::int32_t> Rows() const {
        std::vector<std::int32_t> ids;
        for (const auto* entry : screen->Entries()) ids.push_back(entry->ID);
        return ids;
    }
};

TEST(PilotMenu, JetTrailsLeadWithTheRarityZeroTrail) {
    PilotMenuRig rig;
    ASSERT_NE(rig.screen, nullptr);
    rig.Open(ArmorySelectionType::Jettrails, -1);
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{6, 7, 5}));
    EXPECT_EQ(rig.context->ViewID, 6) << "the worn trail on view";
    EXPECT_EQ(rig.screen->LastHint().Case, 8) << "the player owns no trail record here";
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

TEST(PilotMenu, ARefusedLookIsUndoneAndAnnouncedAgain) {
    PilotMenuRig rig;
    const auto refusal = test::Json(200, R"({"success": false, "error": {"message": "Equip refused"}})");
    rig.server.Route("POST", "/api/user/equip", refusal);
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/equip"), refusal);
    rig.Open(ArmorySelectionType::Pilot, 10);
    EXPECT_EQ(rig.Rows(), (std::vector<std::int32_t>{10, 11})) << "the base look first";
    rig.screen->EntryWithID(11)->EntrySelected.Invoke(*rig.screen->EntryWithID(11));
    EXPECT_EQ(rig.screen->LastHint().Case, 1);
    rig.screen->OnEquipButtonPressed();
    EXPECT_EQ(rig.cache->UserData->Profile->AvatarID, 11) << "optimistic";
    ASSERT_TRUE(rig.StepUntil([&] { return rig.cache->UserData->Profile->AvatarID == 10; }));
    EXPECT_EQ(rig.announced, (std::vector<std::int32_t>{11, 10})) << "the restored look is announced";
    EXPECT_FALSE(rig.toasts->Shown.empty());
    rig.screen->TransitionOut({.NewScreen = ScreenId::Armory});
}

}  // namespace
}  // namespace skyrend::ui
