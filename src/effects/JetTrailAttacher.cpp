#include "effects/JetTrailAttacher.h"

#include "app/content/IVisualDataService.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "foundation/di/IContainer.h"

namespace skyrend::effects {

void JetTrailAttacher::PullInject(zarvo::IContainer& container) {
    VisualDataService = container.Get<app::IVisualDataService>();
}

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
    if (record == nullptr) {
        // Asked once, for the reason to be logged; nothing is loaded, nothing held.
        VisualDataService->LoadAvatarJetTrailMenu(nullptr, {});
        return;
    }
    const int request = ++_request;
    std::weak_ptr<JetTrailAttacher*> self = _self;
    for (const engine::ObjectRef<engine::Transform>& node : _nodes) {
        if (node.Get() == nullptr) continue;
        ++_heldLoads;
        VisualDataService->LoadAvatarJetTrailMenu(record,
                                                  [self, request, node](engine::GameObject& trail, bool) {
                                                      if (auto attacher = self.lock())
                                                          (*attacher)->OnTrailLoaded(request, node, trail);
                                                      else
                                                          engine::Object::Destroy(trail);
                                                  });
    }
}

void JetTrailAttacher::OnTrailLoaded(int request, const engine::ObjectRef<engine::Transform>& node,
                                     engine::GameObject& trail) {
    engine::Transform* parent = node.Get();
    // A trail answering after a later attach was given back by it: placing it would show the wrong one.
    if (request != _request || parent == nullptr) {
        engine::Object::Destroy(trail);
        return;
    }
    if (_placedRequest != request) {
        ClearTrails();
        _placedRequest = request;
    }
    engine::Transform& transform = trail.GetTransform();
    transform.SetParent(parent, false);
    transform.SetLocalPosition(engine::Vector3::Zero());
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(engine::Vector3::One());
    _trails.emplace_back(&trail);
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
    // Copies still on their way belong to a request no longer current: they are destroyed on arrival.
    ++_request;
    if (VisualDataService && _jetTrailVisualData != nullptr) {
        for (; _heldLoads > 0; --_heldLoads)
            VisualDataService->ReleaseAvatarJetTrailMenu(*_jetTrailVisualData);
    }
    _heldLoads = 0;
    _jetTrailVisualData = nullptr;
}

void JetTrailAttacher::OnDestroy() {
    _self.reset();
    // An attacher destroyed without being disposed still gives its trail back.
    ReleaseHeld();
}

}  // namespace skyrend::effects
