#pragma once
// Lights as data (the game's own light pass reads them and fills the light arrays) and
// projectors: depth-tested decal quads facing the camera axis, sized by the field of view at the
// far clip distance, which is also where they fade out.

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Renderer.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2, Area = 3 };

class Light final : public Behaviour {
public:
    LightType type = LightType::Point;
    Color color = Color::White();
    float range = 10.0f;
    float intensity = 1.0f;
    Vector3 Position() const;
};

class Projector final : public Renderer {
public:
    float fieldOfView = 60.0f;
    // Half height when orthographic.
    float orthographicSize = 1.0f;
    bool orthographic = true;
    float nearClipPlane = 0.1f;
    float farClipPlane = 10.0f;
    Color color = Color::White();

    Bounds GetBounds() const override;

protected:
    bool Describe(DrawItem& item) const override;
    void WriteGeometry(GeometryWriter& out, const DrawItem& item) const override;
    std::string_view DefaultShaderName() const override { return "Unlit/Texture"; }

private:
    float HalfSize() const;
};

}  // namespace engine
