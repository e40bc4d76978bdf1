#pragma once
// One description per network-state record. A record lists its fields once, in wire order, in a static
// `Fields(v)` that begins with its base class's list; the full form, the delta form and both readers are
// visits of that list, so they cannot drift apart.
//
//   v(&S::Field)            the field with the default coder of its type (below)
//   v(&S::Field, coder)     the field with an explicit coder (bit count, delta steps, arrays)
//   v.Guarded(&S::Flag, b)  block b (a generic lambda over the visitor) only while Flag is set; in a delta it
//                           is delta-coded when the base's Flag was set too and written in full when it was
//                           not. Flag itself travels earlier in the list.
//   Steady(v, fields...)    the fields in turn, as v(field) each (Coded{&S::Field, coder} for an explicit
//                           coder): fields that mostly keep their values and whose deltas begin with one bit.
//                           The delta reader takes such a run's bits at once when none tells of a change.
//
// A coder gives Write / Read for the full form and WriteDelta / ReadDelta against the base's value.
// "Expect unchanged" marks delta fields that usually keep their value: one bit when they do. The writes take
// the writer's own class (W): the two concrete writers' operations are final, so a visit over DataWriter or
// DataWriteMeasurer calls each field's write directly instead of through the interface. The reads go through
// one DataReader::Cursor per record: the bits of the loaded word are taken in the cursor, every longer read
// is lent the reader. A record's Fields, its blocks' lambdas, the readers' visits and the coders' reads are
// always inlined, so a record's read is one body in which the cursor stays in registers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "netcode/io/DataReader.h"
#include "netcode/io/FloatQuantisation.h"
#include "netcode/io/IDataWriter.h"

namespace skyrend::game::netfields {

using Cursor = vireo::DataReader::Cursor;

// ---- coders ----

// Coders whose delta begins with one bit per value also tell a run of steady fields (Steady) how to take
// that bit when it is known: `LeadBits` such bits, `ChangeBits` those of them that are set for a changed
// value (a bit not among them is the value itself), and Keep, which sets the value from the bits when no
// change bit is set. LeadsWithBits is false for a coder whose delta does not begin so.

struct BoolCoder {
    static constexpr std::int32_t LeadBits = 1;
    static constexpr std::uint32_t ChangeBits = 0;
    [[gnu::always_inline]] bool LeadsWithBits() const { return true; }
    [[gnu::always_inline]] void Keep(std::uint32_t lead, bool, bool& value) const { value = lead != 0; }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, bool value) const {
        w.WriteBool(value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, bool& value) const { value = r.ReadBool(); }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, bool, bool value) const {
        w.WriteBool(value);
    }
    [[gnu::always_inline]] void ReadDelta(Cursor& r, bool, bool& value) const { value = r.ReadBool(); }
};

// The delta of a coder deriving from this begins with a bit that is set when the value changed.
struct ChangeBitLead {
    static constexpr std::int32_t LeadBits = 1;
    static constexpr std::uint32_t ChangeBits = 1;
    template <class T>
    [[gnu::always_inline]] void Keep(std::uint32_t, const T& base, T& value) const {
        value = base;
    }
};

struct ByteCoder : ChangeBitLead {
    [[gnu::always_inline]] bool LeadsWithBits() const { return true; }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, std::uint8_t value) const {
        w.WriteByte(value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, std::uint8_t& value) const { value = r.ReadByte(); }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, std::uint8_t base, std::uint8_t value) const {
        w.WriteByteDelta(base, value);
    }
    [[gnu::always_inline]] void ReadDelta(Cursor& r, std::uint8_t base, std::uint8_t& value) const {
        if (!r.ReadBool()) [[likely]] {
            value = base;
            return;
        }
        value = r.ReadByte();
    }
};

