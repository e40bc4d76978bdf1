/*
 * Doubles for the menus' pilot and weapon sources that let a test decide when a load finishes. A
 * load call writes a line to the Journal and parks its callback in Pending; Arrive then builds the
 * object and answers the oldest request. Each pilot that arrives gets the same Weapons object, so
 * pilot and weapon calls made through one Journal sit in a single list whose order a test can
 * compare. The Journal is held by raw pointer and must outlive both doubles, and Arrive must be
 * called only while a load is pending.
 */
#pragma once
// Recording menu pilots and weapon models: every load waits for the test to deliver it; loads and
// releases are journaled in order.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "presentation/pawns/PawnBones.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::ui::test {

// A pilot's hands; the rest of its bones are missing.
struct Bones final : presentation::IPawnBones {
    engine::Transform* prop1 = nullptr;
    engine::Transform* prop2 = nullptr;
    engine::Transform* Hips() const override { return nullptr; }
    engine::Transform* Prop1() const override { return prop1; }
    engine::Transform* Prop2() const override { return prop2; }
    engine::Transform* Backpack() const override { return nullptr; }
    engine::Transform* Spine() const override { return nullptr; }
};

struct Journal {
    std::vector<std::string> Calls;
};

struct Weapons final : IMenuWeaponModels {
    Journal* journal;
    std::vector<std::pair<std::int32_t, Arrived>> Pending;
    explicit Weapons(Journal* j) : journal(j) {}
    bool LoadWeaponModel(std::int32_t weaponID, Arrived arrived) override {
        journal->Calls.push_back("load weapon " + std::to_string(weaponID));
        Pending.emplace_back(weaponID, std::move(arrived));
        return true;
    }
    void ReleaseWeaponModel(std::int32_t weaponID, engine::GameObject* model) override {
        journal->Calls.push_back("release weapon " + std::to_string(weaponID));
        // A release with a null model is still journaled; there is just nothing to destroy.
        if (model != nullptr) engine::Object::DestroyImmediate(*model);
    }
    void Arrive() {
        auto [id, answer] = std::move(Pending.front());
        // The entry leaves the queue before its callback runs, so a callback that asks for another
        // weapon appends behind the remaining requests and cannot disturb this one.
        Pending.erase(Pending.begin());
        answer(engine::GameObject::Create("Weapon" + std::to_string(id)));
    }
};

struct Pilots final : IMenuPilots {
    Journal* journal;
    std::shared_ptr<Weapons> weapons;
    // Sized once and never grown, because each avatar keeps a pointer to its element.
    std::vector<Bones> hands = std::vector<Bones>(8);
    std::vector<std::pair<std::int32_t, Loaded>> Pending;
    Pilots(Journal* j, std::shared_ptr<Weapons> w) : journal(j), weapons(std::move(w)) {}

    bool HasAvatar(std::int32_t id) const override { return id != 99; }
    void LoadAvatarMenu(std::int32_t id, Loaded loaded) override {
        journal->Calls.push_back("load pilot " + std::to_string(id));
        Pending.emplace_back(id, std::move(loaded));
    }
    void ReleaseMenuAvatar(std::int32_t id, MenuAvatar* avatar) override {
        journal->Calls.push_back("release pilot " + std::to_string(id));
        if (avatar != nullptr) engine::Object::DestroyImmediate(avatar->GetGameObject());
    }
    std::optional<MenuWeapon> Weapon(std::int32_t id) const override {
        // The type follows from the id by integer division: weapon 31 is of type 3, as are 30 to
        // 39.
        return MenuWeapon{.ID = id, .WeaponTypeID = id / 10, .Name = "W"};
    }
    bool HasWeaponVisual(std::int32_t) const override { return true; }
    MenuAvatar& Arrive() {
        auto [id, answer] = std::move(Pending.front());
        Pending.erase(Pending.begin());
        engine::GameObject& pilot = engine::GameObject::Create("Pilot" + std::to_string(id));
        pilot.SetActive(false);
        engine::GameObject& hand = engine::GameObject::Create("Prop1");
        hand.GetTransform().SetParent(&pilot.GetTransform(), false);
        // The slot is the id modulo 8, so pilots 7 and 15 would share slot 7 and the later arrival
        // would overwrite the bones of the earlier one.
        Bones& bones = hands.at(static_cast<std::size_t>(id % 8));
        bones.prop1 = bones.prop2 = &hand.GetTransform();
        auto& avatar = pilot.AddComponent<MenuAvatar>();
        avatar.PlayerBones = &bones;
        avatar.Models = weapons;
        pilot.SetActive(true);
        answer(&avatar, true);
        return avatar;
    }
};

}  // namespace skyrend::ui::test
