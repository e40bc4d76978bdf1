/*
 * Turns an arena's collision shapes into two matching outputs: the source of a sprite atlas that
 * paints them, and the record layers that place those sprites. ReadArenaGeometry puts the shapes
 * in world units, Outlines makes point lists of them, Pieces cuts these into cells, and Sprite
 * paints one cell. SurfaceAtlasSource and SurfaceLayers each run Pieces on the same arena and
 * look, so sprite names, sizes and heights agree only while Pieces gives the same result for the
 * same input. World y grows upwards and pixel y downwards; Piece does the conversion. What looks
 * random comes from Hash over world coordinates, which lets neighbouring pieces paint the same
 * thing where they overlap.
 */
#include "ArenaArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "ContentError.h"
#include "Json.h"
#include "app/content/AssetBundleType.h"

namespace skyrend::content {
namespace {

using nlohmann::json;

// Pieces are at most this many units on a side, so the longest floor still fits a page.
constexpr double PieceUnits = 40.0;
// Margin of a piece around its cell, in pixels: pieces overlap by it.
constexpr int Margin = 4;
// Room above a piece's cell for the props standing on its top edges, in units.
constexpr double PropRoom = 2.2;
// Segments of a collision circle, as the arena view draws it.
constexpr int CircleSegments = 32;

struct Vec {
    double x = 0;
    double y = 0;
};

// A collision polygon's points in world units, placed as the simulation places them: turned about its
// own origin by its rotation (degrees, counter-clockwise), then moved to its position. Single precision,
// as the simulation's colliders compute them.
json WorldPoints(const json& polygon) {
    // Turned by 90 degrees and moved to (5, 2), the point (1, 0) lands at about (5, 3): the turn
    // gives (0, 1), then the position is added. Turning after the move would swing the shape about
    // the world's origin instead of its own.
    const json& points = polygon.at("points");
    const json position = polygon.value("position", json::array({0, 0}));
    const float px = position.at(0).get<float>();
    const float py = position.at(1).get<float>();
    const float radians = polygon.value("rotation", 0.0f) * 3.14159265358979323846f / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // An unplaced polygon keeps its numbers exactly as the file has them, without a round trip
    // through single precision.
    if (px == 0.0f && py == 0.0f && s == 0.0f && c == 1.0f) return points;
    json placed = json::array();
    for (const json& point : points) {
        const float x = point.at(0).get<float>();
        const float y = point.at(1).get<float>();
        placed.push_back({c * x - s * y + px, s * x + c * y + py});
    }
    return placed;
}

std::vector<Vec> Points(const json& polygon) {
    // The list is not closed by repeating its first point; Sprite joins the last point to the
    // first by taking the index modulo the size.
    std::vector<Vec> points;
    for (const json& p : polygon) points.push_back({p.at(0).get<double>(), p.at(1).get<double>()});
    return points;
}

// Every drawn outline of the arena: its polygons, then its circles as the view's segments.
std::vector<std::vector<Vec>> Outlines(const ArenaGeometry& geometry) {
    // The order matters: Piece::Outline is an index into this list and is part of the sprite's
    // name, so polygons and circles must keep their places between calls.
    std::vector<std::vector<Vec>> outlines;
    for (const json& polygon : geometry.Platforms) outlines.push_back(Points(polygon));
    for (const json& circle : geometry.Circles) {
        const Vec centre{circle.at("_position").at(0).get<double>(),
                         circle.at("_position").at(1).get<double>()};
        const double r = circle.at("_radius").get<double>();
        std::vector<Vec>& points = outlines.emplace_back();
        // The points run counter-clockwise from the circle's rightmost one; point 8 of 32, at a
        // quarter turn, is its top. The last point stops one segment short of the first, so no
        // point is doubled.
        for (int i = 0; i < CircleSegments; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / CircleSegments;
            points.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
        }
    }
    return outlines;
}

// A number in [0, 1) from integer coordinates: the same flecks and tones on every run.
double Hash(long long a, long long b, long long seed) {
    // Coordinates may be negative: the cast to unsigned wraps modulo 2^64, which is well defined,
    // so cells left of or below the origin hash as well as the others. Callers pass a different
    // seed for each quality, or a cell's tone, position and size would all follow from one number.
    std::uint64_t h = static_cast<std::uint64_t>(a) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(b) * 0xC2B2AE3D27D4EB4Full ^
                      static_cast<std::uint64_t>(seed) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    // The remainder is at most 1000002, which keeps the result below 1.
    return static_cast<double>(h % 1000003ull) / 1000003.0;
}

// One piece: a cell of whole units of one outline, and the sprite that paints it.
struct Piece {
    std::string Name;
    // Index into the list Outlines returns for the same arena.
    int Outline = 0;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // the cell, world units
    int Width = 0;
    int Height = 0;
    double Ppu = 20;
    // Top is Margin alone, or Margin plus the room for props in the uppermost row of an outline's
    // pieces.
    int Top = 0;  // margin above the cell, pixels

