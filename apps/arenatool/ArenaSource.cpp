/*
 * Turns a JSON arena description into a SceneInfo, stopping at the first problem with an
 * ArenaSourceError. CompileArenaSource wraps the document in a Node, and each step down by key or
 * index yields a new Node with a longer path, so a failure deep in a helper can still name its
 * place. Each object goes through RequireObject before its optional fields are read. Anchors and
 * shapes are built entry by entry, while ReadNavigation goes over the waypoints twice because a
 * link may name one that comes later. The record is returned only when everything has passed.
 */
#include "ArenaSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/KillHeightAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/arena/VolumeAnchor.h"

namespace skyrend::arenatool {

namespace {

using game::Vector2D;
using nlohmann::json;

// A JSON object being read, with the path used in error texts and the keys it allows.
class Node {
public:
    // Keeps a reference to `value`, not a copy, so the document has to outlive the Node; one built
    // on a temporary json is good only until the end of that statement.
    Node(const json& value, std::string path) : _value(value), _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    // [[noreturn]] lets a function that returns a value, such as MakeShape, end in a Fail with no
    // return after it.
    [[noreturn]] void Fail(std::string_view problem) const {
        throw ArenaSourceError(_path + ": " + std::string(problem));
    }

    // Only refuses keys outside `allowed`; it does not demand that the allowed ones are present. A
    // required key is enforced later, when operator[] reads it.
    void RequireObject(const std::vector<std::string_view>& allowed) const {
        if (!_value.is_object()) Fail("expected an object");
        for (const auto& [key, item] : _value.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                // Adds the offending key to the path, so a key "colour" in the second shape is
                // reported as "arena.shapes[1].colour: unknown key".
                Node(item, _path + "." + key).Fail("unknown key");
            }
        }
    }
    // contains gives false for a value that is not an object, so looking up a key in a number ends
    // as "missing" and not as a json exception.
    bool Has(std::string_view key) const { return _value.contains(key); }
    Node operator[](std::string_view key) const {
        // The null is only there to carry the child's path; the temporary lives until Fail has
        // thrown.
        if (!Has(key)) Node(nullptr, Child(key)).Fail("missing");
        return Node(_value.at(std::string(key)), Child(key));
    }

    // The Nodes returned refer to the document's elements and own their paths, so they stay usable
    // after the Node they came from is gone. ReadNavigation counts on this when it keeps its list
    // for a second loop.
    std::vector<Node> Items() const {
        if (!_value.is_array()) Fail("expected an array");
        std::vector<Node> items;
        for (std::size_t i = 0; i < _value.size(); ++i) {
            items.emplace_back(_value[i], _path + "[" + std::to_string(i) + "]");
        }
        return items;
    }
    // Like the readers below, tests the json type before calling get, so a wrong type surfaces as
    // an ArenaSourceError with a path and not as the library's own type error.
    std::string String() const {
        if (!_value.is_string()) Fail("expected a string");
        return _value.get<std::string>();
    }
    bool Bool() const {
        if (!_value.is_boolean()) Fail("expected true or false");
        return _value.get<bool>();
    }
    float Float() const {
        if (!_value.is_number()) Fail("expected a number");
        const double value = _value.get<double>();
        // The range is tested on the double, because converting a double beyond float's range is
        // undefined behaviour. 1e39 is finite as a double but above the largest float, about
        // 3.4e38, so it fails here.
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            Fail("expected a finite single-precision number");
        }
        return static_cast<float>(value);
    }
    // Both bounds are inclusive. A number written as 3.0 is held as floating point and refused,
    // even though its value is whole.
    std::int64_t Integer(std::int64_t min, std::int64_t max) const {
        if (!_value.is_number_integer()) Fail("expected an integer");
        // An unsigned value above INT64_MAX would turn negative in the signed read:
        // 18446744073709551615 would become -1 and could pass a range that allows it. It is
        // clamped to INT64_MAX instead, which the ranges used in this code refuse.
        const std::int64_t value =
            _value.is_number_unsigned() && _value.get<std::uint64_t>() > std::uint64_t(INT64_MAX)
                ? INT64_MAX
                : _value.get<std::int64_t>();
        if (value < min || value > max) {
            Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
        }
        return value;
    }
    Vector2D Vector() const {
        const std::vector<Node> items = Items();
        if (items.size() != 2) Fail("expected [x, y]");
        return {items[0].Float(), items[1].Float()};
    }
    // An integer, or one of the names of `names` (name -> value).
    std::int64_t Enum(const std::map<std::string, std::int64_t, std::less<>>& names, std::int64_t min,
                      std::int64_t max) const {
        // A name yields its table value with no range check, so a table may hold only values its
        // field can take. A number has to lie in min..max but needs no name: an itemType of 42 is
        // accepted.
        if (_value.is_string()) {
            const auto it = names.find(_value.get<std::string>());
            if (it == names.end()) Fail("unknown name \"" + _value.get<std::string>() + "\"");
            return it->second;
        }
        return Integer(min, max);
    }

