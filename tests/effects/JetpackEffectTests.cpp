/*
 * Checks how a pilot's jetpack flames, glow, dodge burst, wake and sounds answer to being shown,
 * hidden, cleared and made translucent. The fixture wires one JetpackEffect to child emitters, a
 * Wake with its ribbon and a sound service; tests call its methods and read the emitters and the
 * service back. Frame moves the engine on where a result needs time. The last test leaves this
 * pilot aside and runs the registered jet trail templates against the published content.
 */
#include "effects/JetpackEffect.h"

#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "effects/BezierRibbon.h"
#include "effects/JetTrailTemplates.h"
#include "effects/Wake.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "foundation/util/CustomColors.h"
#include "presentation/projectiles/TrailTestSupport.h"
#include "support/PublishedContent.h"
#include "support/QuietAudio.h"

namespace skyrend::effects {
namespace {

using engine::Color;
using engine::StartColor;
using skyrend::test::QuietAudio;

Color Engine(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The audio outlives the engine's objects, which hold the service.
class JetpackEffectTest : public ::testing::Test, public QuietAudio, public presentation::test::TrailFixture {
protected:
    // The body can use pilot, the sounds and the colours at once because bases are built before
    // members and members before this body. The dodge emitter gets an alpha of 0.9, unlike the 0.7
    // of translucency and the 1.0 of a full wake, so a restored value can't be mistaken for
    // either.
    JetpackEffectTest() {
        jet = &Emitter("Jet");
        glow = &Emitter("Glow");
        dodge = &Emitter("Dodge");
        dodge->startColor = Single({0.2f, 0.4f, 0.6f, 0.9f});
        auto& wakeObject = engine::GameObject::Create("Wake");
        wakeObject.GetTransform().SetParent(&pilot.GetTransform(), false);
        ribbon = &wakeObject.AddComponent<presentation::BezierRibbon>();
        wake = &wakeObject.AddComponent<Wake>();
        wake->_ribbon = ribbon;
        effect = &pilot.AddComponent<JetpackEffect>();
        effect->_jetpackEffect = jet;
        effect->_jetpackActiveGlow = glow;
        effect->_dodgeEffect = dodge;
        effect->_wake = wake;
        effect->_localPlayerJetpackAudio = &localJet;
        effect->_enemyJetpackAudio = &enemyJet;
        effect->_dodgeAudio = &dodgeSound;
        effect->_meleeDodgeAudio = &meleeSound;
        effect->AudioService = service;
        effect->CustomColors = colours;
        Frame();
    }

    static StartColor Single(Color colour) {
        StartColor setting;
        setting.colorMin = setting.colorMax = colour;
        return setting;
    }
    engine::ParticleSystem& Emitter(const char* name) {
        auto& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&pilot.GetTransform(), false);
        auto& system = object.AddComponent<engine::ParticleSystem>();
        // Nothing may play by itself, or IsPlaying would be true without a Display call.
        system.playOnAwake = false;
        system.rateOverTime = 100.0f;
        return system;
    }

    std::shared_ptr<const zarvo::CustomColors> colours =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    app::AudioEvent localJet = QuietAudio::Sound("jet-local");
    app::AudioEvent enemyJet = QuietAudio::Sound("jet");
    app::AudioEvent dodgeSound = QuietAudio::Sound("dodge");
    app::AudioEvent meleeSound = QuietAudio::Sound("melee");
    engine::GameObject& pilot = engine::GameObject::Create("Pilot");
    engine::ParticleSystem* jet = nullptr;
    engine::ParticleSystem* glow = nullptr;
    engine::ParticleSystem* dodge = nullptr;
    presentation::BezierRibbon* ribbon = nullptr;
    Wake* wake = nullptr;
    JetpackEffect* effect = nullptr;
};

TEST_F(JetpackEffectTest, TheJetSoundStartsOncePerShowAndStopsOnHide) {
    effect->Initialize();
    effect->Display(true, false, false);
    // A second show while shown must keep the running sound: starting another would make
    // ActiveCount 2.
    effect->Display(true, false, false);
    EXPECT_EQ(service->ActiveCount(), 1);
    EXPECT_NE(effect->JetpackAudioID(), -1);
    EXPECT_TRUE(jet->IsPlaying());
    EXPECT_TRUE(wake->Running());
    effect->Display(false, false, false);
    // An id of -1 means that no jet sound is held; the show after it must get a new id, this time
    // with the local and friendly flags set.
    EXPECT_EQ(effect->JetpackAudioID(), -1);
    EXPECT_FALSE(jet->IsPlaying());
    effect->Display(true, true, true);
    EXPECT_NE(effect->JetpackAudioID(), -1);
}

TEST_F(JetpackEffectTest, TheGlowAndTheDodgeBurstTakeTheColourOfTheLatestShow) {
    effect->Initialize();
    struct Case {
        bool local;
        bool friendly;
        Color expected;
    };
    for (const Case& c :
         {Case{true, false, Engine(colours->YellowName())}, Case{false, true, Engine(colours->BlueNames())},
          Case{false, false, Engine(colours->RedNames())}}) {
        effect->Display(true, c.local, c.friendly);
        EXPECT_EQ(glow->startColor.colorMin, c.expected);
        // PlayDodgeEffect is not told whether the pilot is friendly. In the second case it gets
        // false for local, as in the third, yet blue is expected and not red, so the colour has to
        // come from the Display call before it.
        effect->PlayDodgeEffect(c.local, false);
        EXPECT_EQ(dodge->startColor.colorMin, c.expected);
        effect->Display(false, false, false);
    }
}

TEST_F(JetpackEffectTest, TranslucencyComesBackToEachFlamesOwnAlphas) {
    struct Case {
        const char* name;
        StartColor flame;
    };
    StartColor two;
    two.kind = StartColor::Kind::TwoColors;
    two.colorMin = {1, 0, 0, 0.3f};
    two.colorMax = {0, 1, 0, 0.8f};
    StartColor gradient;
    gradient.kind = StartColor::Kind::RandomColor;
    gradient.choices = {{1, 1, 0, 0.2f}, {1, 0, 1, 0.5f}};
    for (const Case& c :
         {Case{"single", Single({1, 1, 1, 0.4f})}, Case{"two", two}, Case{"gradient", gradient}}) {
        SCOPED_TRACE(c.name);
        jet->startColor = c.flame;
        jet->alphaOverLifetime = {{1.0f, 0.0f}, {0.25f, 1.0f}};
        // Each round gives the emitter a new flame first and then initializes, so the alphas
        // brought back at the end are this flame's and not those of the round before.
        effect->Initialize();
        effect->SetTranslucent(true);
        // Translucency sets the alpha to 0.7 and does not scale it: 0.4 rises to 0.7, and so does
        // the 0.25 key over lifetime. A RandomColor flame draws from its choices, so there the
        // choices change and colorMin stays as it was.
        EXPECT_FLOAT_EQ(jet->startColor.colorMin.a,
                        c.flame.kind == StartColor::Kind::RandomColor ? c.flame.colorMin.a : 0.7f);
        for (const Color& choice : jet->startColor.choices) EXPECT_FLOAT_EQ(choice.a, 0.7f);
        EXPECT_FLOAT_EQ(jet->alphaOverLifetime[1].alpha, 0.7f);
        EXPECT_FLOAT_EQ(dodge->startColor.colorMin.a, 0.7f);
        EXPECT_FLOAT_EQ(wake->alpha, 0.7f);
        effect->SetTranslucent(false);
        EXPECT_EQ(jet->startColor.colorMin, c.flame.colorMin);
        EXPECT_EQ(jet->startColor.colorMax, c.flame.colorMax);
        EXPECT_EQ(jet->startColor.choices, c.flame.choices);
        EXPECT_FLOAT_EQ(jet->alphaOverLifetime[1].alpha, 0.25f);
        EXPECT_FLOAT_EQ(dodge->startColor.colorMin.a, 0.9f);
        EXPECT_FLOAT_EQ(wake->alpha, 1.0f);
    }
}

TEST_F(JetpackEffectTest, ClearingRemovesLiveParticlesWhereHidingLetsThemRunOut) {
    effect->Initialize();
    effect->Display(true, false, false);
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_GT(jet->ParticleCount(), 0);
    effect->Display(false, false, false);
    Frame();
    // One frame after hiding, the particles already in the air are still there, while ClearJetPack
    // empties the emitter at once with no frame in between. It also ends the wake outright, though
    // the wake's 0.2 s fade has had only one frame.
    EXPECT_GT(jet->ParticleCount(), 0);
    effect->ClearJetPack();
    EXPECT_EQ(jet->ParticleCount(), 0);
    EXPECT_FALSE(wake->Running());
}

// The wake alone: emitted while its alpha is below 1 it draws but starts its emitters only at alpha 1; a
// fade-out ends the run after the start duration.
TEST_F(JetpackEffectTest, AWakeUnderReducedAlphaDrawsButStartsNoEmittersUntilAlphaReturns) {
    // The jet emitter is lent to the wake while the effect is never shown, so whatever it emits is
    // the wake's doing.
    wake->_sys = {jet};
    wake->alpha = 0.7f;
    wake->Emit(true);
    Frame();
    EXPECT_TRUE(ribbon->Visible());
    EXPECT_FALSE(jet->IsEmitting());
    wake->alpha = 1.0f;
    Frame();
    EXPECT_TRUE(jet->IsEmitting());
    wake->Emit(false);
    for (int i = 0; i < 15; ++i) Frame();  // 0.25 s > 0.2 s
    EXPECT_FALSE(wake->Running());
    EXPECT_FALSE(ribbon->Visible());
    EXPECT_FALSE(jet->IsEmitting());
}

// The game's own jet trails: every published record names a published template that has a recipe, and
// the copy's jet flies and glows in the pilot's colour while shown.
TEST_F(JetpackEffectTest, EveryPublishedJetTrailHasARecipeThatJetsWhileShown) {
    // Templates have to be registered before LoadPrefab can find a recipe by name.
    RegisterJetTrailTemplates();
    const test::PublishedAssets published;
    int records = 0;
    for (const auto& [key, asset] : published.assets) {
        if (asset.Type != "JetTrailVisualData") continue;
        ++records;
        const nlohmann::json prefab = nlohmann::json::parse(asset.Bytes).at("_inGamePrefab");
        const std::string bundle = prefab.at("_assetBundle"), name = prefab.at("_assetName");
        SCOPED_TRACE(name);
        const auto found = published.assets.find({bundle, name});
        ASSERT_NE(found, published.assets.end()) << "the template is published";
        EXPECT_EQ(found->second.Type, "Prefab");
        const engine::Prefab* recipe = engine::Resources::LoadPrefab(name);
        ASSERT_NE(recipe, nullptr);
        engine::GameObject& copy = engine::Object::Instantiate(*recipe);
        auto* trail = copy.GetComponent<JetpackEffect>();
        ASSERT_NE(trail, nullptr);
        trail->CustomColors = colours;
        trail->Initialize();
        trail->Display(true, false, true);
        // A long frame of 0.1 s gives the jet time to emit before its particles are counted.
        Frame(0.1f);
        ASSERT_NE(trail->_jetpackEffect.Get(), nullptr);
        EXPECT_GT(trail->_jetpackEffect->ParticleCount(), 0);
        EXPECT_EQ(trail->_jetpackActiveGlow->startColor.colorMin, Engine(colours->BlueNames()));
        trail->Display(false, false, true);
        engine::Object::Destroy(copy);
    }
    // Without this count the loop would pass on content holding no jet trails at all; it has to
    // change along with the published records.
    EXPECT_EQ(records, 5);
}

}  // namespace
}  // namespace skyrend::effects