    // World to pixel, from the sprite's upper left corner. With X0 = 10 and 20 pixels per unit, x
    // = 12 falls at 2 * 20 + 4 = 44. Points outside the cell are converted too and may come out
    // negative or beyond the sprite.
    double Px(double x) const { return (x - X0) * Ppu + Margin; }
    // Subtracting from Y1 turns the axis over: the cell's upper edge lies at Top, and lower points
    // get larger values.
    double Py(double y) const { return (Y1 - y) * Ppu + Top; }
    json At(Vec p) const { return json::array({Px(p.x), Py(p.y)}); }
    // The world-unit range a piece's pixels cover.
    double Left() const { return X0 - Margin / Ppu; }
    double Right() const { return X1 + Margin / Ppu; }
    double Bottom() const { return Y0 - Margin / Ppu; }
    // Unlike the other three sides this one may include the prop room, so it can lie well above
    // the cell.
    double Ceiling() const { return Y1 + Top / Ppu; }
};

struct Bounds {
    Vec Min, Max;
};

// Takes the smaller and larger value on each axis, so the file may give the two corners in either
// order.
Bounds ReadBounds(const json& arena) {
    const json& b = arena.at("bounds");
    return {{std::min(b.at("min").at(0).get<double>(), b.at("max").at(0).get<double>()),
             std::min(b.at("min").at(1).get<double>(), b.at("max").at(1).get<double>())},
            {std::max(b.at("min").at(0).get<double>(), b.at("max").at(0).get<double>()),
             std::max(b.at("min").at(1).get<double>(), b.at("max").at(1).get<double>())}};
}

// Cuts each outline's bounding box into cells, columns from the left and rows from the bottom. The
// whole box is covered, including cells the outline barely touches or misses. A look without a
// "Surface" gives no pieces, which is also how SurfaceLayers comes to return none.
std::vector<Piece> Pieces(const json& arena, const json& look) {
    if (!look.contains("Surface")) return {};
    const std::string name = arena.at("name").get<std::string>();
    const double ppu = look.at("Surface").value("PixelsPerUnit", 20.0);
    const std::vector<std::vector<Vec>> outlines = Outlines(ReadArenaGeometry(arena));
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        // The extent starts from the first point, so an outline needs at least one.
        Vec lo = outlines[i].front();
        Vec hi = lo;
        for (const Vec& p : outlines[i]) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const double x0 = std::floor(lo.x);
        const double y0 = std::floor(lo.y);
        const double x1 = std::ceil(hi.x);
        const double y1 = std::ceil(hi.y);
        // A box from x = -50 to 45 is 95 units wide and gives 3 columns: -50 to -10, -10 to 30,
        // and 30 to 45, the last cut short by the min below. The lower limit of 1 keeps a piece
        // for an outline with no extent on an axis.
        const int columns = std::max(1, static_cast<int>(std::ceil((x1 - x0) / PieceUnits)));
        const int rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / PieceUnits)));
        for (int c = 0; c < columns; ++c) {
            for (int r = 0; r < rows; ++r) {
                Piece piece;
                // Outline, column and row make the name unique within the atlas. SurfaceLayers
                // refers to sprites by this name, so a change in the numbering changes both
                // outputs.
                piece.Name = SurfaceAtlasName(name) + "_" + std::to_string(i) + "_" + std::to_string(c) +
                             "_" + std::to_string(r);
                piece.Outline = static_cast<int>(i);
                piece.Ppu = ppu;
                piece.X0 = x0 + c * PieceUnits;
                piece.X1 = std::min(x1, piece.X0 + PieceUnits);
                piece.Y0 = y0 + r * PieceUnits;
                piece.Y1 = std::min(y1, piece.Y0 + PieceUnits);
                // Only the uppermost row gets prop room. At 20 pixels per unit that is 4 + 44 = 48
                // pixels, so a full cell of 40 units becomes 808 pixels wide and 852 high, within
                // the default page of 1024.
                piece.Top = Margin + (r == rows - 1 ? static_cast<int>(std::lround(PropRoom * ppu)) : 0);
                piece.Width = static_cast<int>(std::lround((piece.X1 - piece.X0) * ppu)) + 2 * Margin;
                piece.Height =
                    static_cast<int>(std::lround((piece.Y1 - piece.Y0) * ppu)) + Margin + piece.Top;
                pieces.push_back(piece);
            }
        }
    }
    return pieces;
}

