#pragma once
// Hangs the jet trail a player chose on a model's attachment points: one copy of the trail's menu asset
// is loaded from the visual data catalogue for every node (scene objects are made from templates, so each
// node asks for its own) and placed under it. Attaching another trail gives the held loads back and replaces
// the copies once the new ones arrive; a copy that answers after a later attach, or after the attacher is
// gone, is destroyed. Every load is given back once: by the next attach, the disposal or the destruction.

#include <memory>
#include <utility>
#include <vector>

#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace skyrend::app {
class IVisualDataService;
class JetTrailVisualData;
}  // namespace skyrend::app

namespace skyrend::effects {

class JetTrailAttacher : public zarvo::ZarvoBehaviour,
                         public zarvo::IPullInject,
                         public zarvo::IInitialize,
                         public zarvo::IDisposable {
public:
    // Designer data: the attachment points.
    std::vector<engine::ObjectRef<engine::Transform>> _nodes;
    // Injected; without it no record is found and nothing loads.
    std::shared_ptr<app::IVisualDataService> VisualDataService;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void AttachJetTrail(int jetTrailId);
    void AttachJetTrail(const app::JetTrailVisualData* record);
    void ClearTrails();
    void Dispose() override;

    const std::vector<engine::ObjectRef<engine::GameObject>>& Trails() const { return _trails; }

protected:
    void OnDestroy() override;

private:
    void OnTrailLoaded(int request, const engine::ObjectRef<engine::Transform>& node,
                       engine::GameObject& trail);
    void ReleaseHeld();

    std::vector<engine::ObjectRef<engine::GameObject>> _trails;
    const app::JetTrailVisualData* _jetTrailVisualData = nullptr;
    // The loads asked for the held record, each given back once.
    int _heldLoads = 0;
    // Only the latest attach's copies are placed; the first of them replaces the earlier ones.
    int _request = 0;
    int _placedRequest = 0;
    // Loads answering after the attacher is gone find this expired.
    std::shared_ptr<JetTrailAttacher*> _self = std::make_shared<JetTrailAttacher*>(this);
};

}  // namespace skyrend::effects