// The variable-length integer writes of T, for any writer class.
template <class W, class T>
[[gnu::always_inline]] inline void WriteVar(W& w, T value) {
    if constexpr (std::is_same_v<T, std::uint16_t>) {
        w.WriteVarUInt16(value);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        w.WriteVarInt16(value);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        w.WriteVarUInt32(value);
    } else {
        static_assert(std::is_same_v<T, std::int32_t>);
        w.WriteVarInt32(value);
    }
}
template <class W, class T>
[[gnu::always_inline]] inline void WriteVarChange(W& w, T base, T value, bool expectUnchanged) {
    if constexpr (std::is_same_v<T, std::uint16_t>) {
        w.WriteUInt16Delta(base, value, expectUnchanged);
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        w.WriteInt16Delta(base, value, expectUnchanged);
    } else if constexpr (std::is_same_v<T, std::uint32_t>) {
        w.WriteUInt32Delta(base, value, expectUnchanged);
    } else {
        static_assert(std::is_same_v<T, std::int32_t>);
        w.WriteInt32Delta(base, value, expectUnchanged);
    }
}

// An integer: variable length in the full form, an "expect unchanged" delta.
template <class T, T (vireo::DataReader::*FullRead)(), T (vireo::DataReader::*ChangeRead)(T, bool)>
struct VarIntCoder : ChangeBitLead {
    bool ExpectUnchanged = true;
    [[gnu::always_inline]] bool LeadsWithBits() const { return ExpectUnchanged; }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, T value) const {
        WriteVar(w, value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, T& value) const {
        value = r.Lend([](vireo::DataReader& reader) { return (reader.*FullRead)(); });
    }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, T base, T value) const {
        WriteVarChange(w, base, value, ExpectUnchanged);
    }
    // The unchanged bit is read in line, so the usual unchanged field costs no call; a change is read out of
    // line.
    [[gnu::always_inline]] void ReadDelta(Cursor& r, T base, T& value) const {
        if (ExpectUnchanged && !r.ReadBool()) [[likely]] {
            value = base;
            return;
        }
        value = r.Lend([base](vireo::DataReader& reader) { return ReadChange(reader, base); });
    }
    [[gnu::noinline]] static T ReadChange(vireo::DataReader& r, T base) {
        return (r.*ChangeRead)(base, false);
    }
};

using VarUInt16Coder =
    VarIntCoder<std::uint16_t, &vireo::DataReader::ReadVarUInt16, &vireo::DataReader::ReadUInt16Delta>;
using VarInt16Coder =
    VarIntCoder<std::int16_t, &vireo::DataReader::ReadVarInt16, &vireo::DataReader::ReadInt16Delta>;
using VarUInt32Coder =
    VarIntCoder<std::uint32_t, &vireo::DataReader::ReadVarUInt32, &vireo::DataReader::ReadUInt32Delta>;
// Also the fixed-point fields: they are stored as steps of their precision and travel as integers.
using VarInt32Coder =
    VarIntCoder<std::int32_t, &vireo::DataReader::ReadVarInt32, &vireo::DataReader::ReadInt32Delta>;

struct DoubleCoder : ChangeBitLead {
    [[gnu::always_inline]] bool LeadsWithBits() const { return true; }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, double value) const {
        w.WriteDouble(value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, double& value) const {
        value = r.Lend([](vireo::DataReader& reader) { return reader.ReadDouble(); });
    }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, double base, double value) const {
        w.WriteDoubleDelta(base, value);
    }
    [[gnu::always_inline]] void ReadDelta(Cursor& r, double base, double& value) const {
        if (r.ReadBool()) [[unlikely]]
            Read(r, value);
        else
            value = base;
    }
};

struct StringCoder {
    static constexpr std::int32_t LeadBits = 1;
    static constexpr std::uint32_t ChangeBits = 1;
    [[gnu::always_inline]] bool LeadsWithBits() const { return true; }
    [[gnu::always_inline]] void Keep(std::uint32_t, const std::string& base, std::string& value) const {
        if (value != base) value.assign(base);
    }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, const std::string& value) const {
        w.WriteString(value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, std::string& value) const {
        value = r.Lend([](vireo::DataReader& reader) { return reader.ReadString(); });
    }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, const std::string& base, const std::string& value) const {
        w.WriteStringDelta(base, value);
    }
    // The base's text is assigned over the record's own storage (a pooled record keeps it), not copied twice;
    // a reused record of the same entity mostly holds it already.
    [[gnu::always_inline]] void ReadDelta(Cursor& r, const std::string& base, std::string& value) const {
        if (r.ReadBool())
            Read(r, value);
        else
            Keep(0, base, value);
    }
};

