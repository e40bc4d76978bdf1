#pragma once
// Hangs the jet trail a player chose on a model's attachment points: one copy of the trail's menu asset
// is loaded through IJetTrailAssets for every node (scene objects are made from templates, so each node
// asks for its own) and placed under it. Attaching another trail gives the held loads back and replaces
// the copies once the new ones arrive; a copy that answers after a later attach, or after the attacher is
// gone, is destroyed. Every load is given back once: by the next attach, the disposal or the destruction.

#include <functional>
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
class JetTrailVisualData;
class VisualDataService;
}  // namespace skyrend::app

namespace skyrend::effects {

// The jet trail records and their menu assets.
class IJetTrailAssets {
public:
    // A copy of the trail's menu template; the caller's from then on.
    using Loaded = std::function<void(engine::GameObject& trail)>;

    virtual ~IJetTrailAssets() = default;
    virtual const app::JetTrailVisualData* GetJetTrail(int id) const = 0;
    // Answers once when the copy arrives, never on failure; a missing record logs "Jet trail data is
    // invalid!" and loads nothing.
    virtual void LoadAvatarJetTrailMenu(const app::JetTrailVisualData* record, Loaded loaded) = 0;
    // Gives back what one load took; the copy is the caller's to destroy.
    virtual void ReleaseAvatarJetTrailMenu(const app::JetTrailVisualData& record) = 0;
};

// The visual data service's menu jet trails; without a service no record is found and nothing loads.
class VisualDataJetTrailAssets final : public IJetTrailAssets {
public:
    explicit VisualDataJetTrailAssets(std::shared_ptr<app::VisualDataService> records)
        : _records(std::move(records)) {}
    const app::JetTrailVisualData* GetJetTrail(int id) const override;
    void LoadAvatarJetTrailMenu(const app::JetTrailVisualData* record, Loaded loaded) override;
    void ReleaseAvatarJetTrailMenu(const app::JetTrailVisualData& record) override;

private:
    std::shared_ptr<app::VisualDataService> _records;
};

class JetTrailAttacher : public zarvo::ZarvoBehaviour,
                         public zarvo::IPullInject,
                         public zarvo::IInitialize,
                         public zarvo::IDisposable {
public:
    // Designer data: the attachment points.
    std::vector<engine::ObjectRef<engine::Transform>> _nodes;
    // Injected.
    std::shared_ptr<IJetTrailAssets> VisualDataService;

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
