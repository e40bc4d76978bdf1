#include "foundation/util/Easing.h"

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "foundation/util/MathUtility.h"

namespace zarvo {

namespace {

// The library functions work in double; results are narrowed like every other step.
float ExactSin(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float ExactCos(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}
float Pow2(float x) {
    return static_cast<float>(std::pow(2.0, static_cast<double>(x)));
}
float Sqrt(float x) {
    return static_cast<float>(std::sqrt(static_cast<double>(x)));
}

constexpr float TwoPi = 6.2831855f;

const std::array<Easing::EaseMethod, Easing::TypeCount>& Methods() {
    static const std::array<Easing::EaseMethod, Easing::TypeCount> methods = {
        &Easing::Back::EaseIn,      &Easing::Back::EaseOut,    &Easing::Back::EaseInOut,
        &Easing::Bounce::EaseIn,    &Easing::Bounce::EaseOut,  &Easing::Bounce::EaseInOut,
        &Easing::Circ::EaseIn,      &Easing::Circ::EaseOut,    &Easing::Circ::EaseInOut,
        &Easing::Cubic::EaseIn,     &Easing::Cubic::EaseOut,   &Easing::Cubic::EaseInOut,
        &Easing::Elastic::EaseIn,   &Easing::Elastic::EaseOut, &Easing::Elastic::EaseInOut,
        &Easing::Expo::EaseIn,      &Easing::Expo::EaseOut,    &Easing::Expo::EaseInOut,
        &Easing::Linear::EaseNone,  &Easing::Linear::EaseIn,   &Easing::Linear::EaseOut,
        &Easing::Linear::EaseInOut, &Easing::Quad::EaseIn,     &Easing::Quad::EaseOut,
        &Easing::Quad::EaseInOut,   &Easing::Quart::EaseIn,    &Easing::Quart::EaseOut,
        &Easing::Quart::EaseInOut,  &Easing::Quint::EaseIn,    &Easing::Quint::EaseOut,
        &Easing::Quint::EaseInOut,  &Easing::Sine::EaseIn,     &Easing::Sine::EaseOut,
        &Easing::Sine::EaseInOut,
    };
    return methods;
}

}  // namespace

Easing::EaseMethod Easing::GetMethod(EasingTypes type) {
    const auto index = static_cast<std::int32_t>(type);
    if (index < 0 || index >= TypeCount) {
        throw std::out_of_range("The given key '" + std::to_string(index) +
                                "' was not present in the dictionary.");
    }
    return Methods()[static_cast<std::size_t>(index)];
}

float Easing::Value(EasingTypes type, float time, float start, float end, float duration) {
    return GetMethod(type)(time, start, end - start, duration);
}

// Back
float Easing::Back::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * ((S + 1.0f) * t - S) + b;
}
float Easing::Back::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * ((S + 1.0f) * t + S) + 1.0f) + b;
}
float Easing::Back::EaseInOut(float t, float b, float c, float d) {
    const float s = S * 1.525f;
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * (t * t * ((s + 1.0f) * t - s)) + b;
    }
    t -= 2.0f;
    return c / 2.0f * (t * t * ((s + 1.0f) * t + s) + 2.0f) + b;
}

// Bounce
float Easing::Bounce::EaseOut(float t, float b, float c, float d) {
    t /= d;
    if (t < 0.36363637f) {
        return c * (7.5625f * t * t) + b;
    }
    if (t < 0.72727275f) {
        t -= 0.54545456f;
        return c * (7.5625f * t * t + 0.75f) + b;
    }
    if (static_cast<double>(t) < 2.5 / 2.75) {
        t -= 0.8181818f;
        return c * (7.5625f * t * t + 0.9375f) + b;
    }
    t -= 0.95454544f;
    return c * (7.5625f * t * t + 0.984375f) + b;
}
float Easing::Bounce::EaseIn(float t, float b, float c, float d) {
    return c - EaseOut(d - t, 0.0f, c, d) + b;
}
float Easing::Bounce::EaseInOut(float t, float b, float c, float d) {
    if (t < d / 2.0f) {
        return (c - EaseOut(d - t * 2.0f, 0.0f, c, d)) * 0.5f + b;
    }
    return EaseOut(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

// Circ
float Easing::Circ::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return -c * (Sqrt(1.0f - t * t) - 1.0f) + b;
}
float Easing::Circ::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * Sqrt(1.0f - t * t) + b;
}
float Easing::Circ::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) {
        return -c / 2.0f * (Sqrt(1.0f - t * t) - 1.0f) + b;
    }
    t -= 2.0f;
    return c / 2.0f * (Sqrt(1.0f - t * t) + 1.0f) + b;
}

