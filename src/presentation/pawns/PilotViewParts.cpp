/*
 * Builds the scene objects that accompany a pilot: its name tag, ground shadow, status effects
 * with the bomb objective arrow, the bomb backpack and the blood decal. The Create methods for the
 * tag, the shadow and the effects each assemble a small object tree under the given parent, then
 * add a wrapper component that implements the pawn's interface and forwards to the real widgets.
 * Plain sprites are drawn in code on first use and shared by later pilots. The effects atlas, the
 * controllers and the objective match are read while an effects container is built, so they must
 * be set before it is created; blood decals instead get a source that queues their requests until
 * the atlas arrives.
 */
#include "presentation/pawns/PilotViewParts.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "presentation/pawns/AnimatedLights.h"
#include "presentation/pawns/BloodDecalPart.h"
#include "presentation/pawns/NameTag.h"
#include "presentation/pawns/StatusEffects.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/BombObjectiveArrow.h"
#include "presentation/world/WorldSprites.h"
#include "presentation/world/WorldTemplates.h"
#include "rendering/Lights.h"

namespace skyrend::presentation {

namespace {

// The objective arrow's head colours without the palette.
constexpr engine::Color EnemyArrowTint{0.9f, 0.22f, 0.23f, 1.0f};
constexpr engine::Color FriendlyArrowTint{0.25f, 0.55f, 1.0f, 1.0f};

// Copies the four channels as they are; no scaling or colour space change takes place.
engine::Color ToEngine(const zarvo::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A widget on its own scene object: handing it back destroys the object.
template <class I>
class ObjectPart : public zarvo::ZarvoBehaviour, public I {
public:
    void SetActive(bool active) override { GetGameObject().SetActive(active); }
    // Reports the object's own flag, the one SetActive writes, and not whether a parent is hiding
    // it.
    bool IsActive() const override { return GetGameObject().ActiveSelf(); }
    engine::Transform& Transform() override { return GetTransform(); }
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
};

// Forwards the name tag interface to an AliasName on the same object. Calls made while Tag is null
// are dropped without effect.
class NameTagPart final : public ObjectPart<INameTag> {
public:
    AliasName* Tag = nullptr;
    void SetOwnerName(const std::string& name) override {
        if (Tag != nullptr) Tag->SetName(name);
    }
    void SetTeamColor(bool friendly, bool ownedByLocalPlayer) override {
        if (Tag != nullptr) Tag->SetTeamColor(friendly, ownedByLocalPlayer);
    }
    void SetStencilInfo(int referenceValue, int compareFunction) override {
        if (Tag != nullptr) Tag->SetStencilInfo(referenceValue, compareFunction);
    }
};

// Stands in for a projector with a flat sprite. The size and clip distance are kept as fields so
// the getters return them even without an ellipse, while IsEnabled is false without one.
class ShadowPart final : public ObjectPart<IShadowProjector> {
public:
    engine::SpriteRenderer* Ellipse = nullptr;
    float Size = 1.0f;
    float FarClip = 10.0f;

    void SetEnabled(bool enabled) override {
        if (Ellipse != nullptr) Ellipse->SetEnabled(enabled);
    }
    bool IsEnabled() const override { return Ellipse != nullptr && Ellipse->IsEnabled(); }
    float OrthographicSize() const override { return Size; }
    // The ellipse grows with the projector's size; a shadow cut off by the clip plane is not drawn.
    void SetOrthographicSize(float size) override {
        // A negative size becomes 0, which shrinks the ellipse to nothing instead of mirroring it.
        Size = std::max(0.0f, size);
        // The scale multiplies with the parent object's ShadowWidth by ShadowDepth, so a size of 2
        // doubles both axes and keeps the flattened shape.
        if (Ellipse != nullptr) Ellipse->GetTransform().SetLocalScale({Size, Size, 1.0f});
    }
    float FarClipPlane() const override { return FarClip; }
    void SetFarClipPlane(float distance) override {
        FarClip = distance;
        // Uses the tint's alpha and not the enabled flag, so the clip distance and SetEnabled work
        // independently: a shadow disabled by its owner stays disabled when the distance becomes
        // positive again. A distance of exactly 0 also hides it.
        if (Ellipse != nullptr) Ellipse->color.a = distance > 0.0f ? 1.0f : 0.0f;
    }
};

// Joins the effects container and the objective arrow behind one interface. Both pointers refer to
// components in the same object tree, and either may be null; the arrow is null when the container
// was built without an objective match.
class EffectsContainerPart final : public zarvo::ZarvoBehaviour, public IPlayerEffectsContainer {
public:
    PlayerEffectsContainer* Container = nullptr;
    BombObjectiveArrow* Arrow = nullptr;

    void MarkObjectiveArrowLocal() override {
        if (Arrow != nullptr) Arrow->IsLocalPlayer = true;
    }
    engine::Animator* EffectsAnimator() override {
        return Container != nullptr ? Container->EffectsAnimator() : nullptr;
    }
    void Show(bool visible) override {
        if (Container != nullptr) Container->Show(visible);
    }
    zarvo::Color BatchColor() const override { return zarvo::Color::White(); }
    // The container built here draws no view direction, so these calls are accepted and ignored.
    void HideViewDirection() override {}
    void ShowViewDirection(float, float, float) override {}
    void SetMoveDirection(float) override {}
    void SetStencilInfo(int referenceValue, int compareFunction) override {
        if (Container != nullptr) Container->SetStencilInfo(referenceValue, compareFunction);
    }
    void SetTargetCrosshairTint(const engine::Color& tint) override {
        if (Container != nullptr) Container->SetTargetCrosshairTint(tint);
    }
    // The returned recipe is borrowed: it is a member of the PilotViewParts that made the
    // container, which must therefore outlive any use of it.
    const engine::Prefab* BombBackpackTemplate() const override {
        return Container != nullptr ? Container->_bombBackpackTemplate : nullptr;
    }
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
};

// Hands a component out as its interface. P must derive from I, since the handle is made from the
// converted pointer.
template <class P, class I>
PawnPart<I> Owned(P& part) {
    return PawnPart<I>(&part);
}

engine::GameObject& ChildOf(engine::Transform& parent, const char* name) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    return object;
}

// 8 x 8 white with a 3-pixel border: a plate that slices to any width.
std::shared_ptr<engine::Sprite> PlateSprite() {
    auto texture = std::make_shared<engine::Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) texture->SetPixel(x, y, engine::Color::White());
    // At 8 pixels per unit the plate is one unit wide unsliced. The 3-pixel borders leave a middle
    // of 8 - 3 - 3 = 2 pixels to stretch.
    return engine::Sprite::Create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8.0f, {3, 3, 3, 3});
}

