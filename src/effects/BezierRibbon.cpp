/*
 * Builds a flat strip mesh along a cubic curve and can fade it out over time. Init fixes the
 * segment count, readies the mesh and shows the renderer; Draw then samples the curve and rewrites
 * the vertices, colours and indices in the fixed arrays before uploading the used part. FadeAlpha
 * takes a copy of the mesh's colours, and Update scales that copy on each tick until the fade ends
 * and Clear hides the strip. Clear leaves the mesh in place, and a later Draw doesn't show it
 * again: that takes Init.
 */
#include "effects/BezierRibbon.h"

#include <algorithm>
#include <span>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace skyrend::presentation {

using engine::Color;
using engine::Vector3;

// The four weights sum to 1, so the curve starts at p1 and ends at p4. At t = 0.5 they are 1/8,
// 3/8, 3/8 and 1/8.
Vector3 CubicBezier(Vector3 p1, Vector3 p2, Vector3 p3, Vector3 p4, float t) {
    const float u = 1.0f - t;
    return p1 * (u * u * u) + p2 * (3.0f * t * u * u) + p3 * (3.0f * t * t * u) + p4 * (t * t * t);
}

void BezierRibbon::Awake() {
    BaseRibbon::Awake();
    EnsureParts();
    _renderer->SetEnabled(false);
}

// Init and Clear call this too, so they work before Awake has run. _filter stands for both parts:
// once it is set, _renderer is set as well.
void BezierRibbon::EnsureParts() {
    if (_filter != nullptr) return;
    engine::GameObject& object = GetGameObject();
    _filter = object.GetComponent<engine::MeshFilter>();
    if (_filter == nullptr) _filter = &object.AddComponent<engine::MeshFilter>();
    _renderer = object.GetComponent<engine::MeshRenderer>();
    if (_renderer == nullptr) _renderer = &object.AddComponent<engine::MeshRenderer>();
}

// The count is clamped before the step is derived from it; 20 segments give a step of 0.05. Change
// the count through here, so that the step and the array limits keep matching it. It also cancels
// a running fade.
void BezierRibbon::Init(int segmentCount) {
    EnsureParts();
    segments = std::clamp(segmentCount, MinSegments, MaxSegments);
    _segmentMultiplier = 1.0f / static_cast<float>(segments);
    if (_newMesh) {
        _newMesh->Clear();
    } else {
        _newMesh = std::make_shared<engine::Mesh>();
        _newMesh->name = "BezierRibbon";
    }
    _filter->mesh = _newMesh;
    // With no vertices counted, a fade started before the next Draw touches no colours.
    _vertexCount = 0;
    _renderer->SetEnabled(true);
    _fade = false;
}

