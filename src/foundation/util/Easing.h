#pragma once
// The 34 easing curves, single precision. Every curve takes (time t, start b, change c, duration d)
// with t and d in the same unit, and returns the eased value.

#include <cstdint>

namespace zarvo {

enum class EasingTypes : std::int32_t {
    BackIn = 0,
    BackOut = 1,
    BackInOut = 2,
    BounceIn = 3,
    BounceOut = 4,
    BounceInOut = 5,
    CircIn = 6,
    CircOut = 7,
    CircInOut = 8,
    CubicIn = 9,
    CubicOut = 10,
    CubicInOut = 11,
    ElasticIn = 12,
    ElasticOut = 13,
    ElasticInOut = 14,
    ExpoIn = 15,
    ExpoOut = 16,
    ExpoInOut = 17,
    LinearNone = 18,
    LinearIn = 19,
    LinearOut = 20,
    LinearInOut = 21,
    QuadIn = 22,
    QuadOut = 23,
    QuadInOut = 24,
    QuartIn = 25,
    QuartOut = 26,
    QuartInOut = 27,
    QuintIn = 28,
    QuintOut = 29,
    QuintInOut = 30,
    SineIn = 31,
    SineOut = 32,
    SineInOut = 33,
};

class Easing {
public:
    using EaseMethod = float (*)(float t, float b, float c, float d);

    static constexpr int TypeCount = 34;

    // Throws std::out_of_range for a value that is not one of the 34 types.
    static EaseMethod GetMethod(EasingTypes type);
    static float Value(EasingTypes type, float time, float start, float end, float duration);

    struct Back {
        static constexpr float S = 1.70158f;
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Bounce {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Circ {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Cubic {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Elastic {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Expo {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Linear {
        static float EaseNone(float t, float b, float c, float d);
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Quad {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Quart {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Quint {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
    struct Sine {
        static float EaseIn(float t, float b, float c, float d);
        static float EaseOut(float t, float b, float c, float d);
        static float EaseInOut(float t, float b, float c, float d);
    };
};

}  // namespace zarvo
