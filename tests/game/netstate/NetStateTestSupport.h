#pragma once
// Wire helpers for the network-state tests: measured sizes, full and delta decodes, the full-form bytes
// that compare two records in every field on the wire, and a seeded generator of field values.

#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/netstate/ActorEntityNetState.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriteMeasurer.h"

namespace skyrend::game::test {

template <class S>
std::int32_t FullBits(const S& state) {
    vireo::DataWriteMeasurer measurer;
    state.Serialize(measurer);
    return measurer.BitsWritten();
}

template <class S>
std::int32_t DeltaBits(const S& state, const S& base) {
    vireo::DataWriteMeasurer measurer;
    state.DeltaSerialize(static_cast<const vireo::ISerializable&>(base), measurer);
    return measurer.BitsWritten();
}

template <class S>
std::vector<std::uint8_t> FullBytes(const S& state) {
    return WrittenBytes([&](vireo::IDataWriter& w) { state.Serialize(w); });
}

template <class S>
std::vector<std::uint8_t> DeltaBytes(const S& state, const S& base) {
    return WrittenBytes([&](vireo::IDataWriter& w) {
        state.DeltaSerialize(static_cast<const vireo::ISerializable&>(base), w);
    });
}

template <class S>
void DecodeFull(const std::vector<std::uint8_t>& bytes, S& into) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    into.Deserialize(*reader);
}

template <class S>
void DecodeDelta(const std::vector<std::uint8_t>& bytes, const S& base, S& into) {
    auto reader = vireo::DataReader::Get(bytes, static_cast<std::int32_t>(bytes.size()));
    into.DeltaDeserialize(static_cast<const vireo::ISerializable&>(base), *reader);
}

// Field values that each change with probability 1/2, so deltas mix unchanged and changed fields. The values
// are mapped from the engine's raw output by hand (the standard distributions differ between libraries), so
// a seed gives the same records everywhere and recorded wire images stay valid.
class FieldShaker {
public:
    explicit FieldShaker(std::uint32_t seed) : _rng(seed) {}

    bool Coin() { return (_rng() & 1u) != 0; }

    template <class T>
    void Int(T& field, T min = std::numeric_limits<T>::min(), T max = std::numeric_limits<T>::max()) {
        if (!Coin()) return;
        const auto span =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min)) + 1;
        const std::uint64_t raw = (static_cast<std::uint64_t>(_rng()) << 32) | _rng();
        field = static_cast<T>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(raw % span));
    }
    void Bool(bool& field) {
        if (Coin()) field = !field;
    }
    void Double(double& field) {
        if (Coin()) field = -1e6 + 2e6 * Unit();
    }
    void Float(float& field, float min, float max) {
        if (Coin()) field = static_cast<float>(min + (static_cast<double>(max) - min) * Unit());
    }
    void String(std::string& field) {
        static const std::vector<std::string> texts{"", "Ace", "\xC3\xBCn\xC3\xAF", std::string(300, 'x')};
        if (Coin()) field = texts[_rng() % texts.size()];
    }

private:
    // In [0, 1).
    double Unit() { return static_cast<double>(_rng()) / 4294967296.0; }

    std::mt19937 _rng;
};

// Every wire field of the two shared levels.
inline void ShakeProp(PropEntityNetState& s, FieldShaker& f) {
    f.Int(s.VisualID);
    f.Int(s._PosX);
    f.Int(s._PosY);
    f.Int(s._Angle, 0, 360000);
}

inline void ShakeActor(ActorEntityNetState& s, FieldShaker& f) {
    ShakeProp(s, f);
    f.Int(s.OwnerID);
    f.Bool(s.IsOwner);
}

// The sender deltas against what it sent, the receiver decodes against what it decoded: both must agree in
// every field on the wire after every step. `shake` changes a random half of a record's fields.
template <class S, class Shake>
void ExpectSequenceRoundTrips(std::uint32_t seed, Shake shake) {
    FieldShaker shaker(seed);
    S sent;
    shake(sent, shaker);
    S received;
    DecodeFull(FullBytes(sent), received);
    ASSERT_EQ(FullBytes(received), FullBytes(sent));
    for (int step = 0; step < 300; ++step) {
        S next = sent;
        shake(next, shaker);
        S decoded;
        DecodeDelta(DeltaBytes(next, sent), received, decoded);
        ASSERT_EQ(FullBytes(decoded), FullBytes(next)) << "step " << step;
        sent = next;
        received = decoded;
    }
}

// The recorded wire image of a record: its full form and its delta against a base, as hex.
struct WireImage {
    std::string Full;
    std::string Delta;
    bool operator==(const WireImage&) const = default;
};

inline std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += Digits[b >> 4];
        text += Digits[b & 15];
    }
    return text;
}

inline void PrintTo(const WireImage& image, std::ostream* os) {
    *os << "{\"" << image.Full << "\", \"" << image.Delta << "\"}";
}

// A base and its successor with fixed field values from `seed`; `pin` then sets the flags that choose a form.
template <class S, class Shake, class Pin>
WireImage RecordedImage(std::uint32_t seed, Shake shake, Pin pin) {
    FieldShaker shaker(seed);
    S base;
    shake(base, shaker);
    shake(base, shaker);
    S next = base;
    shake(next, shaker);
    pin(base, next);
    return {Hex(FullBytes(next)), Hex(DeltaBytes(next, base))};
}

template <class S, class Shake>
WireImage RecordedImage(std::uint32_t seed, Shake shake) {
    return RecordedImage<S>(seed, shake, [](S&, S&) {});
}

// One recorded form of a record: the image the current code writes must stay byte for byte what it was.
struct WireImageCase {
    const char* Name;
    WireImage Actual;
    WireImage Expected;
};

inline void ExpectRecordedImages(const std::vector<WireImageCase>& cases) {
    for (const WireImageCase& c : cases) EXPECT_EQ(c.Actual, c.Expected) << c.Name;
}

}  // namespace skyrend::game::test