    // The fallback covers an absent key only. A key that is present with the wrong type, null
    // included, still fails; the same goes for the two readers below.
    float FloatOr(std::string_view key, float fallback) const {
        return Has(key) ? (*this)[key].Float() : fallback;
    }
    Vector2D VectorOr(std::string_view key, const Vector2D& fallback) const {
        return Has(key) ? (*this)[key].Vector() : fallback;
    }
    std::string StringOr(std::string_view key, std::string fallback) const {
        return Has(key) ? (*this)[key].String() : std::move(fallback);
    }

private:
    std::string Child(std::string_view key) const { return _path + "." + std::string(key); }

    // A reference member makes Node copyable but not assignable, so lists of Nodes are built by
    // appending.
    const json& _value;
    std::string _path;
};

constexpr std::int64_t MinInt32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t MaxInt32 = std::numeric_limits<std::int32_t>::max();

// Team1 to Team4 are single bits, so a source can also give a sum as a number, such as 5 for the
// bits of Team1 and Team3 (1 + 4).
const std::map<std::string, std::int64_t, std::less<>> TeamNames = {{"None", 0},  {"Team1", 1}, {"Team2", 2},
                                                                    {"Team3", 4}, {"Team4", 8}, {"All", 255}};
const std::map<std::string, std::int64_t, std::less<>> ItemTypeNames = {
    {"None", -1},      {"Health", 0},   {"Shields", 1}, {"DoubleDamage", 2}, {"Invisibility", 3},
    {"PerkCharge", 4}, {"FuelCell", 5}, {"Weapon", 6},  {"Upgrade", 7},      {"WaveContinue", 8}};
const std::map<std::string, std::int64_t, std::less<>> WaypointTypeNames = {
    {"Ground", 0}, {"Flying", 1}, {"JumpPad", 2}, {"Portal", 3}};

// The keys of each anchor component: the base component's, without "tag" where the kind fixes it, and the
// kind's own. An empty list means an unknown kind.
const std::vector<std::string_view>& AnchorKeys(std::string_view kind) {
    static const std::vector<std::string_view> BaseAnchorKeys = {"kind", "name", "tag", "position"};
    static const std::vector<std::string_view> None;
    // A new kind needs an entry here and a branch in MakeAnchor. With the entry alone it would
    // reach MakeAnchor's last branch and be built as a Volume.
    static const std::map<std::string_view, std::vector<std::string_view>> keys = {
        {"Empty", {"kind", "name", "tag", "position"}},
        {"BombSpawn", {"kind", "name", "position"}},
        {"FuelSpawner", {"kind", "name", "position"}},
        {"SurvivalBase", {"kind", "name", "position"}},
        {"BombCapture", BaseAnchorKeys},
        {"KillHeight", BaseAnchorKeys},
        {"PlayerSpawn", {"kind", "name", "tag", "position", "team"}},
        {"ItemSpawn",
         {"kind", "name", "tag", "position", "itemType", "minInitialSpawnTime", "maxInitialSpawnTime",
          "respawnTime"}},
        {"Jumper", {"kind", "name", "tag", "position", "jumperId", "force", "rotation"}},
        {"Portal",
         {"kind", "name", "tag", "position", "portalId", "destinationPortalId", "extents", "force",
          "rotation"}},
        {"Volume", {"kind", "name", "tag", "position", "damage", "canGib", "force", "extents", "rotation"}},
    };
    // Either result is a static object, so the caller may hold on to the reference.
    const auto it = keys.find(kind);
    return it == keys.end() ? None : it->second;
}