json Line(const Piece& piece, Vec a, Vec b, const std::string& colour, double width, double opacity,
          const json& clip) {
    json line = {{"Type", "Line"},
                 {"Points", {piece.At(a), piece.At(b)}},
                 {"Stroke", colour},
                 {"Width", width},
                 {"Opacity", opacity}};
    // The clip is left out altogether when null, rather than written as a null value.
    if (!clip.is_null()) line["Clip"] = clip;
    return line;
}

// (x, y) is the corner with the smallest pixel coordinates, the upper left one. The fill is JSON
// because it may be a colour string or a gradient object.
json Box(double x, double y, double w, double h, const json& fill, double opacity, const json& clip) {
    json box = {{"Type", "Rect"}, {"At", {x, y}}, {"Size", {w, h}}, {"Fill", fill}, {"Opacity", opacity}};
    if (!clip.is_null()) box["Clip"] = clip;
    return box;
}

// The colour must be of the form "#RRGGBB" with no alpha of its own, since two hex digits are
// appended: "#FFF3B0" becomes "#FFF3B088" at 35% of the radius and "#FFF3B000", fully clear, at
// the rim.
json Glow(double x, double y, double r, const std::string& colour) {
    return {{"Type", "Circle"},
            {"At", {x, y}},
            {"Radius", r},
            {"Fill",
             {{"Radial", {x, y, r}}, {"Stops", {{0, colour}, {0.35, colour + "88"}, {1, colour + "00"}}}}}};
}

