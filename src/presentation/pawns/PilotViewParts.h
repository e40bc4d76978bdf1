#pragma once
// The pawn view's own parts in their least form: the name tag (the alias on a plate, engine text on a
// world-space canvas), the ground shadow (a soft ellipse under the feet, sized by the view's ground ray),
// the effects container (the pilot's status-effect container, without an effects animator yet) and the
// blood decals (stains of the "Effects" atlas, BloodDecalPart.h). The HUD's parts (health bar, fuel gauge,
// chat bubble, rings, cell counter) are not made here: each of those comes back as none, and the view
// skips it.

#include <memory>

#include "foundation/util/CustomColors.h"
#include "presentation/pawns/PawnViewParts.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace skyrend::presentation {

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

    // `colors` colours the tags (none: tags keep their colours); `font` draws them (none: the system's
    // sans-serif face, looked up on the first tag); `sprites` gives the decals' stains (none: decals are
    // made but draw nothing).
    explicit PilotViewParts(std::shared_ptr<const zarvo::CustomColors> colors,
                            std::shared_ptr<engine::Font> font = nullptr,
                            std::shared_ptr<ISpriteSource> sprites = nullptr);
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
    // Each decal takes the next of the atlas's stains.
    PawnPart<IBloodDecalProjector> CreateBloodDecal() override;

private:
    std::shared_ptr<const zarvo::CustomColors> _colors;
    std::shared_ptr<engine::Font> _font;
    bool _fontLookedUp = false;
    std::shared_ptr<engine::Sprite> _plate;
    std::shared_ptr<engine::Sprite> _shadow;
    std::shared_ptr<ISpriteSource> _sprites;
    int _nextStain = 0;
};

}  // namespace skyrend::presentation
