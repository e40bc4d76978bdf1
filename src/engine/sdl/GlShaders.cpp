#include "engine/sdl/GlShaders.h"

#include <array>
#include <string>
#include <utility>

namespace engine::gl {

std::string_view VertexSource() {
    return R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 _MainTex_ST;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vWorld = aPosition;
    vUv = aUv * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
}
)";
}

namespace {

// "_DissolveAmount" (0 when unset: drawn whole) eats the sprite away in fixed cells of texture space, each
// gone once the amount passes its hash; the cells about to go glow like embers.
// With LIT defined (the world's sprites) the game's lights brighten the colour: each point light by its
// colour and intensity, fading to nothing at its range across the 2D plane; a directional light evenly. No
// lights leave the colour as it is.
constexpr std::string_view Sprite = R"(uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _DissolveAmount;
#ifdef LIT
uniform int MaxLights;
uniform vec4 LightPositions[18];
uniform vec4 LightColors[18];
uniform float LightRanges[18];
uniform float LightTypes[18];
uniform float LightIntensities[18];
vec3 Lighting() {
    vec3 sum = vec3(0.0);
    int count = min(MaxLights, 18);
    for (int i = 0; i < count; ++i) {
        float strength = LightIntensities[i] * 0.5;
        if (LightTypes[i] > 1.5) {
            float fall = clamp(1.0 - distance(LightPositions[i].xy, vWorld.xy) / max(LightRanges[i], 0.0001), 0.0, 1.0);
            strength *= fall * fall;
        } else {
            strength *= 0.25;
        }
        sum += LightColors[i].rgb * strength;
    }
    return sum;
}
#endif
float CellHash(vec2 uv) { return fract(sin(dot(floor(uv * 64.0), vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec4 colour = texture(_MainTex, vUv) * vColor * _Color;
    if (_DissolveAmount > 0.0) {
        float left = CellHash(vUv) - _DissolveAmount;
        if (left < 0.0) discard;
        colour.rgb = mix(vec3(1.0, 0.45, 0.1), colour.rgb, smoothstep(0.0, 0.08, left));
    }
#ifdef LIT
    colour.rgb *= vec3(1.0) + Lighting();
#endif
    fragColor = colour;
}
)";

constexpr std::string_view Texture = R"(uniform sampler2D _MainTex;
void main() { fragColor = texture(_MainTex, vUv); }
)";

constexpr std::string_view FlatColor = R"(uniform vec4 _Color;
void main() { fragColor = _Color * vColor; }
)";

constexpr std::string_view Particle = R"(uniform sampler2D _MainTex;
uniform vec4 _TintColor;
void main() { fragColor = texture(_MainTex, vUv) * vColor * _TintColor; }
)";

// The scene image times the shadow image plus the glow image.
constexpr std::string_view Compose = R"(uniform sampler2D _MainTex;
uniform sampler2D _SourceTex;
uniform sampler2D _ShadowTex;
uniform float _BloomIntensity;
void main() {
    vec4 scene = texture(_MainTex, vUv) * texture(_ShadowTex, vUv);
    vec4 glow = texture(_SourceTex, vUv) * _BloomIntensity;
    fragColor = vec4(scene.rgb + glow.rgb, 1.0);
}
)";

// The visibility mask's light where the local pilot sees, a dim remainder elsewhere: the shadow image the
// scene is multiplied by.
constexpr std::string_view ShadowMask = R"(uniform sampler2D _MainTex;
uniform sampler2D _VisibilityMask;
uniform float _Darkness;
void main() {
    float seen = clamp(texture(_VisibilityMask, vUv).r, 0.0, 1.0);
    fragColor = vec4(vec3(mix(_Darkness, 1.0, seen)), 1.0);
}
)";

constexpr std::string_view White = R"(void main() { fragColor = vec4(1.0); }
)";

// The fragment's depth across the camera's clip range (0 near, 1 far), in every channel.
constexpr std::string_view Depth = R"(void main() { fragColor = vec4(vec3(gl_FragCoord.z), 1.0); }
)";

// Four taps a spread apart, less a threshold: only what is bright goes on to the blur.
constexpr std::string_view Brightpass = R"(uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BlurSpread;
uniform float _Threshold;
void main() {
    vec2 d = _TexelSize.xy * _BlurSpread * 0.5;
    vec4 c = texture(_MainTex, vUv + vec2(-d.x, -d.y)) + texture(_MainTex, vUv + vec2(d.x, -d.y)) +
             texture(_MainTex, vUv + vec2(d.x, d.y)) + texture(_MainTex, vUv + vec2(-d.x, d.y));
    c *= 0.25;
    fragColor = vec4(max(c.rgb - vec3(_Threshold), vec3(0.0)) / (1.0 - min(_Threshold, 0.99)), 1.0);
}
)";

// One five-tap gaussian along BLUR_AXIS (defined per shader in its prefix).
constexpr std::string_view Blur = R"(uniform sampler2D _MainTex;
uniform vec4 _TexelSize;
uniform float _BlurSpread;
void main() {
    vec2 d = BLUR_AXIS * _TexelSize.xy * _BlurSpread;
    fragColor = texture(_MainTex, vUv) * 0.227027 +
                (texture(_MainTex, vUv + d * 1.384615) + texture(_MainTex, vUv - d * 1.384615)) * 0.316216 +
                (texture(_MainTex, vUv + d * 3.230769) + texture(_MainTex, vUv - d * 3.230769)) * 0.070270;
}
)";

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> Fragments{{
    {"Sprites/Default", Sprite},
    {"UI/Default", Sprite},
    {"Unlit/Texture", Texture},
    {"Unlit/Transparent", Texture},
    {"Hidden/BlitCopy", Texture},
    {"Unlit/Color", FlatColor},
    {"Custom/ColorWithStencil", FlatColor},
    {"Particles/Alpha Blended", Particle},
    {"Particles/Additive", Particle},
    {"Custom/Compose", Compose},
    {"Custom/Brightpass", Brightpass},
    {"Custom/BlurH", Blur},
    {"Custom/BlurV", Blur},
    {"Custom/ShadowMask", ShadowMask},
    {"Custom/RenderDepth", Depth},
    {"Custom/VisibilityMask", White},
}};

}  // namespace

std::string FragmentSource(std::string_view shaderName) {
    for (const auto& [name, body] : Fragments) {
        if (name == shaderName) {
            std::string source =
                "#version 330 core\nin vec2 vUv;\nin vec4 vColor;\nin vec3 vWorld;\nout vec4 fragColor;\n";
            if (name == "Sprites/Default") {
                source += "#define LIT\n";
            } else if (name == "Custom/BlurH") {
                source += "#define BLUR_AXIS vec2(1.0, 0.0)\n";
            } else if (name == "Custom/BlurV") {
                source += "#define BLUR_AXIS vec2(0.0, 1.0)\n";
            }
            return source.append(body);
        }
    }
    return {};
}

}  // namespace engine::gl