// The joints of the arena's pattern over the piece's range, world-aligned so pieces agree.
void Pattern(const Piece& piece, const json& surface, const json& clip, json& shapes) {
    // Row k covers world heights k * th to (k + 1) * th and column j starts at j * tw, both
    // counted from the world's origin and not from the piece. Both tile sizes must be above zero,
    // as they are divisors here. A pattern name other than "Bricks", "Turf" or "Panels" gives a
    // plain grid.
    const std::string pattern = surface.at("Pattern").get<std::string>();
    const double tw = surface.at("Tile").at(0).get<double>();
    const double th = surface.at("Tile").at(1).get<double>();
    const std::string seam = surface.at("Seam").get<std::string>();
    const double ppu = piece.Ppu;
    // 1.6 pixels at 20 pixels per unit; the lower limit of one pixel keeps joints visible at small
    // scales.
    const double joint = std::max(1.0, 0.08 * ppu);
    const long long rowLo = static_cast<long long>(std::floor(piece.Bottom() / th));
    const long long rowHi = static_cast<long long>(std::ceil(piece.Ceiling() / th));
    for (long long k = rowLo; k <= rowHi; ++k) {
        // Every second row of bricks is moved by half a tile. The test is for not 0 rather than
        // for 1, because the remainder of a negative odd row is -1 in C++.
        const double shift = pattern == "Bricks" && (k % 2 != 0) ? tw / 2 : 0.0;
        const long long colLo = static_cast<long long>(std::floor((piece.Left() - shift) / tw)) - 1;
        const long long colHi = static_cast<long long>(std::ceil((piece.Right() - shift) / tw)) + 1;
        // Turf leaves out the level joints but keeps the upright ones below.
        if (pattern != "Turf") {
            shapes.push_back(Box(0, piece.Py(k * th) - joint / 2, piece.Width, joint, seam, 0.8, clip));
        }
        for (long long j = colLo; j <= colHi; ++j) {
            const double x = j * tw + shift;
            shapes.push_back(
                Box(piece.Px(x) - joint / 2, piece.Py((k + 1) * th), joint, th * ppu, seam, 0.8, clip));
            // Each tile's own tone, a little lighter or darker than its neighbours.
            const double tone = Hash(j, k, 11);
            // A tone under 0.5 lightens with white, the others darken with black. The opacity
            // grows with the distance from 0.5, between 0.04 and 0.09: a tone of 0.2 gives white
            // at 0.07.
            shapes.push_back(Box(piece.Px(x) + joint / 2, piece.Py((k + 1) * th) + joint / 2,
                                 tw * ppu - joint, th * ppu - joint, tone < 0.5 ? "#FFFFFF" : "#000000",
                                 0.04 + 0.1 * std::abs(tone - 0.5), clip));
            if (pattern == "Panels") {
                // Rivets inset at the panel's upper corners and a light streak across it.
                const double inset = 0.3;
                for (const double rx : {x + inset, x + tw - inset}) {
                    // The clip is written directly here, without the null check of Box and Line,
                    // so Pattern expects a real outline.
                    shapes.push_back({{"Type", "Circle"},
                                      {"At", {piece.Px(rx), piece.Py((k + 1) * th - inset)}},
                                      {"Radius", std::max(1.0, 0.09 * ppu)},
                                      {"Fill", surface.at("Lip")},
                                      {"Opacity", 0.7},
                                      {"Clip", clip}});
                }
                shapes.push_back(
                    {{"Type", "Poly"},
                     {"Points",
                      {piece.At({x + tw * 0.2, (k + 1) * th}), piece.At({x + tw * 0.45, (k + 1) * th}),
                       piece.At({x + tw * 0.25, k * th}), piece.At({x, k * th})}},
                     {"Fill", "#FFFFFF"},
                     {"Opacity", 0.05},
                     {"Clip", clip}});
            }
        }
    }
    // Flecks of grit, one chance per half-unit cell.
    const std::string fleck = surface.at("Fleck").get<std::string>();
    // gx and gy count half units, so x = 3.5 is in cell 7. The range comes from the piece's
    // pixels, margins included, so a fleck in an overlap is painted by both pieces.
    for (long long gx = static_cast<long long>(std::floor(piece.Left() * 2));
         gx <= static_cast<long long>(std::ceil(piece.Right() * 2)); ++gx) {
        for (long long gy = static_cast<long long>(std::floor(piece.Bottom() * 2));
             gy <= static_cast<long long>(std::ceil(piece.Ceiling() * 2)); ++gy) {
            // Keeps about 35% of the cells; raising the limit makes the grit denser.
            if (Hash(gx, gy, 5) > 0.35) continue;
            // The hash moves the fleck within its own cell: cell 7 with a hash of 0.4 gives 7.4 /
            // 2 = 3.7 units.
            const Vec at{(gx + Hash(gx, gy, 6)) / 2, (gy + Hash(gx, gy, 7)) / 2};
            shapes.push_back({{"Type", "Circle"},
                              {"At", piece.At(at)},
                              {"Radius", std::max(0.8, (0.04 + 0.05 * Hash(gx, gy, 8)) * ppu)},
                              {"Fill", fleck},
                              {"Opacity", 0.25 + 0.3 * Hash(gx, gy, 9)},
                              {"Clip", clip}});
        }
    }
}