// A soft dark ellipse one unit wide.
std::shared_ptr<engine::Sprite> ShadowSprite() {
    return SoftOvalSprite(32, 32, {0.0f, 0.0f, 0.0f, 0.6f});
}

}  // namespace

// Sprite source for the blood decals that can be asked before the effects atlas is there. Requests
// are answered at once when the atlas is held and queued when it is not, so a caller must cope
// with its callback running inside LoadSprite as well as much later.
class PilotViewParts::EffectsAtlasSource final : public ISpriteSource {
public:
    void LoadSprite(const std::string& atlasTag, const std::string& spriteName, Arrived arrived) override {
        // A tag other than the effects atlas can never be served here, so it is answered with null
        // now instead of waiting for good.
        if (atlasTag != EffectsAtlas) {
            arrived(nullptr);
        } else if (_atlas) {
            arrived(_atlas->GetSprite(spriteName));
        } else {
            _waiting.push_back({spriteName, std::move(arrived)});
        }
    }

    void Set(std::shared_ptr<const engine::SpriteAtlas> atlas) {
        _atlas = std::move(atlas);
        // Without an atlas the queue is kept for a later Set, and new requests join it.
        if (!_atlas) return;
        // The queue is emptied before any callback runs, so a callback that asks for another
        // sprite cannot disturb the loop. Such a request finds _atlas already set and is answered
        // directly.
        std::vector<Waiting> waiting = std::move(_waiting);
        _waiting.clear();
        for (Waiting& request : waiting) request.arrived(_atlas->GetSprite(request.sprite));
    }

private:
    // A request held back until the atlas arrives: the sprite's name and whom to tell.
    struct Waiting {
        std::string sprite;
        Arrived arrived;
    };
    std::shared_ptr<const engine::SpriteAtlas> _atlas;
    std::vector<Waiting> _waiting;
};

