/*
 * Writes a SceneInfo as plain text for reading or comparing. DumpSceneInfo builds one string in a
 * fixed order: bounds, camera, anchors, waypoints, shapes. The small helpers each return a
 * fragment that begins with a space, or format a single value, so a line is made by joining them.
 * Fields that belong to one kind of anchor or shape are found by dynamic_cast on the stored base
 * object. The record is only read, and printing the text is left to the caller.
 */
#include "SceneInfoDump.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "game/arena/CircleShapeInfo.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PolygonShapeInfo.h"
#include "game/arena/PortalAnchor.h"
#include "game/arena/StaticPolygonShapeInfo.h"
#include "game/arena/VolumeAnchor.h"

namespace skyrend::arenatool {

namespace {

using game::Vector2D;

// to_chars ignores the locale and chooses the shorter of plain and exponent form, so 0.1f gives
// "0.1" and 1e20f gives "1e+20".
std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the end comes from result.ptr. The shortest form of
    // a float, such as -1.1754944e-38, fits well within 32 characters, which is why the error code
    // is not consulted.
    return std::string(buffer, result.ptr);
}

std::string Point(const Vector2D& v) {
    return "(" + Number(v.X) + ", " + Number(v.Y) + ")";
}

std::string Quoted(const std::string& text) {
    // -1 keeps the text on one line and `true` escapes everything outside ASCII. The replace
    // handler matters for bytes that are not valid UTF-8: the default handler would throw and end
    // the listing, while this one puts a replacement character in their place.
    return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

const char* WaypointTypeName(game::NavWaypointType type) {
    switch (type) {
        case game::NavWaypointType::Ground:
            return "Ground";
        case game::NavWaypointType::Flying:
            return "Flying";
        case game::NavWaypointType::JumpPad:
            return "JumpPad";
        case game::NavWaypointType::Portal:
            return "Portal";
    }
    // Reached when the stored value matches none of the cases. The caller appends the result to a
    // string, so it has to be real text and not null.
    return "Unknown";
}

// Returns empty text for an anchor that matches none of these types, so its line ends after the
// base fields. The casts are tried in turn and the first match wins; a type derived from another
// in this chain would have to be tested before its parent.
std::string AnchorFields(const game::SceneAnchor& anchor) {
    std::string text;
    if (const auto* spawn = dynamic_cast<const game::PlayerSpawnAnchor*>(&anchor)) {
        // Printed as a number, so a combination of team bits that has no name still shows exactly.
        text += " team=" + std::to_string(static_cast<int>(spawn->Team));
    } else if (const auto* item = dynamic_cast<const game::ItemSpawnAnchor*>(&anchor)) {
        text += " itemType=" + std::to_string(item->ItemType) +
                " initial=" + Number(item->MinInitialSpawnTime) + ".." + Number(item->MaxInitialSpawnTime) +
                " respawn=" + Number(item->RespawnTime);
    } else if (const auto* jumper = dynamic_cast<const game::JumperAnchor*>(&anchor)) {
        text += " jumperId=" + std::to_string(jumper->JumperID) + " force=" + Number(jumper->Force) +
                " angle=" + Number(jumper->Angle);
    } else if (const auto* portal = dynamic_cast<const game::PortalAnchor*>(&anchor)) {
        text += " portalId=" + std::to_string(portal->PortalID) +
                " destination=" + std::to_string(portal->DestinationPortalID) +
                " extents=" + Point(portal->Extents) + " force=" + Number(portal->Force) +
                " angle=" + Number(portal->Angle);
    } else if (const auto* volume = dynamic_cast<const game::VolumeAnchor*>(&anchor)) {
        text += " extents=" + Point(volume->Extents) + " damage=" + std::to_string(volume->Damage) +
                " canGib=" + (volume->CanGib ? "true" : "false") + " force=" + Number(volume->Force) +
                " angle=" + Number(volume->Angle);
    }
    return text;
}

// Serves both top-level shapes and the members of a polygon set, so the two read alike.
std::string ShapeCommon(const game::ShapeInfo& shape) {
    return " position=" + Point(shape.Position) + " angle=" + Number(shape.Angle) +
           " mask=" + std::to_string(shape.CollisionMask);
}

// The count comes first, then the points in stored order; a triangle gives " points=3: (0, 0) (4,
// 0) (0, 3)".
std::string Contour(const game::PolygonShapeInfo& polygon) {
    std::string text = " points=" + std::to_string(polygon.Contour.size()) + ":";
    for (const Vector2D& point : polygon.Contour) text += " " + Point(point);
    return text;
}

}  // namespace

std::string DumpSceneInfo(const game::SceneInfo& info) {
    std::string out;
    out += "bounds min " + Point(info.Bounds.Min()) + " max " + Point(info.Bounds.Max()) + "\n";
    out += "camera " + Point(info.CameraSpawnPosition) + "\n";

    out += "anchors " + std::to_string(info.Anchors.size()) + "\n";
    for (std::size_t i = 0; i < info.Anchors.size(); ++i) {
        // The entry is dereferenced without a test, so the record must hold no null anchors; the
        // same goes for shapes below.
        const game::SceneAnchor& anchor = *info.Anchors[i];
        out += "  [" + std::to_string(i) + "] " + std::string(anchor.TypeName()) +
               " name=" + Quoted(anchor.Name) + " tag=" + Quoted(anchor.Tag) +
               " position=" + Point(anchor.Position) + AnchorFields(anchor) + "\n";
    }

    out += "waypoints " + std::to_string(info.Navigation.Waypoints.size()) + "\n";
    for (std::size_t i = 0; i < info.Navigation.Waypoints.size(); ++i) {
        const game::SceneNavigationWaypoint& waypoint = info.Navigation.Waypoints[i];
        // The number in brackets is the position, and the numbers after the arrow are positions
        // too. Follow a link by the brackets, not by id, which may differ.
        out += "  [" + std::to_string(i) + "] id=" + std::to_string(waypoint.WaypointID) + " " +
               WaypointTypeName(waypoint.Type) + " " + Point(waypoint.Position) + " ->";
        for (const std::int32_t neighbor : waypoint.Neighbors) out += " " + std::to_string(neighbor);
        out += "\n";
    }

    out += "shapes " + std::to_string(info.StaticCollision.size()) + "\n";
    for (std::size_t i = 0; i < info.StaticCollision.size(); ++i) {
        const game::ShapeInfo& shape = *info.StaticCollision[i];
        // The line is left open here; each branch below adds its own fields and the line end.
        out += "  [" + std::to_string(i) + "] " + std::string(shape.TypeName()) + ShapeCommon(shape);
        if (const auto* circle = dynamic_cast<const game::CircleShapeInfo*>(&shape)) {
            out += " radius=" + Number(circle->Radius) + "\n";
        } else if (const auto* polygon = dynamic_cast<const game::PolygonShapeInfo*>(&shape)) {
            out += Contour(*polygon) + "\n";
        } else if (const auto* set = dynamic_cast<const game::StaticPolygonShapeInfo*>(&shape)) {
            out += " polygons=" + std::to_string(set->Polygons.size()) + "\n";
            for (const game::PolygonShapeInfo& member : set->Polygons) {
                // Members are printed as stored, without adding the set's position or angle to
                // theirs.
                out += "      polygon" + ShapeCommon(member) + Contour(member) + "\n";
            }
        } else {
            // A shape of some other type still gets its line end, so the next entry starts on a
            // fresh line.
            out += "\n";
        }
    }
    return out;
}

}  // namespace skyrend::arenatool