// The low `Count` bits in the full form, the whole value as a UInt32 delta.
struct BitsCoder : VarUInt32Coder {
    explicit BitsCoder(std::int32_t count) : Count(count) {}
    std::int32_t Count;
    template <class W>
    [[gnu::always_inline]] void Write(W& w, std::uint32_t value) const {
        w.WriteBits(value, Count);
    }
    [[gnu::always_inline]] void Read(Cursor& r, std::uint32_t& value) const { value = r.ReadBits(Count); }
};

// A raw float in the full form, steps of `Precision` in deltas.
struct SingleInStepsCoder {
    float Precision = 0.001f;
    bool ExpectUnchanged = true;
    static constexpr std::int32_t LeadBits = ChangeBitLead::LeadBits;
    static constexpr std::uint32_t ChangeBits = ChangeBitLead::ChangeBits;
    [[gnu::always_inline]] bool LeadsWithBits() const { return ExpectUnchanged; }
    [[gnu::always_inline]] void Keep(std::uint32_t lead, float base, float& value) const {
        ChangeBitLead{}.Keep(lead, base, value);
    }
    template <class W>
    [[gnu::always_inline]] void Write(W& w, float value) const {
        w.WriteSingle(value);
    }
    [[gnu::always_inline]] void Read(Cursor& r, float& value) const {
        value = r.Lend([](vireo::DataReader& reader) { return reader.ReadSingle(); });
    }
    template <class W>
    [[gnu::always_inline]] void WriteDelta(W& w, float base, float value) const {
        w.WriteSingleDelta(base, value, Precision, ExpectUnchanged);
    }
    // An unchanged value keeps the base's exact value, which may have arrived unquantised in full.
    [[gnu::always_inline]] void ReadDelta(Cursor& r, float base, float& value) const {
        if (ExpectUnchanged && !r.ReadBool()) [[likely]] {
            value = base;
            return;
        }
        const std::int32_t steps = vireo::MathUtils::EncodeFloat(base, Precision);
        value = vireo::MathUtils::DecodeFloat(
            r.Lend([steps](vireo::DataReader& reader) { return reader.ReadInt32Delta(steps, false); }),
            Precision);
    }
};

template <class T>
struct DefaultCoderOf;
template <>
struct DefaultCoderOf<bool> {
    using Type = BoolCoder;
};
template <>
struct DefaultCoderOf<std::uint8_t> {
    using Type = ByteCoder;
};
template <>
struct DefaultCoderOf<std::uint16_t> {
    using Type = VarUInt16Coder;
};
template <>
struct DefaultCoderOf<std::int16_t> {
    using Type = VarInt16Coder;
};
template <>
struct DefaultCoderOf<std::uint32_t> {
    using Type = VarUInt32Coder;
};
template <>
struct DefaultCoderOf<std::int32_t> {
    using Type = VarInt32Coder;
};
template <>
struct DefaultCoderOf<double> {
    using Type = DoubleCoder;
};
template <>
struct DefaultCoderOf<std::string> {
    using Type = StringCoder;
};
// Each element in turn, element against element in deltas.
template <class T, std::size_t N>
struct DefaultCoderOf<std::array<T, N>> {
    struct Type {
        typename DefaultCoderOf<T>::Type Element{};
        static_assert(decltype(Element)::LeadBits == 1);
        static constexpr std::int32_t LeadBits = std::int32_t(N);
        static constexpr std::uint32_t ChangeBits =
            decltype(Element)::ChangeBits != 0 ? std::uint32_t((std::uint64_t{1} << N) - 1) : 0u;
        [[gnu::always_inline]] bool LeadsWithBits() const { return Element.LeadsWithBits(); }
        // The first element's bit is the highest of `lead`.
        [[gnu::always_inline]] void Keep(std::uint32_t lead, const std::array<T, N>& base,
                                         std::array<T, N>& value) const {
            for (std::size_t i = 0; i < N; ++i) Element.Keep((lead >> (N - 1 - i)) & 1u, base[i], value[i]);
        }
        template <class W>
        [[gnu::always_inline]] void Write(W& w, const std::array<T, N>& value) const {
            for (const T& item : value) Element.Write(w, item);
        }
        [[gnu::always_inline]] void Read(Cursor& r, std::array<T, N>& value) const {
            for (T& item : value) Element.Read(r, item);
        }
        template <class W>
        [[gnu::always_inline]] void WriteDelta(W& w, const std::array<T, N>& base,
                                               const std::array<T, N>& value) const {
            for (std::size_t i = 0; i < N; ++i) Element.WriteDelta(w, base[i], value[i]);
        }
        [[gnu::always_inline]] void ReadDelta(Cursor& r, const std::array<T, N>& base,
                                              std::array<T, N>& value) const {
            for (std::size_t i = 0; i < N; ++i) Element.ReadDelta(r, base[i], value[i]);
        }
    };
};