// Members are initialised in the order they are declared, so _font must be declared before
// _fontLookedUp, which tests it. The backpack recipe captures this object, so it must not be used
// after the object is gone.
PilotViewParts::PilotViewParts(std::shared_ptr<const zarvo::CustomColors> colors,
                               std::shared_ptr<engine::Font> font)
    : _colors(std::move(colors)),
      _font(std::move(font)),
      _fontLookedUp(_font != nullptr),
      _stains(std::make_unique<EffectsAtlasSource>()),
      _bombBackpack("BombBackpack", [this](engine::GameObject& root) { MakeBombBackpack(root); }) {}

// Defined here because destroying the sprite source needs its complete type, which only this file
// has.
PilotViewParts::~PilotViewParts() = default;

// Serves two readers in different ways: the copy kept here is read only when an effects container
// is built, so containers made earlier gain no sprites from it, while decals already waiting on
// the stain source get theirs now.
void PilotViewParts::SetEffectsAtlas(std::shared_ptr<const engine::SpriteAtlas> atlas) {
    _effectsAtlas = atlas;
    _stains->Set(std::move(atlas));
}

PawnPart<INameTag> PilotViewParts::CreateNameTag(engine::Transform& parent) {
    // The default font is asked for once at most. The flag, and not the pointer, records that, so
    // a lookup that yields no font is not repeated for each tag.
    if (!_fontLookedUp) {
        _font = engine::Font::Default();
        _fontLookedUp = true;
    }
    if (!_plate) _plate = PlateSprite();
    engine::GameObject& object = ChildOf(parent, "NameTag");
    auto& plate = object.AddComponent<engine::SpriteRenderer>();
    plate.SetSprite(_plate);
    plate.drawMode = engine::SpriteDrawMode::Sliced;
    plate.size = {AliasName::MinNameLength, 0.5f};
    // One below the canvas, so the plate stays behind the text.
    plate.SetSortingOrder(TagSortingOrder - 1);

    engine::GameObject& canvasObject = ChildOf(object.GetTransform(), "Canvas");
    engine::ui::RectTransform& canvasRect = engine::ui::EnsureRectTransform(canvasObject);
    // The canvas is sized in its own small units and scaled back down: MaxNameLength /
    // TagCanvasScale times TagCanvasScale is MaxNameLength world units, and the height likewise
    // comes out at 0.5, the plate's height.
    canvasRect.SetSizeDelta({AliasName::MaxNameLength / TagCanvasScale, 0.5f / TagCanvasScale});
    auto& canvas = canvasObject.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::RenderMode::WorldSpace;
    canvas.sortingOrder = TagSortingOrder;
    canvasObject.GetTransform().SetLocalScale({TagCanvasScale, TagCanvasScale, 1.0f});

    engine::GameObject& label = ChildOf(canvasObject.GetTransform(), "Alias");
    engine::ui::RectTransform& labelRect = engine::ui::EnsureRectTransform(label);
    // Anchors at opposite corners with a zero size delta make the label fill the whole canvas.
    labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 0.0f});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.settings.font = _font;
    text.settings.fontSize = TagFontSize;
    text.settings.alignment = engine::TextAnchor::MiddleCenter;
    text.settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;

    auto& tag = object.AddComponent<AliasName>();
    tag._aliasName = &text;
    tag._background = &plate;
    tag._customColors = _colors;
    tag.SetParent(parent);
    auto& part = object.AddComponent<NameTagPart>();
    part.Tag = &tag;
    return Owned<NameTagPart, INameTag>(part);
}

