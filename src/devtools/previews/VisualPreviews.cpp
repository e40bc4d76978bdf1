#include "devtools/previews/VisualPreviews.h"

#include "app/scenes/AppScenes.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "hud/feed/CoinFountainFactory.h"

namespace skyrend::devtools {

void ParticleAttractorTest::Update() {
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    if (input == nullptr || !input->GetKeyDown(engine::KeyCode::Space)) return;
    if (presentation::ParticleAttractor* attractor = engine::AliveOrNull(_attractor))
        attractor->Explode(BurstCount);
}

namespace {

void BuildParticlesPreview(engine::Scene& scene, engine::GameObject&) {
    app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
    engine::GameObject& canvas = engine::GameObject::Create("ParticlesCanvas", scene);
    engine::ui::EnsureRectTransform(canvas);
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& fountain =
        engine::Object::Instantiate(hud::MenuCoinFountainTemplate(), &canvas.GetTransform());
    auto& test =
        engine::GameObject::Create("ParticleAttractorTest", scene).AddComponent<ParticleAttractorTest>();
    test._attractor = fountain.GetComponent<presentation::ParticleAttractor>();
    // Aimed as a coin fountain rising to a point above its source: a burst then has an emitter to come from.
    if (test._attractor != nullptr)
        test._attractor->StartCoinFountain({0.0f, 0.0f, 0.0f}, engine::Vector3{0.0f, 240.0f, 0.0f}, 0,
                                           presentation::ParticleAttractor::ParticleType::Coin, false);
}

}  // namespace

void RegisterParticlesPreviewScene() {
    app::RegisterSceneRecipe(ParticlesPreviewScene, &BuildParticlesPreview);
}

}  // namespace skyrend::devtools