// A prop standing on a top edge at x, its foot at y.
void Prop(const Piece& piece, const json& props, double x, double y, json& shapes) {
    const std::string kind = props.at("Kind").get<std::string>();
    const std::string post = props.at("Post").get<std::string>();
    const std::string glow = props.at("Glow").get<std::string>();
    // Offsets below are in world units times u, and subtracting from fy goes up. The boxes pass a
    // null clip, as a prop stands outside the platform's outline and would be cut away by it.
    const double u = piece.Ppu;
    const double fx = piece.Px(x);
    const double fy = piece.Py(y);
    if (kind == "Torch") {
        shapes.push_back(Box(fx - 0.1 * u, fy - 1.1 * u, 0.2 * u, 1.1 * u, post, 1.0, nullptr));
        shapes.push_back({{"Type", "Poly"},
                          {"Points",
                           {{fx - 0.35 * u, fy - 1.25 * u},
                            {fx + 0.35 * u, fy - 1.25 * u},
                            {fx + 0.18 * u, fy - 1.0 * u},
                            {fx - 0.18 * u, fy - 1.0 * u}}},
                          {"Fill", post}});
        shapes.push_back(Glow(fx, fy - 1.5 * u, 0.65 * u, glow));
        // The flame comes after the glow, so it is painted over it.
        shapes.push_back(
            {{"Type", "Poly"},
             {"Points", {{fx - 0.2 * u, fy - 1.25 * u}, {fx, fy - 1.85 * u}, {fx + 0.2 * u, fy - 1.25 * u}}},
             {"Fill", "#FFF3B0"}});
    } else if (kind == "Antenna") {
        shapes.push_back(Box(fx - 0.45 * u, fy - 0.45 * u, 0.9 * u, 0.45 * u, post, 1.0, nullptr));
        shapes.push_back(Box(fx - 0.35 * u, fy - 0.35 * u, 0.7 * u, 0.08 * u, glow, 0.6, nullptr));
        shapes.push_back(Box(fx - 0.05 * u, fy - 1.7 * u, 0.1 * u, 1.3 * u, post, 1.0, nullptr));
        shapes.push_back(Glow(fx, fy - 1.75 * u, 0.45 * u, glow));
    } else if (kind == "Floodlight") {
        shapes.push_back(Box(fx - 0.08 * u, fy - 1.5 * u, 0.16 * u, 1.5 * u, post, 1.0, nullptr));
        shapes.push_back(Box(fx - 0.45 * u, fy - 1.85 * u, 0.9 * u, 0.35 * u, post, 1.0, nullptr));
        shapes.push_back(Box(fx - 0.38 * u, fy - 1.8 * u, 0.76 * u, 0.22 * u, glow, 1.0, nullptr));
        shapes.push_back(Glow(fx, fy - 1.7 * u, 0.8 * u, glow));
    } else {
        // Reached only when a prop is actually placed: an unknown kind goes unnoticed in an arena
        // with no edge fit for props.
        throw ContentError("no prop of kind " + kind);
    }
}