// Two nested objects keep two scales apart: the outer one holds the drop below the parent and the
// fixed flattening, the inner one is left for the projector's size.
PawnPart<IShadowProjector> PilotViewParts::CreateShadow(engine::Transform& parent) {
    if (!_shadow) _shadow = ShadowSprite();
    engine::GameObject& object = ChildOf(parent, "Shadow");
    object.GetTransform().SetLocalPosition({0.0f, -ShadowDrop, 0.0f});
    engine::GameObject& ellipseObject = ChildOf(object.GetTransform(), "Ellipse");
    // The parent flattens the ellipse once; the projector's size scales it evenly after.
    auto& ellipse = ellipseObject.AddComponent<engine::SpriteRenderer>();
    ellipse.SetSprite(_shadow);
    ellipse.SetSortingOrder(ShadowSortingOrder);
    object.GetTransform().SetLocalScale({ShadowWidth, ShadowDepth, 1.0f});
    auto& part = object.AddComponent<ShadowPart>();
    part.Ellipse = &ellipse;
    return Owned<ShadowPart, IShadowProjector>(part);
}

namespace {

// How one status is drawn. Parameter serves twice, as the name of the child object and as the
// animator parameter that is hashed for the status. Strength names a second parameter and is null
// for a state without one.
struct StatusLook {
    const char* Sprite;
    const char* Parameter;
    const char* Strength;
    engine::Vector3 Offset;
    float Scale;
    engine::Color Tint;
};

// The main states' looks, each a sprite of the effects atlas.
constexpr StatusLook StatusLooks[] = {
    {"Flame", "OnFire", nullptr, {0.0f, 0.6f, 0.0f}, 1.5f, {1.0f, 1.0f, 1.0f, 1.0f}},
    {"Spark", "Stunned", nullptr, {0.0f, 1.2f, 0.0f}, 3.0f, {1.0f, 1.0f, 0.6f, 1.0f}},
    {"ShieldBubble", "HasShield", "ShieldStrength", {0.0f, 0.0f, 0.0f}, 2.2f, {1.0f, 1.0f, 1.0f, 0.9f}},
    {"ShieldBubble",
     "HasSuperShield",
     "SuperShieldStrength",
     {0.0f, 0.0f, 0.0f},
     2.5f,
     {1.0f, 0.8f, 0.2f, 0.9f}},
    {"Ember", "DoubleDamage", nullptr, {0.0f, 0.0f, 0.0f}, 5.0f, {1.0f, 0.3f, 0.2f, 0.5f}},
    {"HitMarker", "Targeted", nullptr, {0.0f, 0.0f, 0.0f}, 3.0f, {1.0f, 0.25f, 0.2f, 1.0f}},
};

// Makes a sprite on its own child object. The renderer starts disabled, so nothing shows until the
// container or an animation binding turns it on.
engine::SpriteRenderer& SpriteChild(engine::Transform& parent, const char* name,
                                    const std::shared_ptr<engine::Sprite>& sprite, engine::Vector3 offset,
                                    float scale, engine::Color tint, int order) {
    engine::GameObject& object = ChildOf(parent, name);
    object.GetTransform().SetLocalPosition(offset);
    object.GetTransform().SetLocalScale({scale, scale, 1.0f});
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(sprite);
    renderer.color = tint;
    renderer.SetSortingOrder(order);
    renderer.SetEnabled(false);
    return renderer;
}

// A pale, soft upright oval the size of a pilot: the ghost's own shimmer.
std::shared_ptr<engine::Sprite> GhostShimmerSprite() {
    return SoftOvalSprite(24, 48, {0.75f, 0.95f, 1.0f, 1.0f});
}

// Attaches the pilot's light at its fixed offset, with colours running from orange to a paler
// orange. The designated fields must stay in the order the settings struct declares them.
AnimatedPointLight& AddPlayerLight(engine::Transform& container) {
    AnimatedPointLight& light =
        AddAnimatedPointLight(container, "PlayerLight",
                              {.Range = PilotViewParts::PlayerLightRange,
                               .MaxIntensity = PilotViewParts::PlayerLightIntensity,
                               .BlendSeconds = PilotViewParts::PlayerLightBlendSeconds,
                               .Start = {1.0f, 0.55f, 0.2f, 1.0f},
                               .End = {1.0f, 0.78f, 0.5f, 1.0f}});
    light.GetTransform().SetLocalPosition(PilotViewParts::PlayerLightOffset);
    return light;
}

}  // namespace

