/*
 * Builds sprite objects once on waking and refits them to the camera's view in every LateUpdate.
 * They hang under a root that is not parented to this component, so enabling, disabling and
 * destroying are passed on to it by hand. Fit reads the slots Awake filled, where null means a
 * missing sprite. Sprites and tint are read on waking only, so replacing them later does not reach
 * the pictures.
 */
#include "ui/showcase/MenuBackdrop.h"

#include <algorithm>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

namespace skyrend::ui {

namespace {

// The arenas' backdrop layer: before "Default", where the pilot draws.
constexpr const char* BackdropLayer = "Landscape";

// Scales `picture` by `scale` and puts its drawing's bottom-left corner at `corner` (world units).
void PlaceFrom(engine::SpriteRenderer& picture, engine::Vector2 corner, float scale) {
    const engine::Sprite& sprite = *picture.GetSprite();
    const engine::Vector2 size = sprite.Size() * scale;
    const engine::Vector2 pivot = sprite.GetPivot();
    engine::Transform& t = picture.GetGameObject().GetTransform();
    // The position is where the pivot lands, so the corner is offset by the pivot's share of the
    // scaled size: corner (-5, -3), size 10 by 4 and a centred pivot give (0, -1).
    t.SetPosition({corner.x + pivot.x * size.x, corner.y + pivot.y * size.y, 0.0f});
    t.SetLocalScale({scale, scale, 1.0f});
}

}  // namespace

void MenuBackdrop::Awake() {
    ZarvoBehaviour::Awake();
    engine::GameObject& root = engine::GameObject::Create("MenuBackdrop", GetGameObject().GetScene());
    _root = engine::ObjectRef<engine::GameObject>(&root);
    const std::array<std::shared_ptr<engine::Sprite>*, 4> sprites{&Sky, &Far, &Mid, &Near};
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // Skipping leaves the slot null instead of shifting later sprites, so slot i keeps
        // matching LayerRises[i - 1] in Fit.
        if (!*sprites[i]) continue;
        engine::GameObject& object = engine::GameObject::Create(i == 0 ? "Sky" : "Layer" + std::to_string(i));
        object.GetTransform().SetParent(&root.GetTransform(), false);
        auto& picture = object.AddComponent<engine::SpriteRenderer>();
        picture.SetSprite(*sprites[i]);
        picture.color = Tint;
        picture.SetSortingLayerName(BackdropLayer);
        // Nearer layers draw over farther ones: slots 1 to 3 get -30, -29 and -28.
        picture.SetSortingOrder(i == 0 ? SkyOrder : FirstLayerOrder + static_cast<int>(i) - 1);
        _pictures[i] = &picture;
    }
    Fit();
}

void MenuBackdrop::OnEnable() {
    ZarvoBehaviour::OnEnable();
    if (engine::GameObject* root = _root.Get()) root->SetActive(true);
}

void MenuBackdrop::OnDisable() {
    if (engine::GameObject* root = _root.Get()) root->SetActive(false);
    ZarvoBehaviour::OnDisable();
}

void MenuBackdrop::LateUpdate() {
    Fit();
}

void MenuBackdrop::OnDestroy() {
    if (engine::GameObject* root = _root.Get()) engine::Object::Destroy(*root);
    _pictures.fill(nullptr);
    ZarvoBehaviour::OnDestroy();
}

void MenuBackdrop::Fit() {
    const engine::Camera* camera = Camera != nullptr ? Camera : engine::Camera::Main();
    if (camera == nullptr || _root.Get() == nullptr || camera->PixelHeight() <= 0) return;
    // orthographicSize is half the view's height: 5 at 1920 by 1080 pixels gives 10 high and about
    // 17.8 wide.
    const float height = 2.0f * camera->orthographicSize;
    const float width =
        height * static_cast<float>(camera->PixelWidth()) / static_cast<float>(camera->PixelHeight());
    const engine::Vector3 centre = camera->GetGameObject().GetTransform().GetPosition();
    const engine::Vector2 bottomLeft{centre.x - width / 2.0f, centre.y - height / 2.0f};
    if (engine::SpriteRenderer* sky = _pictures[0]) {
        // Covers the view, centred: the side that would fall short sets the scale.
        const engine::Vector2 size = sky->GetSprite()->Size();
        // In that view a 16 by 10 sky needs 1.11 for the width and 1 for the height; 1.11 wins and
        // the excess height is cropped evenly.
        const float scale = std::max(width / size.x, height / size.y);
        PlaceFrom(*sky, {centre.x - size.x * scale / 2.0f, centre.y - size.y * scale / 2.0f}, scale);
    }
    for (std::size_t i = 1; i < _pictures.size(); ++i) {
        engine::SpriteRenderer* layer = _pictures[i];
        if (layer == nullptr) continue;
        PlaceFrom(*layer, {bottomLeft.x, bottomLeft.y + LayerRises[i - 1] * height},
                  width / layer->GetSprite()->Size().x);
    }
}

}  // namespace skyrend::ui