json Sprite(const Piece& piece, const std::vector<Vec>& outline, const json& surface, const Bounds& bounds) {
    const double ppu = piece.Ppu;
    json clip = json::array();
    double top = outline.front().y;
    double bottom = top;
    // Sums the cross products of the edges, which gives twice the signed area. Only the sign is
    // used: positive for a counter-clockwise outline, as with the square (0,0), (1,0), (1,1),
    // (0,1), which gives 2.
    double area = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec a = outline[i];
        const Vec b = outline[(i + 1) % outline.size()];
        // The clip is the whole outline in this piece's pixels, not cut to the cell, so edges are
        // the platform's real ones and no cut between pieces is taken for an edge.
        clip.push_back(piece.At(a));
        top = std::max(top, a.y);
        bottom = std::min(bottom, a.y);
        area += a.x * b.y - b.x * a.y;
    }
    // Shapes are listed from back to front: body, pattern, edges, contour, props. The body's
    // gradient runs over the height of the whole outline, so stacked pieces continue one another's
    // shading.
    json shapes = json::array();
    // The body: lit towards the top, deep towards the underside.
    shapes.push_back(Box(0, 0, piece.Width, piece.Height,
                         {{"Linear", {0, piece.Py(top), 0, piece.Py(bottom)}},
                          {"Stops", {{0, surface.at("Body")}, {1, surface.at("Deep")}}}},
                         1.0, clip));
    Pattern(piece, surface, clip, shapes);
    const double lip = surface.value("LipUnits", 0.3);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec a = outline[i];
        const Vec b = outline[(i + 1) % outline.size()];
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // A repeated point makes an edge of no length, which has no direction and would divide by
        // zero below.
        if (length <= 0) continue;
        // Outward normal: the outline's winding decides the side.
        const double side = area >= 0 ? 1.0 : -1.0;
        // The upward part of the outward normal: 1 for a level top, -1 for a level underside, 0
        // for a wall. On a counter-clockwise square the top edge runs left, dx = -1, which gives
        // 1; a clockwise one has dx = 1 and side = -1, again 1.
        const double ny = -dx / length * side;
        // A normal above 0.3 means that slopes up to about 72 degrees count as ground and get the
        // lip. With the default lip at 20 pixels per unit the broad stroke is 12 pixels wide, and
        // the 3.2 pixel highlight must follow it to stay visible.
        if (ny > 0.3) {
            shapes.push_back(Line(piece, a, b, surface.at("Top"), 2 * lip * ppu, 1.0, clip));
            shapes.push_back(Line(piece, a, b, surface.at("Lip"), 0.16 * ppu, 1.0, clip));
        } else if (ny < -0.3) {
            shapes.push_back(Line(piece, a, b, surface.at("Edge"), 0.5 * ppu, 0.8, clip));
        } else {
            shapes.push_back(Line(piece, a, b, surface.at("Edge"), 0.3 * ppu, 0.5, clip));
        }
    }
    json outlinePoints = json::array();
    for (const json& p : clip) outlinePoints.push_back(p);
    shapes.push_back(
        {{"Type", "Poly"}, {"Points", outlinePoints}, {"Stroke", surface.at("Edge")}, {"Width", 2}});
    // Props on the level top edges long enough to hold them, under the arena's ceiling.
    if (surface.contains("Props")) {
        const json& props = surface.at("Props");
        // The distance between props in world units; it must be above zero, as it is a divisor
        // below.
        const double every = props.at("Every").get<double>();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Vec a = outline[i];
            const Vec b = outline[(i + 1) % outline.size()];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double side = area >= 0 ? 1.0 : -1.0;
            // The length test comes first and so also guards the division. A normal of at least
            // 0.95 allows a tilt of about 18 degrees, and edges less than 8 units below the
            // arena's upper bound stay bare.
            if (length < 4 || -(b.x - a.x) / length * side < 0.95 || a.y > bounds.Max.y - 8) continue;
            const double lo = std::min(a.x, b.x) + 1;
            const double hi = std::max(a.x, b.x) - 1;
            // Props stand at (k + 0.5) * every in world units, at least one unit from the edge's
            // ends. With every = 6 and an edge from 0 to 20, lo is 1 and hi is 19: k starts at 0
            // and gives x = 3, 9 and 15, while 21 is too far.
            for (long long k = static_cast<long long>(std::ceil((lo - every / 2) / every));
                 k * every + every / 2 <= hi; ++k) {
                const double x = k * every + every / 2;
                // The extra unit on both sides is wider than half of any prop, so one that
                // straddles a cut is painted in both pieces and comes out whole.
                if (x < piece.Left() - 1 || x > piece.Right() + 1) continue;
                Prop(piece, props, x, a.y, shapes);
            }
        }
    }
    // The pivot is a fraction of the sprite's size and lies at the arena's centre x, so every
    // layer can share that x. With the centre at 0, X0 = 10, 20 pixels per unit and a width of
    // 808, it is (-200 + 4) / 808, about -0.24. The 0 for y is the sprite's lower edge, whose
    // world height SurfaceLayers writes as "_height".
    const double cx = (bounds.Min.x + bounds.Max.x) / 2;
    return {{"Name", piece.Name},
            {"Size", {piece.Width, piece.Height}},
            {"Pivot", {((cx - piece.X0) * ppu + Margin) / piece.Width, 0.0}},
            {"Shapes", shapes}};
}

}  // namespace

