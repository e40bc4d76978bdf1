#pragma once
// Hangs the jet trail a player chose on a model's attachment points: the trail's menu asset is loaded
// through IJetTrailAssets and one copy is placed under every node (each a fresh copy of the template,
// since scene objects are made from templates). Attaching another trail gives the held one back and
// replaces the copies; a load that answers after a later attach, or after the attacher is gone, places
// nothing. Every record held is given back once: by the next attach, the disposal or the destruction.

#include <functional>
#include <memory>
#include <vector>

#include "engine/ObjectRef.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Prefab;
class Transform;
}  // namespace engine
namespace skyrend::app {
class JetTrailVisualData;
}

namespace skyrend::effects {

// The jet trail records and their menu assets (the visual data service in the application).
class IJetTrailAssets {
public:
    // The template of the trail; valid until the record is released.
    using Loaded = std::function<void(const engine::Prefab& trail)>;

    virtual ~IJetTrailAssets() = default;
    virtual const app::JetTrailVisualData* GetJetTrail(int id) const = 0;
    // Answers once when the asset arrives, never on failure; a missing record logs "Jet trail data is
    // invalid!" and loads nothing.
    virtual void LoadAvatarJetTrailMenu(const app::JetTrailVisualData* record, Loaded loaded) = 0;
    virtual void ReleaseAvatarJetTrailMenu(const app::JetTrailVisualData& record) = 0;
};

class JetTrailAttacher : public zarvo::ZarvoBehaviour, public zarvo::IInitialize, public zarvo::IDisposable {
public:
    // Designer data: the attachment points.
    std::vector<engine::ObjectRef<engine::Transform>> _nodes;
    std::shared_ptr<IJetTrailAssets> VisualDataService;

    void Initialize() override;
    void AttachJetTrail(int jetTrailId);
    void AttachJetTrail(const app::JetTrailVisualData* record);
    void ClearTrails();
    void Dispose() override;

    const std::vector<engine::ObjectRef<engine::GameObject>>& Trails() const { return _trails; }

protected:
    void OnDestroy() override;

private:
    void OnTrailLoaded(const engine::Prefab& trail);
    void ReleaseHeld();

    std::vector<engine::ObjectRef<engine::GameObject>> _trails;
    const app::JetTrailVisualData* _jetTrailVisualData = nullptr;
    // Only the latest attach's trail is placed.
    int _request = 0;
    // Loads answering after the attacher is gone find this expired.
    std::shared_ptr<JetTrailAttacher*> _self = std::make_shared<JetTrailAttacher*>(this);
};

}  // namespace skyrend::effects