// The record an anchor component makes, with the component's own fields filled after the base fields.
std::unique_ptr<game::SceneAnchor> MakeAnchor(const Node& node) {
    // The kind is read ahead of the key check because it decides which keys are allowed.
    const std::string kind = node["kind"].String();
    const std::vector<std::string_view>& keys = AnchorKeys(kind);
    if (keys.empty()) node["kind"].Fail("unknown anchor kind \"" + kind + "\"");
    node.RequireObject(keys);

    std::unique_ptr<game::SceneAnchor> anchor;
    if (kind == "Empty" || kind == "BombSpawn" || kind == "FuelSpawner" || kind == "SurvivalBase") {
        anchor = std::make_unique<game::SceneAnchor>();
    } else if (kind == "BombCapture") {
        anchor = std::make_unique<game::BombCaptureAnchor>();
    } else if (kind == "KillHeight") {
        anchor = std::make_unique<game::KillHeightAnchor>();
    } else if (kind == "PlayerSpawn") {
        auto spawn = std::make_unique<game::PlayerSpawnAnchor>();
        // When the key is absent the field is not touched, so the record type's own default
        // stands.
        if (node.Has("team")) spawn->Team = static_cast<game::GameTeam>(node["team"].Enum(TeamNames, 0, 255));
        anchor = std::move(spawn);
    } else if (kind == "ItemSpawn") {
        auto item = std::make_unique<game::ItemSpawnAnchor>();
        if (node.Has("itemType")) {
            item->ItemType =
                static_cast<std::int32_t>(node["itemType"].Enum(ItemTypeNames, MinInt32, MaxInt32));
        }
        // Passing the field's current value as the fallback keeps the record's default when the
        // key is absent. Rotations differ: they fall back to 0 whatever the record starts with.
        item->MinInitialSpawnTime = node.FloatOr("minInitialSpawnTime", item->MinInitialSpawnTime);
        item->MaxInitialSpawnTime = node.FloatOr("maxInitialSpawnTime", item->MaxInitialSpawnTime);
        item->RespawnTime = node.FloatOr("respawnTime", item->RespawnTime);
        anchor = std::move(item);
    } else if (kind == "Jumper") {
        auto jumper = std::make_unique<game::JumperAnchor>();
        // Ids are held to one byte: 256 would fit the int32 but is refused.
        if (node.Has("jumperId"))
            jumper->JumperID = static_cast<std::int32_t>(node["jumperId"].Integer(0, 255));
        jumper->Force = node.FloatOr("force", jumper->Force);
        jumper->Angle = node.FloatOr("rotation", 0.0f);
        anchor = std::move(jumper);
    } else if (kind == "Portal") {
        auto portal = std::make_unique<game::PortalAnchor>();
        if (node.Has("portalId"))
            portal->PortalID = static_cast<std::int32_t>(node["portalId"].Integer(0, 255));
        if (node.Has("destinationPortalId")) {
            portal->DestinationPortalID =
                static_cast<std::int32_t>(node["destinationPortalId"].Integer(0, 255));
        }
        portal->Extents = node.VectorOr("extents", portal->Extents);
        portal->Angle = node.FloatOr("rotation", 0.0f);
        portal->Force = node.FloatOr("force", portal->Force);
        anchor = std::move(portal);
    } else {
        // Only "Volume" gets here, since AnchorKeys has no list for an unknown kind and the check
        // above has already failed it.
        auto volume = std::make_unique<game::VolumeAnchor>();
        volume->Extents = node.VectorOr("extents", volume->Extents);
        if (node.Has("damage"))
            volume->Damage = static_cast<std::int32_t>(node["damage"].Integer(MinInt32, MaxInt32));
        if (node.Has("canGib")) volume->CanGib = node["canGib"].Bool();
        volume->Angle = node.FloatOr("rotation", 0.0f);
        volume->Force = node.FloatOr("force", volume->Force);
        anchor = std::move(volume);
    }

    // The base fields are set once for all kinds. Position is the only one required; name and tag
    // fall back to empty text.
    anchor->Position = node["position"].Vector();
    anchor->Name = node.StringOr("name", "");
    anchor->Tag = node.StringOr("tag", "");
    // These three kinds do not allow a "tag" key, so the read above left the tag empty and it is
    // set here. The tag is not always the kind: a FuelSpawner is tagged "FuelSpawn".
    if (kind == "BombSpawn") anchor->Tag = "BombSpawn";
    if (kind == "FuelSpawner") anchor->Tag = "FuelSpawn";
    if (kind == "SurvivalBase") anchor->Tag = "SurvivalBase";
    return anchor;
}

