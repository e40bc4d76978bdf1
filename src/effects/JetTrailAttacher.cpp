#include "effects/JetTrailAttacher.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace skyrend::effects {

void JetTrailAttacher::Initialize() {
    _trails.clear();
}

void JetTrailAttacher::AttachJetTrail(int jetTrailId) {
    if (VisualDataService) AttachJetTrail(VisualDataService->GetJetTrail(jetTrailId));
}

void JetTrailAttacher::AttachJetTrail(const app::JetTrailVisualData* record) {
    if (!VisualDataService) return;
    ReleaseHeld();
    _jetTrailVisualData = record;
    const int request = ++_request;
    std::weak_ptr<JetTrailAttacher*> self = _self;
    VisualDataService->LoadAvatarJetTrailMenu(record, [self, request](const engine::Prefab& trail) {
        // A trail answering after a later attach was given back by it: placing it would show the wrong one.
        if (auto attacher = self.lock(); attacher && (*attacher)->_request == request)
            (*attacher)->OnTrailLoaded(trail);
    });
}

void JetTrailAttacher::OnTrailLoaded(const engine::Prefab& trail) {
    if (_nodes.empty()) return;
    ClearTrails();
    for (const auto& node : _nodes) {
        engine::Transform* parent = node.Get();
        if (parent == nullptr) continue;
        engine::GameObject& copy = engine::Object::Instantiate(trail, parent);
        copy.GetTransform().SetLocalPosition(engine::Vector3::Zero());
        copy.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        copy.GetTransform().SetLocalScale(engine::Vector3::One());
        _trails.emplace_back(&copy);
    }
}

void JetTrailAttacher::ClearTrails() {
    for (const auto& trail : _trails) {
        if (engine::GameObject* object = trail.Get()) engine::Object::Destroy(*object);
    }
    _trails.clear();
}

void JetTrailAttacher::Dispose() {
    _nodes.clear();
    ReleaseHeld();
    ClearTrails();
    VisualDataService.reset();
}

void JetTrailAttacher::ReleaseHeld() {
    if (VisualDataService && _jetTrailVisualData != nullptr)
        VisualDataService->ReleaseAvatarJetTrailMenu(*_jetTrailVisualData);
    _jetTrailVisualData = nullptr;
}

void JetTrailAttacher::OnDestroy() {
    _self.reset();
    // An attacher destroyed without being disposed still gives its trail back.
    ReleaseHeld();
}

}  // namespace skyrend::effects