template <class T>
using DefaultCoder = typename DefaultCoderOf<T>::Type;

// Visits each of `fields` in turn with the default coder, as one call of `v` a field does: the fields stay
// constants of the record's visit (a loop over a list of them would read each from a copy of the list).
template <class V, class... Fields>
[[gnu::always_inline]] inline void Each(const V& v, Fields... fields) {
    (v(fields), ...);
}

// A field of a Steady run with an explicit coder.
template <class Field, class Coder>
struct Coded {
    using CoderType = Coder;
    Field Member;
    Coder With;
};
template <class Field, class Coder>
Coded(Field, Coder) -> Coded<Field, Coder>;

namespace detail {

template <class C, class T>
[[gnu::always_inline]] inline Coded<T C::*, DefaultCoder<T>> AsCoded(T C::*field) {
    return {field, {}};
}
template <class Field, class Coder>
[[gnu::always_inline]] inline Coded<Field, Coder> AsCoded(Coded<Field, Coder> field) {
    return field;
}

// The lead bits of a run's items [First, First + Count).
template <class Run, std::size_t First, std::size_t Count>
constexpr std::int32_t LeadBitsOf() {
    return []<std::size_t... I>(std::index_sequence<I...>) {
        return (std::int32_t{0} + ... + std::tuple_element_t<First + I, Run>::CoderType::LeadBits);
    }
    (std::make_index_sequence<Count>{});
}

// The change bits of those items where their lead bits stand at the top of a word of 64.
template <class Run, std::size_t First, std::size_t Count>
constexpr std::uint64_t ChangeMaskOf() {
    std::uint64_t mask = 0;
    std::int32_t at = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        ((at += std::tuple_element_t<First + I, Run>::CoderType::LeadBits,
          mask |= std::uint64_t(std::tuple_element_t<First + I, Run>::CoderType::ChangeBits) << (64 - at)),
         ...);
    }
    (std::make_index_sequence<Count>{});
    return mask;
}

}  // namespace detail

// Visits the fields of a steady run (see the top of this file): a visitor with its own Steady takes the run
// whole, any other visits the fields in turn.
template <class V, class... Fields>
[[gnu::always_inline]] inline void Steady(const V& v, Fields... fields) {
    if constexpr (requires { v.Steady(detail::AsCoded(fields)...); }) {
        v.Steady(detail::AsCoded(fields)...);
    } else {
        (v(detail::AsCoded(fields).Member, detail::AsCoded(fields).With), ...);
    }
}

// ---- the four visits ----

template <class S, class W>
struct FullWriter {
    const S& State;
    W& Writer;
    template <class C, class T, class Coder = DefaultCoder<T>>
    [[gnu::always_inline]] void operator()(T C::*field, Coder coder = {}) const {
        coder.Write(Writer, State.*field);
    }
    template <class C, class Block>
    void Guarded(bool C::*flag, Block block) const {
        if (State.*flag) block(*this);
    }
};

template <class S>
struct FullReader {
    S& State;
    Cursor& Reader;
    template <class C, class T, class Coder = DefaultCoder<T>>
    [[gnu::always_inline]] void operator()(T C::*field, Coder coder = {}) const {
        coder.Read(Reader, State.*field);
    }
    // The flag has been read already. A clear flag leaves the block's fields as they were.
    template <class C, class Block>
    [[gnu::always_inline]] void Guarded(bool C::*flag, Block block) const {
        if (State.*flag) block(*this);
    }
};

