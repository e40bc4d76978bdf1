/*
 * Feeds four renderers through one ShaderSortingOrder and checks that the order follows the
 * shader, then passes a null material and a null renderer to see that neither uses up an order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RenderingTestSupport.h"
#include "engine/Shader.h"
#include "rendering/ShaderSortingOrder.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation {
namespace {

TEST(ShaderSortingOrderTest, RenderersOfOneShaderShareTheOrderGivenFirstFromMinusOneHundred) {
    test::RenderingFixture fixture;
    skyrend::test::RecordingLog log;
    ShaderSortingOrder orders(&log);
    // Two projectiles' renderers: body and trail of the first, body and glow of the second.
    const std::vector<std::string> shaders{"Sprites/Default", "Unlit/Texture", "Sprites/Default",
                                           "Particles/Additive"};
    std::vector<int> given;
    for (std::size_t i = 0; i < shaders.size(); ++i) {
        engine::SpriteRenderer& renderer = fixture.AddSprite("r" + std::to_string(i), {});
        // 7 is none of the expected orders, so a renderer left alone would show up in the result.
        renderer.SetSortingOrder(7);
        // Each pass builds a new material, so a repeated order can only come from the shader name.
        const engine::Material material(shaders[i]);
        orders.UpdateRendererSort(&renderer, &material);
        given.push_back(renderer.GetSortingOrder());
        if (i == 1) {
            orders.Advance();  // the first template is done
        }
    }
    // The third renderer gets -100 again for its known shader. Advance came between the second and
    // fourth, so -98 is skipped and the new shader takes -97, leaving -96 next.
    EXPECT_EQ(given, (std::vector<int>{-100, -99, -100, -97}));
    EXPECT_EQ(orders.OrderInLayer(), -96);

    engine::SpriteRenderer& untouched = fixture.AddSprite("no material", {});
    untouched.SetSortingOrder(7);
    orders.UpdateRendererSort(&untouched, nullptr);
    orders.UpdateRendererSort(nullptr, nullptr);
    EXPECT_EQ(untouched.GetSortingOrder(), 7);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"renderer is null."}));
    EXPECT_EQ(orders.OrderInLayer(), -96);
}

}  // namespace
}  // namespace skyrend::presentation
