#pragma once
// A name tag: the owner's alias on a coloured plate floating above a pawn or robot model. The plate is
// as wide as the name (within limits), both colours follow the viewer's relation to the owner, and the
// text's material can be stencil-masked like the rest of an enemy's view (the Blackout mutator hides
// enemies outside the visible area that way).
//
// The name is player text: the tag caps it and escapes its markup itself, so no player can style,
// resize or hide text through a name, whoever calls SetName.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"

namespace engine {
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace zarvo {
class CustomColors;
}

namespace skyrend::presentation {

// A view part whose materials can be masked by the stencil buffer.
class IStencilable {
public:
    virtual ~IStencilable() = default;
    virtual void SetStencilInfo(int stencilReferenceValue, int compareFunction) = 0;
};

// Friend-or-foe from the local player's side: a team sharing a bit with it is friendly. Without a
// local player (spectating, `localTeam` None) Team1 counts as the local side.
bool IsFriendlyTeam(game::GameTeam team, game::GameTeam localTeam);

class AliasName final : public zarvo::ZarvoBehaviour, public IStencilable {
public:
    static constexpr float MinNameLength = 1.5f;
    static constexpr float MaxNameLength = 7.0f;
    static constexpr engine::Vector3 AliasOffSet{0.0f, 2.1f, 0.0f};

    // ---- designer references (set by the tag template) ----
    engine::ObjectRef<engine::ui::Text> _aliasName;
    // A sliced sprite; its width follows the name, its height stays.
    engine::ObjectRef<engine::SpriteRenderer> _background;
    std::shared_ptr<const zarvo::CustomColors> _customColors;

    // The player's raw name, as last set.
    const std::string& Name() const { return _name; }
    // Shows `name` capped and escaped; the plate gets clamp(int(characters x 0.5), 1.5, 7) units. It hides
    // the component's object-name setter on purpose: on a tag, a name is the player's.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    void SetName(std::string_view name);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    // The local player's own entity uses the local-player palette whatever `friendly` says.
    void SetTeamColor(bool friendly, bool ownedByLocalPlayer);
    // On first use the text gets a private copy of its material; later calls reuse it.
    void SetStencilInfo(int stencilReferenceValue, int compareFunction) override;
    void SetVisible(bool visible);
    // Under `parent` at AliasOffSet, identity rotation, unit scale.
    void SetParent(engine::Transform& parent);

    // The plate width for a name of `characters` code points.
    static float PlateWidth(std::size_t characters);
    // The text's private material; none before the first SetStencilInfo.
    const engine::Material* ClonedMaterial() const {
        return _clonedMat.get();
    }

private:
    std::string _name;
    std::shared_ptr<engine::Material> _clonedMat;
};

}  // namespace skyrend::presentation