PawnPart<IPlayerEffectsContainer> PilotViewParts::CreateEffectsContainer(engine::Transform& parent) {
    engine::GameObject& object = ChildOf(parent, "Effects");
    auto& container = object.AddComponent<PlayerEffectsContainer>();
    // Gives null when no atlas is set, just as for a sprite that was not found, so the code below
    // needs a single test.
    auto sprite = [this](const char* name) {
        return _effectsAtlas ? _effectsAtlas->GetSprite(name) : nullptr;
    };
    for (const StatusLook& look : StatusLooks) {
        const std::shared_ptr<engine::Sprite> made = sprite(look.Sprite);
        // A missing sprite drops that status alone: it gets no child object and no entry in the
        // lists below.
        if (!made) continue;
        engine::SpriteRenderer& renderer =
            SpriteChild(object.GetTransform(), look.Parameter, made, look.Offset, look.Scale, look.Tint,
                        EffectsSortingOrder);
        // HasShield, for example, is stored with the hashes of "HasShield" and "ShieldStrength"
        // and a base alpha of 0.9; OnFire has no strength, so it is stored with 0 in that place
        // and an alpha of 1.
        container._statusSprites.push_back(
            {&renderer, engine::Animator::StringToHash(look.Parameter),
             look.Strength != nullptr ? engine::Animator::StringToHash(look.Strength) : 0, look.Tint.a});
        container._renderers.push_back(&renderer);
    }
    std::shared_ptr<engine::Sprite> ghost = sprite(GhostSprite);
    // Unlike the statuses, the ghost is always made: without its atlas sprite it uses the shimmer
    // drawn in code, which is made once and shared.
    if (!ghost) {
        if (!_ghostShimmer) _ghostShimmer = GhostShimmerSprite();
        ghost = _ghostShimmer;
    }
    container._ghost =
        &SpriteChild(object.GetTransform(), "Ghost", ghost, {0.0f, 0.0f, 0.0f}, 1.0f,
                     {1.0f, 1.0f, 1.0f, PlayerEffectsContainer::GhostAlpha}, EffectsSortingOrder - 1);
    container._renderers.push_back(container._ghost);
    engine::SpriteRenderer* burst = nullptr;
    // The burst is left out of the container's renderer list, because its binding below decides
    // when it is enabled. Without the sprite there is neither a burst nor a binding.
    if (const std::shared_ptr<engine::Sprite> spark = sprite("Spark"))
        burst = &SpriteChild(object.GetTransform(), "SpawnBurst", spark, {0.0f, 0.0f, 0.0f}, 12.0f,
                             {0.75f, 0.95f, 1.0f, 0.0f}, EffectsSortingOrder + 1);

    // The animator comes last: it binds the burst's alpha below it, before its controller's curves look
    // for the binding.
    auto& animator = object.AddComponent<engine::Animator>();
    if (burst != nullptr) {
        // Each write of the curve sets the alpha and decides the visibility again, so the burst
        // stays off at 0 and while the container is hidden. The captured renderer and container
        // live in the same object tree as the animator.
        animator.BindFloat("SpawnBurst", "alpha", [burst, &container](float alpha) {
            burst->color.a = alpha;
            burst->SetEnabled(alpha > 0.0f && container.Shown());
        });
    }
    if (_effectsController) animator.SetController(_effectsController);
    container._effectsAnimator = &animator;
    container._playerLight = &AddPlayerLight(object.GetTransform());
    container._bombBackpackTemplate = &_bombBackpack;
    // Called once the renderers, the animator and the light are in place, so the first Show works
    // on a fully wired container.
    container.Show(true);
    auto& part = object.AddComponent<EffectsContainerPart>();
    part.Container = &container;
    // The arrow is made only when a match is already set; a container built before that keeps a
    // null Arrow, and marking it local then does nothing.
    if (_objectiveMatch) part.Arrow = &AddObjectiveArrow(object);
    return Owned<EffectsContainerPart, IPlayerEffectsContainer>(part);
}