template <class S, class W>
struct DeltaWriter {
    const S& State;
    const S& Base;
    W& Writer;
    template <class C, class T, class Coder = DefaultCoder<T>>
    [[gnu::always_inline]] void operator()(T C::*field, Coder coder = {}) const {
        coder.WriteDelta(Writer, Base.*field, State.*field);
    }
    template <class C, class Block>
    void Guarded(bool C::*flag, Block block) const {
        if (!(State.*flag)) return;
        if (Base.*flag) {
            block(*this);
        } else {
            block(FullWriter<S, W>{State, Writer});
        }
    }
};

template <class S>
struct DeltaReader {
    S& State;
    const S& Base;
    Cursor& Reader;
    template <class C, class T, class Coder = DefaultCoder<T>>
    [[gnu::always_inline]] void operator()(T C::*field, Coder coder = {}) const {
        coder.ReadDelta(Reader, Base.*field, State.*field);
    }
    template <class C, class Block>
    [[gnu::always_inline]] void Guarded(bool C::*flag, Block block) const {
        if (!(State.*flag)) return;
        if (Base.*flag) {
            block(*this);
        } else {
            block(FullReader<S>{State, Reader});
        }
    }
    template <class... Items>
    [[gnu::always_inline]] void Steady(Items... items) const {
        const std::tuple<Items...> run{items...};
        if ((items.With.LeadsWithBits() && ...)) {
            ReadSteady<0, sizeof...(Items)>(run);
        } else {
            ((*this)(items.Member, items.With), ...);
        }
    }

private:
    // The items [First, First + Count) of a run: at once when their bits are in view and none is a change
    // bit; else each half in turn, down to single fields read as usual.
    template <std::size_t First, std::size_t Count, class Run>
    [[gnu::always_inline]] void ReadSteady(const Run& run) const {
        if constexpr (Count == 1) {
            const auto& item = std::get<First>(run);
            (*this)(item.Member, item.With);
        } else {
            constexpr std::int32_t bits = detail::LeadBitsOf<Run, First, Count>();
            if constexpr (bits <= 32) {
                std::uint64_t window = 0;
                if (Reader.Peek(bits, window) && (window & detail::ChangeMaskOf<Run, First, Count>()) == 0) {
                    KeepSteady<First>(run, window, std::make_index_sequence<Count>{});
                    Reader.Skip(bits, window);
                    return;
                }
            }
            ReadSteady<First, Count / 2>(run);
            ReadSteady<First + Count / 2, Count - Count / 2>(run);
        }
    }
    // Each item from its own bits of `window`, which holds the items' bits from its top.
    template <std::size_t First, class Run, std::size_t... I>
    [[gnu::always_inline]] void KeepSteady(const Run& run, std::uint64_t window,
                                           std::index_sequence<I...>) const {
        (KeepOne<First + I, detail::LeadBitsOf<Run, First, I>()>(run, window), ...);
    }
    template <std::size_t At, std::int32_t Offset, class Run>
    [[gnu::always_inline]] void KeepOne(const Run& run, std::uint64_t window) const {
        const auto& item = std::get<At>(run);
        constexpr std::int32_t bits = std::tuple_element_t<At, Run>::CoderType::LeadBits;
        item.With.Keep(std::uint32_t((window << Offset) >> (64 - bits)), Base.*item.Member,
                       State.*item.Member);
    }
};

template <class S, class W>
void WriteFull(const S& state, W& writer) {
    S::Fields(FullWriter<S, W>{state, writer});
}

template <class S>
void ReadFull(S& state, vireo::DataReader& reader) {
    Cursor cursor(reader);
    S::Fields(FullReader<S>{state, cursor});
}

template <class S, class W>
void WriteDelta(const S& state, const S& base, W& writer) {
    S::Fields(DeltaWriter<S, W>{state, base, writer});
}

template <class S>
void ReadDelta(S& state, const S& base, vireo::DataReader& reader) {
    Cursor cursor(reader);
    S::Fields(DeltaReader<S>{state, base, cursor});
}

}  // namespace skyrend::game::netfields