// Cubic
float Easing::Cubic::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t + b;
}
float Easing::Cubic::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * t + 1.0f) + b;
}
float Easing::Cubic::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * t * t * t + b;
    }
    t -= 2.0f;
    return c / 2.0f * (t * t * t + 2.0f) + b;
}

// Elastic: the special cases compare exactly.
float Easing::Elastic::EaseIn(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    t /= d;
    if (t == 1.0f) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    t -= 1.0f;
    return -(c * Pow2(10.0f * t) * MathUtility::Sin((t * d - s) * TwoPi / p)) + b;
}
float Easing::Elastic::EaseOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    t /= d;
    if (t == 1.0f) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    return c * Pow2(-10.0f * t) * ExactSin((t * d - s) * TwoPi / p) + c + b;
}
float Easing::Elastic::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    t /= d / 2.0f;
    if (t == 2.0f) return b + c;
    const float p = d * 0.45f;
    const float s = p / 4.0f;
    if (t < 1.0f) {
        t -= 1.0f;
        return -0.5f * (c * Pow2(10.0f * t) * MathUtility::Sin((t * d - s) * TwoPi / p)) + b;
    }
    t -= 1.0f;
    return c * Pow2(-10.0f * t) * MathUtility::Sin((t * d - s) * TwoPi / p) * 0.5f + c + b;
}

// Expo
float Easing::Expo::EaseIn(float t, float b, float c, float d) {
    return t == 0.0f ? b : c * Pow2(10.0f * (t / d - 1.0f)) + b;
}
float Easing::Expo::EaseOut(float t, float b, float c, float d) {
    return t == d ? b + c : c * (1.0f - Pow2(-10.0f * (t / d))) + b;
}
float Easing::Expo::EaseInOut(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t == d) return b + c;
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * Pow2(10.0f * (t - 1.0f)) + b;
    }
    t -= 1.0f;
    return c / 2.0f * (-Pow2(-10.0f * t) + 2.0f) + b;
}

// Linear: the four forms are one curve.
float Easing::Linear::EaseNone(float t, float b, float c, float d) {
    return c * t / d + b;
}
float Easing::Linear::EaseIn(float t, float b, float c, float d) {
    return EaseNone(t, b, c, d);
}
float Easing::Linear::EaseOut(float t, float b, float c, float d) {
    return EaseNone(t, b, c, d);
}
float Easing::Linear::EaseInOut(float t, float b, float c, float d) {
    return EaseNone(t, b, c, d);
}

// Quad
float Easing::Quad::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t + b;
}
float Easing::Quad::EaseOut(float t, float b, float c, float d) {
    t /= d;
    return -c * t * (t - 2.0f) + b;
}
float Easing::Quad::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * t * t + b;
    }
    t -= 1.0f;
    return -c / 2.0f * (t * (t - 2.0f) - 1.0f) + b;
}

// Quart
float Easing::Quart::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t + b;
}
float Easing::Quart::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return -c * (t * t * t * t - 1.0f) + b;
}
float Easing::Quart::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * t * t * t * t + b;
    }
    t -= 2.0f;
    return -c / 2.0f * (t * t * t * t - 2.0f) + b;
}

// Quint
float Easing::Quint::EaseIn(float t, float b, float c, float d) {
    t /= d;
    return c * t * t * t * t * t + b;
}
float Easing::Quint::EaseOut(float t, float b, float c, float d) {
    t = t / d - 1.0f;
    return c * (t * t * t * t * t + 1.0f) + b;
}
float Easing::Quint::EaseInOut(float t, float b, float c, float d) {
    t /= d / 2.0f;
    if (t < 1.0f) {
        return c / 2.0f * t * t * t * t * t + b;
    }
    t -= 2.0f;
    return c / 2.0f * (t * t * t * t * t + 2.0f) + b;
}

// Sine
float Easing::Sine::EaseIn(float t, float b, float c, float d) {
    return -c * ExactCos(t / d * MathUtility::PIOverTwo) + c + b;
}
float Easing::Sine::EaseOut(float t, float b, float c, float d) {
    return c * MathUtility::Sin(t / d * MathUtility::PIOverTwo) + b;
}
float Easing::Sine::EaseInOut(float t, float b, float c, float d) {
    return -c / 2.0f * (ExactCos(MathUtility::PI * (t / d)) - 1.0f) + b;
}

}  // namespace zarvo
