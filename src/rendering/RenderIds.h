#pragma once
// Shared tables of render ids, so that views and menus never look names up per frame. The engine
// keys shader properties by name, so a shader property's id is its name (a static string); sorting
// layers are the engine's fixed list; layers are named per running engine and read once per engine.

#include <string_view>

#include "engine/Renderer.h"

namespace skyrend::presentation {

struct ShaderIDs {
    static constexpr std::string_view MainTex = "_MainTex";
    static constexpr std::string_view MaskTex = "_MaskTex";
    static constexpr std::string_view Color = "_Color";
    static constexpr std::string_view TintColor = "_TintColor";
    static constexpr std::string_view StencilRefValue = "_StencilRefValue";
    static constexpr std::string_view StencilCompareFunction = "_StencilCompareFunction";
    static constexpr std::string_view CompareFunction = "_CompareFunction";
    static constexpr std::string_view OutlineColor = "_OutlineColor";
    static constexpr std::string_view OutlineWidth = "_OutlineWidth";
    static constexpr std::string_view Gravity = "_Gravity";
    static constexpr std::string_view TimeScale = "_TimeScale";
    static constexpr std::string_view Width = "_Width";
    static constexpr std::string_view Flare = "_Flare";
    static constexpr std::string_view Magnitude = "_Magnitude";
};

// The user-interface stencil properties.
struct ShaderStencilPropertyIDs {
    static constexpr std::string_view StencilCompID = "_StencilComp";
    static constexpr std::string_view StencilReferenceValueID = "_Stencil";
    static constexpr std::string_view StencilOpID = "_StencilOp";
    static constexpr std::string_view StencilWriteMask = "_StencilWriteMask";
    static constexpr std::string_view StencilReadMask = "_StencilReadMask";
};

// Both stencil meanings share bit value 1.
struct GlobalStencilIDs {
    static constexpr int CutoutBit = 1;
    static constexpr int ValidRenderAreaBit = 1;
    static constexpr int CutoutMask = ValidRenderAreaBit;
};

// Engine stencil compare numbers (see engine::StencilState).
enum class CompareFunction {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8
};

// The index of a layer in the project's sorting-layer list; the engine's list has this order.
enum class SortingLayer {
    Landscape = 0,
    Background = 1,
    Powerups = 2,
    Default = 3,
    BackgroundProp = 4,
    Avatars = 5,
    Projectiles = 6,
    ForegroundProp = 7,
    ProjectileTrails = 8,
    VisualEffects = 9,
    Foreground = 10,
    MuzzleFlash = 11,
    AvatarUI = 12,
    UI = 13,
    JetpackFX = 14,
    Debug = 15,
};

struct SortingLayerNames {
    // Sorting-layer ids of the layers the projectile facade draws on.
    static int Projectiles();
    static int ProjectileTrails();
};

// Layer numbers (-1 while the running engine has no layer of that name).
struct LayerMaskIDs {
    int BackgroundUI = -1;
    int ThreeDUI = -1;
    int NewThreeDUI = -1;
    // Read from the running engine the first time this engine asks (fresh each call without one).
    static LayerMaskIDs Get();
};

}  // namespace skyrend::presentation
