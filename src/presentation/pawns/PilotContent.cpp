/*
 * Turns JSON text into pilot rigs and a weapon-type sprite table. The text is parsed without
 * exceptions, the small readers check a field's type before they take its value, and a failure
 * travels up as an empty optional. The two public readers differ in strictness: a bad rig is
 * dropped by itself, while one bad weapon entry rejects the whole table.
 */
#include "presentation/pawns/PilotContent.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

namespace skyrend::presentation {

namespace {

using nlohmann::json;

std::optional<json> Parse(const std::string& text) {
    // The last argument turns parse exceptions off; a syntax error then yields a discarded value,
    // which is tested next.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return std::nullopt;
    return document;
}

bool IsFinite(float value) {
    return std::isfinite(value);
}

std::optional<engine::Vector2> ReadVector(const json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        return std::nullopt;
    const engine::Vector2 v{value[0].get<float>(), value[1].get<float>()};
    // Tested after the narrowing: a JSON number such as 1e300 is finite as a double but does not
    // fit a float.
    if (!IsFinite(v.x) || !IsFinite(v.y)) return std::nullopt;
    return v;
}

std::optional<std::string> ReadString(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<int> ReadInt(const json& object, const char* key) {
    const auto it = object.find(key);
    // A number written as 3.0 counts as floating point and is refused.
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

std::optional<PilotRig> ReadRig(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    PilotRig rig;
    const auto id = ReadInt(entry, "AvatarID");
    const auto atlas = ReadString(entry, "Atlas");
    const auto bones = entry.find("Bones");
    const auto parts = entry.find("BodyParts");
    // The sizes are checked before either loop, so an oversized list is refused without being
    // walked.
    if (!id || !atlas || bones == entry.end() || parts == entry.end() || !bones->is_array() ||
        !parts->is_array() || bones->size() > PilotRig::MaxBones || parts->size() > PilotRig::MaxBodyParts)
        return std::nullopt;
    rig.AvatarID = *id;
    rig.Atlas = *atlas;
    rig.Type = ReadString(entry, "Type").value_or("");
    rig.Skin = ReadString(entry, "Skin").value_or("");
    // Names of the bones accepted so far; it serves the parent check, the duplicate check and the
    // body parts' bone check.
    std::set<std::string, std::less<>> known;
    for (const json& b : *bones) {
        if (!b.is_object()) return std::nullopt;
        const auto name = ReadString(b, "Name");
        const auto parent = ReadString(b, "Parent");
        const auto position = b.contains("Position") ? ReadVector(b.at("Position")) : std::nullopt;
        if (!name || !parent || !position || name->empty()) return std::nullopt;
        // A tree: the root first, every other bone under one already placed, no name twice.
        const bool root = rig.Bones.empty();
        // The first bone must have an empty parent and be named RootBone, and later bones must
        // name a parent. "Hips" with parent "" passes first; a second bone with parent "" is
        // refused.
        if (root != parent->empty() || (root && *name != PilotRig::RootBone)) return std::nullopt;
        // The bone's own name is added after this test, so a bone cannot be its own parent and no
        // cycle can form.
        if (!root && !known.contains(*parent)) return std::nullopt;
        if (!known.insert(*name).second) return std::nullopt;
        rig.Bones.push_back({*name, *parent, *position});
    }
    // A rig that is returned therefore has its root at Bones[0].
    if (rig.Bones.empty()) return std::nullopt;
    for (const json& p : *parts) {
        if (!p.is_object()) return std::nullopt;
        const auto slot = ReadInt(p, "Slot");
        const auto order = ReadInt(p, "Order");
        const auto bone = ReadString(p, "Bone");
        const auto sprite = ReadString(p, "Sprite");
        const auto offset = p.contains("Offset") ? ReadVector(p.at("Offset")) : std::nullopt;
        if (!slot || !order || !bone || !sprite || !offset || !known.contains(*bone)) return std::nullopt;
        // A missing BodyPart name becomes empty. The slot number is not range-checked here, so
        // users of it must do that.
        rig.BodyParts.push_back(
            {*slot, ReadString(p, "BodyPart").value_or(""), *bone, *sprite, *offset, *order});
    }
    return rig;
}

}  // namespace

const PilotBone* PilotRig::FindBone(const std::string& name) const {
    for (const PilotBone& bone : Bones)
        if (bone.Name == name) return &bone;
    return nullptr;
}

std::optional<std::vector<PilotRig>> ReadPilotRigs(const std::string& text) {
    const std::optional<json> document = Parse(text);
    if (!document || !document->is_object() || !document->contains("Rigs") ||
        !document->at("Rigs").is_array())
        return std::nullopt;
    std::vector<PilotRig> rigs;
    for (const json& entry : document->at("Rigs")) {
        // When every entry is refused the result is an empty list, which differs from the none
        // given for a document of the wrong shape.
        if (std::optional<PilotRig> rig = ReadRig(entry)) rigs.push_back(std::move(*rig));
    }
    return rigs;
}

std::optional<std::map<int, std::string>> ReadWeaponTypeSprites(const std::string& text) {
    const std::optional<json> document = Parse(text);
    if (!document || !document->is_object() || !document->contains("WeaponTypes") ||
        !document->at("WeaponTypes").is_array())
        return std::nullopt;
    std::map<int, std::string> sprites;
    for (const json& entry : document->at("WeaponTypes")) {
        if (!entry.is_object()) return std::nullopt;
        const auto id = ReadInt(entry, "WeaponTypeID");
        const auto sprite = ReadString(entry, "Sprite");
        if (!id || !sprite) return std::nullopt;
        // When an id appears twice, the later entry wins.
        sprites[*id] = *sprite;
    }
    return sprites;
}

}  // namespace skyrend::presentation
