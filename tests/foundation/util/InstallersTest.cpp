/*
 * Runs the utility installers against one container and checks the lifetime each binding ends up
 * with. Tweeners and bit masks must be new objects on each build, while the colours and the screen
 * rect must come back as the same object. The fake camera supplies the numbers from which the
 * expected rect edges follow.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/util/BitMask.h"
#include "foundation/util/BitMaskInstaller.h"
#include "foundation/util/CurrencyInstaller.h"
#include "foundation/util/CustomColorInstaller.h"
#include "foundation/util/ISceneCameras.h"
#include "foundation/util/TweenInstaller.h"
#include "foundation/util/Tweeners.h"
#include "foundation/util/ZarvoScreenRect.h"
#include "foundation/util/ZarvoScreenRectInstaller.h"

namespace zarvo {
namespace {

// Serves as both the camera and its provider, returning itself as the UI camera. Half height 3 and
// aspect 1.5 give a half width of 4.5.
struct UiCamera : ICamera, ISceneCameras {
    float OrthographicSize() const override { return 3.0f; }
    float Aspect() const override { return 1.5f; }
    engine::Vector3 WorldToViewportPoint(engine::Vector3 p) const override { return p; }
    const ICamera* UICamera() const override { return this; }
};

TEST(UtilityInstallersTest, TweenersAndBitMasksAreNewPerInjectionAssetsAndTheScreenRectSingle) {
    engine::Engine engine;
    auto& object = engine::GameObject::Create("Installers");
    Container container;
    container.Bind<ISceneCameras>().AsSingle(std::make_shared<UiCamera>());
    object.AddComponent<TweenInstaller>().InstallBindings(container);
    object.AddComponent<BitMaskInstaller>().InstallBindings(container);
    object.AddComponent<CustomColorInstaller>().InstallBindings(container);
    object.AddComponent<CurrencyInstaller>().InstallBindings(container);
    object.AddComponent<ZarvoScreenRectInstaller>().InstallBindings(container);

    // Holding the first tweener keeps its address occupied, so the inequality below cannot fail
    // through a freed address being handed out again.
    const auto first = container.Build<ITween<float>>();
    EXPECT_NE(first, container.Build<ITween<float>>());
    // The dynamic casts check which concrete tweener each value type resolves to, which the
    // interface pointer alone does not tell.
    EXPECT_NE(dynamic_cast<FloatTweener*>(first.get()), nullptr);
    EXPECT_NE(dynamic_cast<IntTweener*>(container.Build<ITween<std::int32_t>>().get()), nullptr);
    EXPECT_NE(dynamic_cast<ColorTweener*>(container.Build<ITween<engine::Color>>().get()), nullptr);
    EXPECT_NE(container.Build<IBitMask>(), container.Build<IBitMask>());

    EXPECT_EQ(container.Build<CustomColors>(), container.Build<CustomColors>());
    EXPECT_EQ(container.Build<Currencies>()->ToSprite(CurrencyType::gold), "EmojiGold");
    const auto rect = container.Build<ZarvoScreenRect>();
    EXPECT_EQ(rect, container.Build<ZarvoScreenRect>());
    // The right edge is 3.0 * 1.5 = 4.5 and the top edge is the orthographic size itself, so the
    // rect is centred on the origin.
    EXPECT_EQ(rect->xMax(), 4.5f);
    EXPECT_EQ(rect->yMax(), 3.0f);
}

}  // namespace
}  // namespace zarvo
