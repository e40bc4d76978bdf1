/*
 * Keeps one jet trail for a view, from the request through hanging it on the backpack to giving it
 * back or handing it over. _id marks a trail as taken from the moment it is requested, while
 * _object stays null until the copy arrives. Raising _request makes a pending load stale, and
 * dropping _life does so for good.
 */
#include "presentation/pawns/JetTrailAttachment.h"

#include "app/content/IVisualDataService.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace skyrend::presentation {

bool JetTrailAttachment::Assign(std::int32_t jetTrailID) {
    // True also without a catalogue: false is kept for a missing record.
    if (!_trails || _id) return true;
    const app::JetTrailVisualData* record = _trails->GetJetTrail(jetTrailID);
    if (record == nullptr) return false;
    _id = jetTrailID;
    const int request = ++_request;
    _trails->LoadAvatarJetTrailInGame(record, [this, life = std::weak_ptr<int>(_life), request,
                                               setUp = _setUp](engine::GameObject& copy, bool) {
        if (setUp) setUp->SetUp(copy);
        // The trail was let go of before it arrived, and its record given back then: giving it back
        // again would return the bundle twice. Only the late copy is left to destroy.
        if (life.expired() || request != _request) {
            engine::Object::Destroy(copy);
            return;
        }
        Hang(copy);
    });
    return true;
}

void JetTrailAttachment::Hang(engine::GameObject& copy) {
    _object = &copy;
    engine::Transform& trail = copy.GetTransform();
    if (engine::Transform* backpack = _bones ? _bones->Backpack() : nullptr) trail.SetParent(backpack, false);
    trail.SetLocalPosition({});
    trail.SetLocalScale(trail.GetLocalScale() * Scale);
    _effect = copy.GetComponentInChildren<effects::JetpackEffect>(true);
}

std::optional<HeldJetTrail> JetTrailAttachment::Detach() {
    // A trail still loading has no object to hand over, so it stays with this view.
    if (!_id || _object == nullptr) return std::nullopt;
    const HeldJetTrail held{_object, _effect, *_id};
    _object = nullptr;
    _id.reset();
    _effect = nullptr;
    return held;
}

void JetTrailAttachment::Attach(const HeldJetTrail& trail) {
    if (trail.Object == nullptr) return;
    Release();
    _id = trail.JetTrailID;
    engine::Transform& transform = trail.Object->GetTransform();
    // Hang multiplies the scale by 1.5. A trail already enlarged from 1 to 1.5 would grow to 2.25,
    // so its size is kept here and restored afterwards.
    const engine::Vector3 scale = transform.GetLocalScale();
    Hang(*trail.Object);
    transform.SetLocalScale(scale);
}

void JetTrailAttachment::Release() {
    ++_request;
    if (!_id) return;
    if (_trails) ReleaseJetTrail(*_trails, *_id, _object);
    // Before a copy arrives, the view's effect field was not set by this trail, so it is left
    // alone.
    if (_object != nullptr) _effect = nullptr;
    _object = nullptr;
    _id.reset();
}

void JetTrailAttachment::Close() {
    Release();
    _life.reset();
}

}  // namespace skyrend::presentation