ArenaGeometry ReadArenaGeometry(const json& arena) {
    const std::string name = arena.at("name").get<std::string>();
    ArenaGeometry geometry;
    for (const json& shape : arena.at("shapes")) {
        const std::string kind = shape.at("kind").get<std::string>();
        // Shapes keep the file's order within each of the two lists, which the outline numbers in
        // sprite names depend on.
        if (kind == "StaticPolygons") {
            // The set's own placement is not applied to its polygons: the simulation ignores it too.
            for (const json& polygon : shape.at("polygons"))
                geometry.Platforms.push_back(WorldPoints(polygon));
        } else if (kind == "Polygon") {
            // A single polygon carries "points", "position" and "rotation" itself, so here the
            // shape's own placement does count.
            geometry.Platforms.push_back(WorldPoints(shape));
        } else if (kind == "Circle") {
            geometry.Circles.push_back(
                {{"_position", shape.at("position")}, {"_radius", shape.at("radius")}});
        } else {
            // A new kind of shape stops the build here instead of leaving a collider with no art.
            throw ContentError("arena " + name + ": no look for shapes of kind " + kind);
        }
    }
    return geometry;
}

std::string SurfaceAtlasName(const std::string& arena) {
    return "Arena" + arena + "Surfaces";
}

json SurfaceAtlasSource(const json& arena, const json& look) {
    const std::string name = arena.at("name").get<std::string>();
    // The look must have a "Surface", or at() throws; ArenaSurfaceSources checks for it first.
    const json& surface = look.at("Surface");
    const Bounds bounds = ReadBounds(arena);
    // Built again from the same arena as in Pieces, so each piece's Outline index finds its own
    // points.
    const std::vector<std::vector<Vec>> outlines = Outlines(ReadArenaGeometry(arena));
    json sprites = json::array();
    for (const Piece& piece : Pieces(arena, look)) {
        sprites.push_back(
            Sprite(piece, outlines.at(static_cast<std::size_t>(piece.Outline)), surface, bounds));
    }
    // The default of 20 pixels per unit must stay equal to the one in Pieces, which sized the
    // sprites with it.
    return {{"Atlas", SurfaceAtlasName(name)},
            {"Bundle", app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, name)},
            {"PixelsPerUnit", surface.value("PixelsPerUnit", 20.0)},
            {"PageSize", surface.value("PageSize", 1024)},
            {"Sprites", sprites}};
}

std::vector<json> ArenaSurfaceSources(const std::filesystem::path& contentRoot) {
    // A content folder of art alone (the art tests' own) has no arenas to paint.
    if (!std::filesystem::exists(contentRoot / "Visual" / "Arenas.json")) return {};
    const json looks = ReadJson(contentRoot / "Visual" / "Arenas.json");
    std::vector<std::filesystem::path> files;
    // Once Arenas.json exists the Arena folder must too, as the iterator throws on a missing
    // directory.
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot / "Arena")) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting gives the same sequence of atlases on
    // every machine.
    std::sort(files.begin(), files.end());
    std::vector<json> sources;
    for (const std::filesystem::path& file : files) {
        const json arena = ReadJson(file);
        const std::string name = arena.at("name").get<std::string>();
        // Every arena needs an entry, even one that paints no surface: that entry simply has no
        // "Surface".
        if (!looks.contains(name)) throw ContentError("Arenas.json has no look for the arena " + name);
        if (looks.at(name).contains("Surface")) sources.push_back(SurfaceAtlasSource(arena, looks.at(name)));
    }
    return sources;
}

json SurfaceLayers(const json& arena, const json& look, int firstOrder) {
    const std::string name = arena.at("name").get<std::string>();
    const std::string bundle =
        app::AssetBundleUtility::GetAssetBundleName(app::AssetBundleType::arenas, name);
    json layers = json::array();
    int order = firstOrder;
    // Each piece takes the next sorting order, so three pieces from a first order of 5 get 5, 6
    // and 7, and a caller that adds layers after them must start at 8.
    for (const Piece& piece : Pieces(arena, look)) {
        layers.push_back({{"_sprite", {{"_assetName", piece.Name}, {"_assetBundle", bundle}}},
                          {"_atlas", {{"_assetName", SurfaceAtlasName(name)}, {"_assetBundle", bundle}}},
                          {"_parallax", 1.0},
                          {"_height", piece.Bottom()},
                          {"_sortingOrder", order++}});
    }
    return layers;
}

}  // namespace skyrend::content
