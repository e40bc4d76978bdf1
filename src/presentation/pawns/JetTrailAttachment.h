#pragma once
// The pawn view's chosen jet trail: its in-game copy loaded once from the visual data catalogue for the
// view's life, its jetpack effect set up, and hung on the backpack, larger by Scale. It can go over to
// another view (Detach, Attach) and is given back on Release. While it hangs, its jetpack effect is the
// view's (`effect`, the view's own field).

#include <cstdint>
#include <memory>
#include <optional>

#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnJetTrail.h"

namespace skyrend::presentation {

class JetTrailAttachment {
public:
    static constexpr float Scale = 1.5f;

    // The view's collaborator fields, read when used: any may be absent.
    JetTrailAttachment(const std::shared_ptr<app::IVisualDataService>& trails,
                       const std::shared_ptr<const JetpackEffectSetUp>& setUp,
                       const std::shared_ptr<const IPawnBones>& bones, effects::JetpackEffect*& effect)
        : _trails(trails), _setUp(setUp), _bones(bones), _effect(effect) {}
    JetTrailAttachment(const JetTrailAttachment&) = delete;
    JetTrailAttachment& operator=(const JetTrailAttachment&) = delete;

    // Loads the trail unless one is loaded or on its way (a view carries one for its life); false when the
    // catalogue has no record of it.
    bool Assign(std::int32_t jetTrailID);
    // Hangs an arrived copy on the backpack, larger by Scale; its jetpack effect becomes the view's.
    void Hang(engine::GameObject& copy);
    // Lets go of the loaded trail (and of the view's effect) for another view to carry.
    std::optional<HeldJetTrail> Detach();
    // Carries a trail another view let go of, at the size it had there; the own one is given back first.
    void Attach(const HeldJetTrail& trail);
    // Gives the trail's record back (with its copy, once arrived); a load still on its way is cut off.
    void Release();
    // Released for good: a copy arriving later is destroyed at once.
    void Close();
    engine::GameObject* Object() const { return _object; }

private:
    const std::shared_ptr<app::IVisualDataService>& _trails;
    const std::shared_ptr<const JetpackEffectSetUp>& _setUp;
    const std::shared_ptr<const IPawnBones>& _bones;
    effects::JetpackEffect*& _effect;
    std::optional<std::int32_t> _id;
    engine::GameObject* _object = nullptr;
    // A load answering after the trail was let go of, or after Close, is destroyed at once.
    int _request = 0;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::presentation