// Without a mask the result is -1, which has all 32 bits set. The value is read as signed, so a
// full mask has to be written as -1; 4294967295 is out of range.
std::int32_t Mask(const Node& node) {
    return node.Has("mask") ? static_cast<std::int32_t>(node["mask"].Integer(MinInt32, MaxInt32)) : -1;
}

// `named` is true for an entry of "shapes", which carries a "kind", and false for a member of a
// StaticPolygons set, where "kind" would be an unknown key.
game::PolygonShapeInfo MakePolygon(const Node& node, bool named) {
    if (named) {
        node.RequireObject({"kind", "position", "rotation", "mask", "points"});
    } else {
        node.RequireObject({"position", "rotation", "mask", "points"});
    }
    game::PolygonShapeInfo polygon;
    polygon.Position = node.VectorOr("position", Vector2D::Zero);
    polygon.Angle = node.FloatOr("rotation", 0.0f);
    polygon.CollisionMask = Mask(node);
    const std::vector<Node> points = node["points"].Items();
    // Two points, a single edge, are enough; an empty or one-point list is refused.
    if (points.size() < 2) node["points"].Fail("a polygon needs at least 2 points");
    for (const Node& point : points) polygon.Contour.push_back(point.Vector());
    return polygon;
}

// A circle must state its position, while a polygon or a set may leave it out and sits at
// Vector2D::Zero.
std::unique_ptr<game::ShapeInfo> MakeShape(const Node& node) {
    const std::string kind = node["kind"].String();
    if (kind == "Circle") {
        node.RequireObject({"kind", "position", "rotation", "mask", "radius"});
        auto circle = std::make_unique<game::CircleShapeInfo>();
        circle->Position = node["position"].Vector();
        circle->Angle = node.FloatOr("rotation", 0.0f);
        circle->CollisionMask = Mask(node);
        circle->Radius = node["radius"].Float();
        // Tested after the conversion to float, so a positive number too small for a float is
        // caught as well: 1e-50 becomes 0 and fails.
        if (!(circle->Radius > 0.0f)) node["radius"].Fail("expected a positive radius");
        return circle;
    }
    if (kind == "Polygon") return std::make_unique<game::PolygonShapeInfo>(MakePolygon(node, true));
    if (kind == "StaticPolygons") {
        node.RequireObject({"kind", "position", "rotation", "mask", "polygons"});
        auto set = std::make_unique<game::StaticPolygonShapeInfo>();
        set->Position = node.VectorOr("position", Vector2D::Zero);
        set->Angle = node.FloatOr("rotation", 0.0f);
        set->CollisionMask = Mask(node);
        // Each member keeps its own position, rotation and mask as written; the set's values are
        // not folded into them. An empty list gives an empty set.
        for (const Node& polygon : node["polygons"].Items())
            set->Polygons.push_back(MakePolygon(polygon, false));
        return set;
    }
    node["kind"].Fail("unknown shape kind \"" + kind + "\"");
}

// NavWaypoint.AddNeighbor: a link is listed once.
void AddNeighbor(game::SceneNavigationWaypoint& waypoint, std::int32_t neighbor) {
    // New links go to the end, so the order of first mention is kept: adding 2, 5, 2 leaves 2, 5.
    if (std::find(waypoint.Neighbors.begin(), waypoint.Neighbors.end(), neighbor) ==
        waypoint.Neighbors.end()) {
        waypoint.Neighbors.push_back(neighbor);
    }
}

