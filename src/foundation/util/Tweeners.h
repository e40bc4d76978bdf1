#pragma once
// The concrete tweeners: each eases its value's components separately with the same curve and time.

#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Math.h"
#include "foundation/util/BaseTweener.h"

namespace zarvo {

class FloatTweener : public BaseTweener<float> {
protected:
    void TweenValue() override;
    std::string ValueText(const float& value) const override;
};

// The eased value of the integer ends, truncated toward zero: 0 -> 10 shows 9 until the end.
class IntTweener : public BaseTweener<std::int32_t> {
protected:
    void TweenValue() override;
    std::string ValueText(const std::int32_t& value) const override;
};

class Vector2Tweener : public BaseTweener<engine::Vector2> {
protected:
    void TweenValue() override;
    std::string ValueText(const engine::Vector2& value) const override;
};

class Vector3Tweener : public BaseTweener<engine::Vector3> {
protected:
    void TweenValue() override;
    std::string ValueText(const engine::Vector3& value) const override;
};

class ColorTweener : public BaseTweener<engine::Color> {
protected:
    void TweenValue() override;
    std::string ValueText(const engine::Color& value) const override;
};

}  // namespace zarvo