void BezierRibbon::Draw(Vector3 pos1, Vector3 pos2, Vector3 pos3, Vector3 pos4, float rangeMin,
                        float rangeMax, float alpha, float uOffset, float masterAlpha) {
    if (!_newMesh) Init(segments);
    pnt1 = pos1;
    pnt2 = pos2;
    pnt3 = pos3;
    pnt4 = pos4;
    // The points are all sampled before the strip is built, because a tangent below needs the
    // point after the current one.
    for (int i = 0; i <= segments; ++i) {
        _points[static_cast<std::size_t>(i)] = {
            CubicBezier(pnt1, pnt2, pnt3, pnt4, static_cast<float>(i) * _segmentMultiplier), {0.0f, 0.0f}};
    }
    const float fadeSpan = rangeMax - rangeMin;
    const Vector3 origin = _points[0].position;
    for (int i = 0; i <= segments; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float along = static_cast<float>(i) / static_cast<float>(segments);
        float a = 1.0f;
        if (_useCurveAlpha) {
            a = _alphaCurve.Evaluate(along);
        } else {
            // This is the straight distance from the first point, not the length along the curve.
            // With rangeMin 2 and rangeMax 6, a point 3 away gets 1 - 1/4 = 0.75.
            const float d = Vector3::Distance(_points[at].position, origin);
            // A zero fade span is a hard edge at rangeMin.
            a = fadeSpan > 0.0f ? 1.0f - std::clamp((d - rangeMin) / fadeSpan, 0.0f, 1.0f)
                                : (d <= rangeMin ? 1.0f : 0.0f);
        }
        // The last two points look back instead of forward. The minimum of two segments keeps at -
        // 1 valid here, since index 0 then always takes the forward branch.
        const Vector3 tangent = i < segments - 1 ? _points[at + 1].position - _points[at].position
                                                 : _points[at].position - _points[at - 1].position;
        // Crossing with the z axis keeps the strip's width in the XY plane: a tangent along +x
        // gives a side along -y. Coinciding points, or a tangent along z, give a zero side, and
        // the strip narrows to a line there instead of dividing by zero.
        Vector3 side = Vector3::Cross(tangent, {0.0f, 0.0f, 1.0f});
        const float length = side.Magnitude();
        side = length > 0.0f ? side / length : Vector3::Zero();
        // This offset goes to both sides, so a width of 1 with a profile of 1 makes a strip 2
        // units across.
        const float h = profile.Evaluate(along) * width;
        const std::size_t g = 2 * at;
        _verts[g] = _points[at].position + side * h;
        _verts[g + 1] = _points[at].position - side * h;
        const float u = uScale * static_cast<float>(i) + uOffset;
        _uvs[g] = {u, 0.0f};
        _uvs[g + 1] = {u, 1.0f};
        const Color colour = Color{1.0f, 1.0f, 1.0f, a * alpha * masterAlpha} * _tintColor;
        _colors[g] = colour;
        _colors[g + 1] = colour;
        // Each point after the first closes a quad with the pair before it. For i = 1, v is 2 and
        // the indices are 0, 3, 2 and 0, 1, 3. At 45 segments the last index written is slot 269,
        // the end of the array.
        if (i > 0) {
            const int v = static_cast<int>(g);
            int* tri = &_triangles[6 * (at - 1)];
            tri[0] = v - 2;
            tri[1] = v + 1;
            tri[2] = v;
            tri[3] = v - 2;
            tri[4] = v - 1;
            tri[5] = v + 1;
        }
    }
    _vertexCount = 2 * (segments + 1);
    const auto vertexCount = static_cast<std::size_t>(_vertexCount);
    // The old triangles go first, so none refer past a vertex list that has become shorter.
    _newMesh->Clear();
    _newMesh->SetVertices(std::span(_verts).first(vertexCount));
    _newMesh->SetTriangles(std::span(_triangles).first(static_cast<std::size_t>(segments) * 6));
    _newMesh->SetUVs(std::span(_uvs).first(vertexCount));
    _newMesh->SetColors(std::span(_colors).first(vertexCount));
    _newMesh->RecalculateBounds();
}

void BezierRibbon::Clear() {
    EnsureParts();
    _renderer->SetEnabled(false);
}

bool BezierRibbon::Visible() const {
    return _renderer != nullptr && _renderer->IsEnabled();
}

// Copying the colours once lets each tick scale from the same start, so the factors don't compound
// from tick to tick.
void BezierRibbon::FadeAlpha(float fadeDuration, float startValue, float endValue) {
    if (_newMesh) {
        std::copy(_newMesh->Colors().begin(), _newMesh->Colors().end(), _fadeColorsStart.begin());
    }
    _fadeStartAlpha = startValue;
    _fadeEndAlpha = endValue;
    _fadeStart = engine::Time::ScaledTime();
    // A fade of no duration ends on the next tick.
    _fadeBlendMultiplier = fadeDuration > 0.0f ? 1.0f / fadeDuration : 0.0f;
    _fade = true;
}

// Fading from 1 to 0 over 2 seconds, a tick 0.5 seconds in has t = 0.25 and a factor of 0.75. The
// final tick writes the end value before hiding the strip.
void BezierRibbon::Update() {
    if (!_fade || !_newMesh) return;
    const float t =
        _fadeBlendMultiplier > 0.0f ? (engine::Time::ScaledTime() - _fadeStart) * _fadeBlendMultiplier : 1.0f;
    const float factor = _fadeStartAlpha + (_fadeEndAlpha - _fadeStartAlpha) * std::clamp(t, 0.0f, 1.0f);
    const auto count = static_cast<std::size_t>(_vertexCount);
    for (std::size_t i = 0; i < count; ++i) {
        _colors[i] = _fadeColorsStart[i] * Color{1.0f, 1.0f, 1.0f, factor};
    }
    _newMesh->SetColors(std::span(_colors).first(count));
    if (t >= 1.0f) {
        _fade = false;
        Clear();
    }
}

}  // namespace skyrend::presentation
