#pragma once
// The pawn view's own parts in their least form: the name tag (the alias on a plate, engine text on a
// world-space canvas), the ground shadow (a soft ellipse under the feet, sized by the view's ground ray),
// the effects container (an effects animator playing the published effects controller, which holds every
// status parameter the view sets, sprites of the effects atlas for the main states, and the ghost shimmer
// drawn while the pilot is ghosted) and the blood decals (stains of the "Effects" atlas, BloodDecalPart.h).
// The effects container offers the carried bomb's template: the world's bomb drawing on the pilot's pack
// over a soft highlight in the carrier's side colour.
// The HUD's parts (health bar, fuel gauge, chat bubble, rings, cell counter) are not made here: each of those
// comes back as none, and the view skips it.

#include <memory>

#include "engine/Prefab.h"
#include "foundation/util/CustomColors.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PilotContent.h"

namespace engine {
class AnimatorController;
class Font;
class Sprite;
class SpriteAtlas;
}  // namespace engine

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::presentation {

class BombObjectiveArrow;

class ISpriteSource;

class PilotViewParts : public IPawnViewParts {
public:
    // Canvas units per world unit of the tag's text.
    static constexpr float TagCanvasScale = 0.01f;
    static constexpr int TagFontSize = 36;
    static constexpr int TagSortingOrder = 300;
    static constexpr int ShadowSortingOrder = 90;
    // The shadow's ellipse in the idle pose: width and height in units, below the pawn's centre.
    static constexpr float ShadowWidth = 1.2f;
    static constexpr float ShadowDepth = 0.35f;
    static constexpr float ShadowDrop = 1.0f;
    // The status sprites sit above the pilot's body and weapon; the ghost where the body would be.
    static constexpr int EffectsSortingOrder = 200;
    static constexpr const char* EffectsAtlasBundle = "vfx";
    static constexpr const char* EffectsAtlas = "Effects";
    static constexpr const char* GhostSprite = "GhostShimmer";
    // Units from the container's centre to where the objective arrow's head starts.
    static constexpr float ArrowRadius = 1.6f;
    // The warm point light each pilot carries at his jetpack, a little below his centre: it rises to
    // its intensity while he is shown and fades as he is hidden.
    static constexpr engine::Vector3 PlayerLightOffset{0.0f, -0.2f, 0.0f};
    static constexpr float PlayerLightRange = 3.5f;
    static constexpr float PlayerLightIntensity = 1.5f;
    static constexpr float PlayerLightBlendSeconds = 0.25f;
    // The carried bomb: the world atlas's drawing at this scale, off the pack bone, over the pack and under
    // the arms; its highlight a little wider than the drawing, under it.
    static constexpr const char* BombSprite = "Bomb";
    static constexpr float BombScale = 0.9f;
    static constexpr engine::Vector3 BombOffset{-0.14f, 0.05f, 0.0f};
    static constexpr float BombHighlightSize = 0.7f;
    static constexpr int BombSortingOrder = 102;

    // `colors` colours the tags (none: tags keep their colours); `font` draws them (none: the system's
    // sans-serif face, looked up on the first tag).
    explicit PilotViewParts(std::shared_ptr<const zarvo::CustomColors> colors,
                            std::shared_ptr<engine::Font> font = nullptr);
    ~PilotViewParts() override;

    PawnPart<INameTag> CreateNameTag(engine::Transform& parent) override;
    PawnPart<IPlayerChatUI> CreateChat(engine::Transform&) override { return nullptr; }
    PawnPart<IFuelGauge> CreateFuelGauge(engine::Transform&) override { return nullptr; }
    PawnPart<IPawnWidget> CreateMoveRing(engine::Transform&) override { return nullptr; }
    PawnPart<IAimRing> CreateAimRing(engine::Transform&) override { return nullptr; }
    PawnPart<IHealthBarMeter> CreateHealthBar(engine::Transform&) override { return nullptr; }
    PawnPart<ICellCounter> CreateCellCounter(engine::Transform&) override { return nullptr; }
    PawnPart<IShadowProjector> CreateShadow(engine::Transform& parent) override;
    PawnPart<IPlayerEffectsContainer> CreateEffectsContainer(engine::Transform& parent) override;
    // Each decal takes the next of the effects atlas's stains (drawn once the atlas is set).
    PawnPart<IBloodDecalProjector> CreateBloodDecal() override;

    // The published effects atlas the status sprites and the decals' stains come from; until it is set,
    // containers made show only the ghost (its own shimmer when the atlas lacks one).
    void SetEffectsAtlas(std::shared_ptr<const engine::SpriteAtlas> atlas);
    // The published effects controller (every status parameter of the view, the spawn burst) that the
    // containers made from now on play; until it is set their animator has none, and shows nothing.
    void SetEffectsController(std::shared_ptr<engine::AnimatorController> controller) {
        _effectsController = std::move(controller);
    }
    // Both the effects controller and the objective arrows' (its "Red" and "Blue" tint each arrow's head;
    // until it is set the arrows made stay untinted).
    // The carried bomb's model plays the third (until it is set the bombs made stay still).
    void SetEffectsController(PilotEffectsControllers controllers) {
        _effectsController = std::move(controllers.Effects);
        _arrowController = std::move(controllers.ObjectiveArrow);
        _bombModelController = std::move(controllers.BombModel);
    }
    // The world objects' sprites the carried bomb is drawn from; none: it shows only its highlight.
    void SetWorldSprites(std::shared_ptr<ISpriteSource> sprites) { _worldSprites = std::move(sprites); }
    // The match the containers' battle-ball objective arrows read; none: containers are made without one.
    void SetObjectiveMatch(std::shared_ptr<online::ISkyrendClientService> match) {
        _objectiveMatch = std::move(match);
    }

private:
    BombObjectiveArrow& AddObjectiveArrow(engine::GameObject& container);
    // The recipe of the carried bomb's template.
    void MakeBombBackpack(engine::GameObject& root);

    std::shared_ptr<const zarvo::CustomColors> _colors;
    std::shared_ptr<engine::Font> _font;
    bool _fontLookedUp = false;
    std::shared_ptr<engine::Sprite> _plate;
    std::shared_ptr<engine::Sprite> _shadow;
    std::shared_ptr<const engine::SpriteAtlas> _effectsAtlas;
    std::shared_ptr<engine::AnimatorController> _effectsController;
    std::shared_ptr<engine::AnimatorController> _arrowController;
    std::shared_ptr<engine::Sprite> _ghostShimmer;
    std::shared_ptr<online::ISkyrendClientService> _objectiveMatch;
    std::shared_ptr<engine::Sprite> _arrowHead;
    std::shared_ptr<engine::Sprite> _arrowLine;
    // Answers the decals' stains from the effects atlas, holding requests until it is set.
    class EffectsAtlasSource;
    std::unique_ptr<EffectsAtlasSource> _stains;
    int _nextStain = 0;
    std::shared_ptr<ISpriteSource> _worldSprites;
    std::shared_ptr<engine::AnimatorController> _bombModelController;
    // Every container made offers it; it makes the bomb from what the parts hold when it is instantiated.
    engine::Prefab _bombBackpack;
};

}  // namespace skyrend::presentation