// The arrow turns about the container's centre; its head starts ArrowRadius out and its line joins the
// start point to the objective.
BombObjectiveArrow& PilotViewParts::AddObjectiveArrow(engine::GameObject& container) {
    // Head and line textures are drawn for the first arrow and shared by the later ones.
    if (!_arrowHead) {
        constexpr int size = 16;
        auto head = std::make_shared<engine::Texture2D>(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Fills a triangle pointing along +x, the direction in which the head sits out
                // from the pivot. Column 0 allows a distance of 7.5 from the middle, so all 16
                // rows are filled; column 14 allows 0.5, so only rows 7 and 8 are; column 15 stays
                // clear.
                const bool inside = std::abs(y - (size - 1) / 2.0f) <= (size - 1 - x) / 2.0f;
                head->SetPixel(x, y, inside ? engine::Color::White() : engine::Color::Clear());
            }
        // 16 pixels at 32 per unit make the head half a unit wide.
        _arrowHead = engine::Sprite::Create(head, {0, 0, size, size}, {0.5f, 0.5f}, size * 2.0f);
        auto line = std::make_shared<engine::Texture2D>(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) line->SetPixel(x, y, {1.0f, 1.0f, 1.0f, 0.35f});
        // 4 pixels at 4 per unit make the line exactly one unit long, so its x scale is its length
        // in units.
        _arrowLine = engine::Sprite::Create(line, {0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    }
    engine::GameObject& arrowObject = ChildOf(container.GetTransform(), "ObjectiveArrow");
    // Kept inactive while it is wired, so that the arrow does not start running with its
    // references still null; it is activated at the end.
    arrowObject.SetActive(false);
    auto& arrow = arrowObject.AddComponent<BombObjectiveArrow>();
    engine::GameObject& pivot = ChildOf(arrowObject.GetTransform(), "Pivot");
    engine::GameObject& head = ChildOf(pivot.GetTransform(), "Arrow");
    head.GetTransform().SetLocalPosition({ArrowRadius, 0.0f, 0.0f});
    auto& headRenderer = head.AddComponent<engine::SpriteRenderer>();
    headRenderer.SetSprite(_arrowHead);
    headRenderer.SetSortingOrder(EffectsSortingOrder + 2);
    engine::GameObject& line = ChildOf(arrowObject.GetTransform(), "Line");
    line.GetTransform().SetLocalScale({1.0f, 0.06f, 1.0f});
    auto& lineRenderer = line.AddComponent<engine::SpriteRenderer>();
    lineRenderer.SetSprite(_arrowLine);
    lineRenderer.SetSortingOrder(EffectsSortingOrder + 1);
    line.SetActive(false);
    // Bound before the controller is set, so its curves find the bindings: the head goes from white to
    // the enemy's colour by "red" and to the local side's by "blue".
    auto& animator = arrowObject.AddComponent<engine::Animator>();
    struct Tint {
        float Red = 0.0f;
        float Blue = 0.0f;
    };
    // Shared by both bindings and owned by them, because it has to outlive this function. Each
    // curve writes only its own weight and repaints with the last value of the other.
    const auto tint = std::make_shared<Tint>();
    const engine::Color white = engine::Color::White();
    const engine::Color red = _colors ? ToEngine(_colors->Red()) : EnemyArrowTint;
    const engine::Color blue = _colors ? ToEngine(_colors->Blue()) : FriendlyArrowTint;
    const auto paint = [tint, white, red, blue, &headRenderer] {
        // White takes the weight the two colours leave: red at 0.25 and blue at 0 give three
        // quarters white and one quarter red. The weights should add up to at most 1, since beyond
        // that white is subtracted. Red and blue are copies taken when the arrow is made.
        headRenderer.color = white * (1.0f - tint->Red - tint->Blue) + red * tint->Red + blue * tint->Blue;
    };
    animator.BindFloat("Pivot/Arrow", "red", [tint, paint](float value) {
        tint->Red = value;
        paint();
    });
    animator.BindFloat("Pivot/Arrow", "blue", [tint, paint](float value) {
        tint->Blue = value;
        paint();
    });
    if (_arrowController) animator.SetController(_arrowController);
    arrow._arrowAnimator = &animator;
    arrow._arrowPivot = &pivot.GetTransform();
    arrow._arrow = &head.GetTransform();
    arrow._lineSprite = &line.GetTransform();
    arrow.Match = _objectiveMatch;
    arrowObject.SetActive(true);
    return arrow;
}

// A flat, team-neutral bomb: the view colours the highlight by the carrier's side, and the model's controller
// scales its "Body".
void PilotViewParts::MakeBombBackpack(engine::GameObject& root) {
    auto& backpack = root.AddComponent<BombBackpack>();
    backpack._bombHighlight =
        &AddBombHighlight(root.GetTransform(), BombOffset, BombHighlightSize, BombSortingOrder - 1);

    engine::GameObject& modelObject = ChildOf(root.GetTransform(), "Model");
    modelObject.GetTransform().SetLocalPosition(BombOffset);
    modelObject.GetTransform().SetLocalScale({BombScale, BombScale, 1.0f});
    // The name is part of the contract with the controller, whose curves look for "Body" below the
    // model.
    engine::GameObject& bodyObject = ChildOf(modelObject.GetTransform(), "Body");
    auto& body = bodyObject.AddComponent<engine::SpriteRenderer>();
    body.SetSortingOrder(BombSortingOrder);
    // Without world sprites the renderer is still made and wired, but it has no drawing. The
    // atlas, sprite and renderer fields are filled before Load, which works from them.
    if (_worldSprites) {
        auto& drawing = bodyObject.AddComponent<SpriteBody>();
        drawing._atlas = WorldAtlas;
        drawing._sprite = BombSprite;
        drawing._renderer = &body;
        drawing.Load(*_worldSprites);
    }
    // After the body: the controller's curves are bound to it when it is set.
    auto& animator = modelObject.AddComponent<engine::Animator>();
    if (_bombModelController) animator.SetController(_bombModelController);
    auto& model = modelObject.AddComponent<BombModel>();
    model._animator = &animator;
    model._renderer = &body;
    backpack._bombModel = &model;
}

// Takes no parent, unlike the other parts. The running number gives each decal a different one,
// and the decal borrows the stain source, so a decal made before the atlas is set gets its sprite
// when SetEffectsAtlas is called.
PawnPart<IBloodDecalProjector> PilotViewParts::CreateBloodDecal() {
    return PawnPart<IBloodDecalProjector>(&BloodDecalPart::Create(_stains.get(), _nextStain++));
}

}  // namespace skyrend::presentation