// Expects info.Navigation.Waypoints to be empty, because positions in the source list are used as
// indices into it. With waypoints A, B, C, where A has neighbors ["C"] and links holds ["A", "C"],
// A ends with [2] and C with [0]: the link pair finds A to C already there and adds only the way
// back.
void ReadNavigation(const Node& root, game::SceneInfo& info) {
    std::map<std::string, std::int32_t, std::less<>> positions;
    std::vector<Node> waypointNodes = root.Has("waypoints") ? root["waypoints"].Items() : std::vector<Node>{};
    for (const Node& node : waypointNodes) {
        node.RequireObject({"name", "id", "type", "position", "neighbors"});
        const std::string name = node["name"].String();
        // Taken before emplace_back, so it equals the position the new waypoint is about to get.
        const auto index = static_cast<std::int32_t>(info.Navigation.Waypoints.size());
        if (!positions.emplace(name, index).second)
            node["name"].Fail("duplicate waypoint name \"" + name + "\"");
        // This reference holds only for the current turn of the loop, as the next emplace_back may
        // move the whole vector.
        game::SceneNavigationWaypoint& waypoint = info.Navigation.Waypoints.emplace_back();
        // The id defaults to the position, but links are stored as positions, so giving an
        // explicit id does not change them.
        waypoint.WaypointID =
            node.Has("id") ? static_cast<std::int32_t>(node["id"].Integer(MinInt32, MaxInt32)) : index;
        waypoint.Type = node.Has("type")
                            ? static_cast<game::NavWaypointType>(node["type"].Enum(WaypointTypeNames, 0, 3))
                            : game::NavWaypointType::Ground;
        waypoint.Position = node["position"].Vector();
    }
    // Works only once the loop above has entered all names. An unknown name is reported at the
    // place that refers to it.
    const auto lookup = [&](const Node& reference) {
        const std::string name = reference.String();
        const auto it = positions.find(name);
        if (it == positions.end()) reference.Fail("no waypoint named \"" + name + "\"");
        return it->second;
    };
    // A second pass, so that a waypoint can list a neighbor defined after it.
    for (std::size_t i = 0; i < waypointNodes.size(); ++i) {
        if (!waypointNodes[i].Has("neighbors")) continue;
        for (const Node& reference : waypointNodes[i]["neighbors"].Items()) {
            AddNeighbor(info.Navigation.Waypoints[i], lookup(reference));
        }
    }
    if (!root.Has("links")) return;
    for (const Node& link : root["links"].Items()) {
        const std::vector<Node> ends = link.Items();
        if (ends.size() != 2) link.Fail("expected [\"from\", \"to\"]");
        const std::int32_t a = lookup(ends[0]);
        const std::int32_t b = lookup(ends[1]);
        // Both directions go through AddNeighbor, so a pair that repeats a one-way neighbor, or is
        // given again in reverse, adds nothing twice.
        AddNeighbor(info.Navigation.Waypoints[static_cast<std::size_t>(a)], b);
        AddNeighbor(info.Navigation.Waypoints[static_cast<std::size_t>(b)], a);
    }
}

}  // namespace

game::SceneInfo CompileArenaSource(const nlohmann::json& source) {
    const Node root(source, "arena");
    // "name" and "description" are allowed here but not copied into the record.
    root.RequireObject(
        {"name", "description", "bounds", "camera", "anchors", "shapes", "waypoints", "links"});
    game::SceneInfo info;

    // Bounds are the only required part; without anchors, shapes or waypoints those lists stay
    // empty.
    const Node bounds = root["bounds"];
    bounds.RequireObject({"min", "max"});
    info.Bounds = game::AABB2D::FromMinMax(bounds["min"].Vector(), bounds["max"].Vector());
    info.CameraSpawnPosition = root.VectorOr("camera", Vector2D::Zero);

    if (root.Has("anchors")) {
        for (const Node& anchor : root["anchors"].Items()) info.Anchors.push_back(MakeAnchor(anchor));
    }
    if (root.Has("shapes")) {
        for (const Node& shape : root["shapes"].Items()) info.StaticCollision.push_back(MakeShape(shape));
    }
    ReadNavigation(root, info);
    return info;
}

game::SceneInfo CompileArenaSourceText(std::string_view text) {
    nlohmann::json source;
    try {
        source = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        // Uses the same "arena: " start as a Node failure at the root, so a caller sees one form
        // of message.
        throw ArenaSourceError(std::string("arena: not valid JSON: ") + error.what());
    }
    // Node hands out strings by value, so the record does not point into `source`, which ends with
    // this function.
    return CompileArenaSource(source);
}

}  // namespace skyrend::arenatool
