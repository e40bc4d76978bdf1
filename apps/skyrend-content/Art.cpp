/*
 * Turns JSON descriptions of sprites into PNG atlas pages and the JSON indexes that refer to them.
 * BuildArt drives it: it loads the palette, expands the atlas sources into SpriteDefs, resolves
 * copies, then packs, renders and writes one atlas after another. Shape and point expressions stay
 * unevaluated in a SpriteDef until Painter or WriteAtlas needs them, so a definition carries its
 * variables along. While the atlases are written, BuildArt collects names, points, definitions and
 * scales in maps, and the later steps check against these or draw from them again. WriteRigs has
 * to run before WritePilotIcons, which reads Rigs.json back from disk. Problems the code finds
 * itself are thrown as ContentError, and files written before the throw stay where they are.
 */
#include "Art.h"

#include <cairo.h>
#include <stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ArenaArt.h"
#include "ContentError.h"
#include "Expression.h"
#include "Json.h"
#include "Template.h"

namespace skyrend::content {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int Padding = 2;  // transparent pixels around every sprite, so filtering never bleeds

// Straight, not premultiplied, channels from 0 to 1. Cairo does the premultiplying when it paints.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

using Palette = std::map<std::string, Rgba, std::less<>>;

// Takes #RRGGBB or #RRGGBBAA. "#FF8000" gives r 1, g 128/255 (about 0.502), b 0 and, with no
// fourth pair, alpha 1.
Rgba ParseHex(const std::string& text, const std::string& where) {
    // The digits are checked here because std::stoi stops quietly at the first bad character: "1G"
    // would otherwise read as 1. The length test comes first, so text[0] is only read when it
    // exists.
    const bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                    text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!ok) {
        throw ContentError(where + ": bad colour \"" + text + "\"");
    }
    auto channel = [&](std::size_t at) { return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0};
}

// Colours given directly go in first and those taken from CustomColors second, so a name listed in
// both sections ends up with the CustomColors value.
Palette LoadPalette(const fs::path& contentRoot) {
    const json source = ReadJson(contentRoot / "Art" / "Palette.json");
    Palette palette;
    for (const auto& [name, hex] : source.at("Colors").items()) {
        palette[name] = ParseHex(hex.get<std::string>(), "palette " + name);
    }
    // Team and highlight colours come from the game's own palette asset, so art and UI agree.
    const json custom = ReadJson(contentRoot / "Data" / "CustomColors.json");
    for (const auto& [name, field] : source.at("FromCustomColors").items()) {
        const std::string key = field.get<std::string>();
        // Tested by hand so the error names both the palette entry and the key it points to; at()
        // alone would report just the key.
        if (!custom.contains(key)) {
            throw ContentError("palette " + name + ": Data/CustomColors has no " + key);
        }
        palette[name] = ParseHex(custom.at(key).get<std::string>(), "CustomColors " + key);
    }
    return palette;
}

// One sprite ready to be drawn. Placeholders in its text are already substituted, but shapes and
// points may still hold expressions, which are evaluated against numbers at drawing time. Copying
// the whole struct therefore copies everything a drawing needs.
struct SpriteDef {
    std::string name;
    int width = 0;
    int height = 0;
    double pivotX = 0.5;
    double pivotY = 0.5;  // normalised, from the bottom
    json shapes;
    json points;  // named points in sprite pixels from the top-left
    json border;  // sliced drawing's border [left, bottom, right, top] in pixels; null when not sliced
    // The family's variables plus W and H, the rounded size in pixels. Shapes and points cannot be
    // evaluated without them.
    Variables numbers;
    std::string from;  // the sprite of another atlas source whose drawing this one copies; empty: its own
};

// A JSON number is used as it is and a string is evaluated as an expression over the variables.
// Any other type, null and booleans included, is an error.
double Number(const json& value, const Variables& numbers, const std::string& where) {
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return Evaluate(value.get<std::string>(), numbers);
    }
    throw ContentError(where + ": expected a number, got " + value.dump());
}

// The fallback stands in only for a key that is absent. A key that is present but null goes to
// Number and throws.
double NumberOr(const json& object, const char* key, double fallback, const Variables& numbers,
                const std::string& where) {
    return object.contains(key) ? Number(object.at(key), numbers, where + "." + key) : fallback;
}

std::pair<double, double> Point(const json& value, const Variables& numbers, const std::string& where) {
    if (!value.is_array() || value.size() != 2) {
        throw ContentError(where + ": expected [x, y], got " + value.dump());
    }
    return {Number(value[0], numbers, where), Number(value[1], numbers, where)};
}

// Substitution runs over the whole sprite first, so the name, the shapes and the rest see the same
// scope. Size, Pivot and Border are evaluated before W and H are added and so can use only the
// scope's own variables; shapes and points, evaluated later, can use W and H too.
SpriteDef MakeSprite(const json& source, const Scope& scope, const std::string& where) {
    const json sprite = Substitute(source, scope);
    SpriteDef def;
    def.name = sprite.at("Name").get<std::string>();
    const std::string at = where + " sprite " + def.name;
    const auto [w, h] = Point(sprite.at("Size"), scope.numbers, at + ".Size");
    // Rounded to the nearest pixel, so 31.5 becomes 32 while 0.4 becomes 0 and is rejected below.
    def.width = static_cast<int>(std::lround(w));
    def.height = static_cast<int>(std::lround(h));
    if (def.width <= 0 || def.height <= 0) {
        throw ContentError(at + ": empty size");
    }
    if (sprite.contains("Pivot")) {
        std::tie(def.pivotX, def.pivotY) = Point(sprite.at("Pivot"), scope.numbers, at + ".Pivot");
    }
    def.shapes = sprite.value("Shapes", json::array());
    def.points = sprite.value("Points", json::object());
    if (sprite.contains("Border")) {
        const json& border = sprite.at("Border");
        if (!border.is_array() || border.size() != 4)
            throw ContentError(at + ".Border: expected [left, bottom, right, top], got " + border.dump());
        def.border = json::array();
        // Sides are evaluated here and stored as plain numbers, since the border is copied
        // unchanged into the atlas description.
        for (const json& side : border) {
            const double pixels = Number(side, scope.numbers, at + ".Border");
            if (pixels < 0) throw ContentError(at + ".Border: a side is negative");
            def.border.push_back(pixels);
        }
        // Index 0 and 2 are left and right, 1 and 3 bottom and top. Borders that just meet are
        // allowed: a sprite 40 wide accepts 20 and 20, but not 20 and 21.
        if (def.border[0].get<double>() + def.border[2].get<double>() > def.width ||
            def.border[1].get<double>() + def.border[3].get<double>() > def.height)
            throw ContentError(at + ".Border: the borders are wider than the sprite");
    }
    // The assignments below would replace a family's own W or H for the shapes, after Size had
    // already been worked out with the family's value.
    if (scope.values.contains("W") || scope.values.contains("H")) {
        throw ContentError(at + ": W and H name the sprite's size and cannot be family variables");
    }
    def.numbers = scope.numbers;
    def.numbers["W"] = def.width;
    def.numbers["H"] = def.height;
    return def;
}

// Every combination of a family's range and axes, in source order.
void ExpandFamily(const json& family, const std::string& where, std::vector<SpriteDef>& out) {
    // Starts with one empty scope rather than none, so a family with neither Range nor Axes still
    // yields its sprites once.
    std::vector<Scope> scopes(1);
    if (family.contains("Range")) {
        const json& range = family.at("Range");
        std::vector<Scope> next;
        // Both ends are included. From greater than To leaves no scopes, and the family then
        // yields nothing; an empty axis has the same effect.
        for (int i = range.at("From").get<int>(); i <= range.at("To").get<int>(); ++i) {
            Scope scope;
            scope.Set(range.at("Var").get<std::string>(), i);
            next.push_back(scope);
        }
        scopes = std::move(next);
    }
    for (const json& axis : family.value("Axes", json::array())) {
        std::vector<Scope> next;
        for (const Scope& base : scopes) {
            for (const json& item : axis) {
                // Works on a copy, so the items of an axis all start from the same base and do not
                // see each other's values.
                Scope scope = base;
                for (const auto& [key, value] : item.items()) {
                    scope.Set(key, value);
                }
                next.push_back(std::move(scope));
            }
        }
        scopes = std::move(next);
    }
    const json lets = family.value("Let", json::object());
    for (const Scope& scope : scopes) {
        // Derived variables may use the family's own ones.
        Scope full = scope;
        // nlohmann::json keeps object keys sorted, so entries are visited by name and not in file
        // order. Since full grows as the loop runs, an entry can use only derived variables whose
        // names sort before its own: "b" may use "a", but "a" may not use "b".
        for (const auto& [key, value] : lets.items()) {
            const double number = Number(Substitute(value, full), full.numbers, where + " Let." + key);
            // Whole numbers stay integers, so "{n}" in a name reads 6 and not 6.0.
            if (number == std::floor(number) && std::abs(number) < 1e9) {
                // The limit of 1e9 keeps the cast far inside the range of long long. 6.0 is stored
                // as 6, while 0.5 and 2e9 stay doubles.
                full.Set(key, static_cast<long long>(number));
            } else {
                full.Set(key, number);
            }
        }
        for (const json& sprite : family.at("Sprites")) {
            out.push_back(MakeSprite(sprite, full, where));
        }
    }
}

// Cairo objects as values.
struct SurfaceDeleter {
    // Destroying drops one reference. A surface that a context still draws to therefore lives
    // until that context is gone as well, whichever owner is released first.
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
struct PatternDeleter {
    void operator()(cairo_pattern_t* pattern) const { cairo_pattern_destroy(pattern); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

// ARGB32 holds a premultiplied pixel in one native 32-bit word with alpha in the top byte, and a
// new surface starts fully transparent. Code below relies on both.
Surface NewSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw ContentError("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                           " image");
    }
    return surface;
}

// Draws a list of JSON shapes onto a context it does not own. The palette and the error prefix are
// kept as references, so both must outlive the painter, as they do in Render.
class Painter {
public:
    Painter(cairo_t* cr, const Palette& palette, const std::string& where)
        : _cr(cr), _palette(palette), _where(where) {}

    // Shapes are painted in list order, later ones over earlier ones. The variables come by value
    // because Repeat adds and removes one, which must not reach the caller's sprite.
    void Shapes(const json& shapes, Variables numbers) {
        for (const json& shape : shapes) {
            if (shape.contains("Repeat")) {
                const json& repeat = shape.at("Repeat");
                const std::string var = repeat.at("Var").get<std::string>();
                // The count is cut towards zero: 2.9 draws twice, and zero or less draws nothing.
                // The variable runs from 0 to count - 1.
                const int count = static_cast<int>(Number(repeat.at("Count"), numbers, _where + ".Repeat"));
                for (int k = 0; k < count; ++k) {
                    numbers[var] = k;
                    Shape(shape, numbers);
                }
                // The variable ends with its repeat. A Var named like W, H or a family variable
                // would take that variable away from the shapes that follow, so it needs a name of
                // its own.
                numbers.erase(var);
            } else {
                Shape(shape, numbers);
            }
        }
    }

private:
    // Text starting with '#' is a literal colour; anything else must be a palette name.
    Rgba Colour(const json& value) const {
        const std::string text = value.get<std::string>();
        if (!text.empty() && text[0] == '#') {
            return ParseHex(text, _where);
        }
        const auto found = _palette.find(text);
        if (found == _palette.end()) {
            throw ContentError(_where + ": unknown palette colour \"" + text + "\"");
        }
        return found->second;
    }

    // Opacity is multiplied into the alpha of the colour or of each gradient stop: 0.5 on a colour
    // of alpha 0.5 paints at 0.25. Fill and stroke get it separately, so a translucent stroke lets
    // the fill show through where they overlap.
    void SetSource(const json& paint, double opacity, const Variables& numbers) {
        if (paint.is_string()) {
            const Rgba c = Colour(paint);
            cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a * opacity);
            return;
        }
        Pattern pattern;
        if (paint.contains("Linear")) {
            const json& l = paint.at("Linear");
            // The four numbers are x and y of the start, then of the end. Cairo ties a pattern to
            // the transform in force when it becomes the source, so a gradient turns with a
            // shape's Rotate.
            pattern.reset(cairo_pattern_create_linear(
                Number(l.at(0), numbers, _where), Number(l.at(1), numbers, _where),
                Number(l.at(2), numbers, _where), Number(l.at(3), numbers, _where)));
        } else if (paint.contains("Radial")) {
            const json& r = paint.at("Radial");
            const double cx = Number(r.at(0), numbers, _where);
            const double cy = Number(r.at(1), numbers, _where);
            // The inner circle has radius 0 at the same centre, so stop 0 lies in the middle and
            // stop 1 on the circle of the given radius.
            pattern.reset(cairo_pattern_create_radial(cx, cy, 0.0, cx, cy, Number(r.at(2), numbers, _where)));
        } else {
            throw ContentError(_where + ": a paint is a colour or a Linear or Radial gradient");
        }
        // A stop is a pair of position, from 0 to 1 along the gradient, and colour.
        for (const json& stop : paint.at("Stops")) {
            const Rgba c = Colour(stop.at(1));
            cairo_pattern_add_color_stop_rgba(pattern.get(), Number(stop.at(0), numbers, _where), c.r, c.g,
                                              c.b, c.a * opacity);
        }
        // Cairo takes its own reference to the pattern, so it survives when the local owner lets
        // go at the end of this method.
        cairo_set_source(_cr, pattern.get());
    }

    // Only adds an outline to the context's current path and paints nothing; Shape decides whether
    // it is filled, stroked or, for Clip, used as a mask.
    void Path(const json& shape, const std::string& type, const Variables& numbers) {
        if (type == "Rect") {
            const auto [x, y] = Point(shape.at("At"), numbers, _where);
            const auto [w, h] = Point(shape.at("Size"), numbers, _where);
            // Half the shorter side is the most a corner can take. A 40x20 rectangle with Radius
            // 50 gets 10 and becomes a capsule.
            const double r = std::min({NumberOr(shape, "Radius", 0.0, numbers, _where), w / 2, h / 2});
            if (r <= 0) {
                cairo_rectangle(_cr, x, y, w, h);
                return;
            }
            constexpr double Quarter = std::numbers::pi / 2;
            // Without a new sub-path the first arc would be joined by a line to whatever point
            // came before it.
            cairo_new_sub_path(_cr);
            // Corners run top right, bottom right, bottom left, top left, with y pointing down.
            // Each later arc is joined to the one before by a straight line that cairo adds
            // itself, which makes the sides.
            cairo_arc(_cr, x + w - r, y + r, r, -Quarter, 0);
            cairo_arc(_cr, x + w - r, y + h - r, r, 0, Quarter);
            cairo_arc(_cr, x + r, y + h - r, r, Quarter, 2 * Quarter);
            cairo_arc(_cr, x + r, y + r, r, 2 * Quarter, 3 * Quarter);
            cairo_close_path(_cr);
        } else if (type == "Circle") {
            const auto [x, y] = Point(shape.at("At"), numbers, _where);
            const double r = Number(shape.at("Radius"), numbers, _where);
            const auto [sx, sy] = shape.contains("Scale") ? Point(shape.at("Scale"), numbers, _where)
                                                          : std::pair<double, double>{1.0, 1.0};
            // The scale applies only while the outline is built. Cairo's path is not part of the
            // saved state, so it survives the restore, and a later stroke has an even width
            // instead of being squashed. Radius 20 with Scale [1, 0.5] gives an ellipse 40 wide
            // and 20 high.
            cairo_save(_cr);
            cairo_translate(_cr, x, y);
            cairo_scale(_cr, sx, sy);
            cairo_new_sub_path(_cr);
            cairo_arc(_cr, 0, 0, r, 0, 2 * std::numbers::pi);
            cairo_close_path(_cr);
            cairo_restore(_cr);
        } else if (type == "Poly" || type == "Line") {
            bool first = true;
            for (const json& p : shape.at("Points")) {
                const auto [x, y] = Point(p, numbers, _where);
                if (first) {
                    cairo_move_to(_cr, x, y);
                } else {
                    cairo_line_to(_cr, x, y);
                }
                first = false;
            }
            // The two types share their points, but a Line stays open.
            if (type == "Poly") {
                cairo_close_path(_cr);
            }
        } else if (type == "Star") {
            const auto [x, y] = Point(shape.at("At"), numbers, _where);
            const double r = Number(shape.at("Radius"), numbers, _where);
            const double inner = NumberOr(shape, "Inner", 0.5, numbers, _where);
            const int points = static_cast<int>(NumberOr(shape, "Points", 5, numbers, _where));
            // Also keeps zero away from the division by points below.
            if (points < 2) {
                throw ContentError(_where + ": a star needs at least 2 points");
            }
            const double turn = NumberOr(shape, "Turn", 0.0, numbers, _where) * std::numbers::pi / 180.0;
            for (int k = 0; k < 2 * points; ++k) {
                // Corners alternate between the outer and the inner radius, starting straight up
                // because y grows downwards. Five points make ten corners 36 degrees apart: with
                // At [32, 32], Radius 20 and Inner 0.5 the first is (32, 12) and the second, at
                // -54 degrees, about (37.9, 23.9).
                const double angle = turn - std::numbers::pi / 2 + k * std::numbers::pi / points;
                const double radius = k % 2 == 0 ? r : r * inner;
                const double px = x + radius * std::cos(angle);
                const double py = y + radius * std::sin(angle);
                if (k == 0) {
                    cairo_move_to(_cr, px, py);
                } else {
                    cairo_line_to(_cr, px, py);
                }
            }
            cairo_close_path(_cr);
        } else {
            throw ContentError(_where + ": unknown shape type \"" + type + "\"");
        }
    }

    // The order is clip, rotation, path, fill, stroke. Save and restore confine the clip,
    // transform, paint and pen to this one shape.
    void Shape(const json& shape, const Variables& numbers) {
        const std::string type = shape.at("Type").get<std::string>();
        cairo_save(_cr);
        if (shape.contains("Clip")) {
            // Only the inside of the clip polygon (sprite pixels) takes the shape's paint.
            Path({{"Points", shape.at("Clip")}}, "Poly", numbers);
            // Clipping also empties the path, so the polygon does not become part of the shape. It
            // happens before the rotation below, so a rotated shape is still cut by an unrotated
            // polygon.
            cairo_clip(_cr);
        }
        if (shape.contains("Rotate")) {
            const auto [ox, oy] = shape.contains("Origin") ? Point(shape.at("Origin"), numbers, _where)
                                                           : std::pair<double, double>{0.0, 0.0};
            // Moves the origin to the turning point, turns, and moves back. Positive degrees turn
            // clockwise on screen: with Origin [32, 32] and Rotate 90, the point (32, 12) lands on
            // (52, 32). Without Origin the turn is about the sprite's top-left corner.
            cairo_translate(_cr, ox, oy);
            cairo_rotate(_cr, Number(shape.at("Rotate"), numbers, _where) * std::numbers::pi / 180.0);
            cairo_translate(_cr, -ox, -oy);
        }
        Path(shape, type, numbers);
        const double opacity = NumberOr(shape, "Opacity", 1.0, numbers, _where);
        // Cairo closes open paths when filling, which would turn a bent Line into an area, so Fill
        // is ignored for lines.
        if (shape.contains("Fill") && type != "Line") {
            SetSource(shape.at("Fill"), opacity, numbers);
            // The path is kept for the stroke, which goes on top and covers the fill by half the
            // line width along the edge.
            cairo_fill_preserve(_cr);
        }
        if (shape.contains("Stroke")) {
            SetSource(shape.at("Stroke"), opacity, numbers);
            cairo_set_line_width(_cr, NumberOr(shape, "Width", 1.0, numbers, _where));
            cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(_cr);
        }
        // Restoring does not clear the path, so it is dropped here; otherwise the next shape's
        // outline would be added to this one and both painted together.
        cairo_new_path(_cr);
        cairo_restore(_cr);
    }

    cairo_t* _cr;
    const Palette& _palette;
    const std::string& _where;
};

// Draws on a surface of exactly the sprite's size, so whatever reaches outside is cut off. Nothing
// is cached: each call draws afresh and hands the caller an image of its own, which may then be
// altered.
Surface Render(const SpriteDef& sprite, const Palette& palette) {
    Surface surface = NewSurface(sprite.width, sprite.height);
    Context cr(cairo_create(surface.get()));
    // Antialiasing is cairo's own software rasteriser: the same on every machine.
    const std::string where = "sprite " + sprite.name;
    try {
        Painter(cr.get(), palette, where).Shapes(sprite.shapes, sprite.numbers);
    } catch (const nlohmann::json::exception& error) {
        // Missing keys and wrong types inside a shape surface as JSON errors that know nothing of
        // the sprite, so they are rethrown with its name.
        throw ContentError(where + ": " + error.what());
    } catch (const ContentError& error) {
        // Expression errors do not know which sprite they came from.
        if (std::string_view(error.what()).starts_with(where)) {
            throw;
        }
        throw ContentError(where + ": " + error.what());
    }
    // Pixels are later read directly from memory, so pending drawing has to be finished first.
    cairo_surface_flush(surface.get());
    return surface;
}

// Looks at alpha alone and stops at the first pixel that is not fully transparent, so an opaque
// black sprite counts as drawn.
bool HasInk(cairo_surface_t* surface) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            std::uint32_t pixel;
            // Rows are stride bytes apart, which cairo may make longer than width * 4. Reading the
            // pixel as a native word puts alpha in the top byte on any byte order.
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            if ((pixel >> 24) != 0) {
                return true;
            }
        }
    }
    return false;
}

struct Atlas {
    std::string name;
    std::string bundle;
    // Turns pixel distances into world units: 150 pixels at 100 are 1.5 units.
    double pixelsPerUnit = 100;
    // Both the width and the height of a page, in pixels.
    int pageSize = 1024;
    // Shipped as a file of its own beside the screen layouts (Ui/<Atlas>.atlas), read at start-up
    // before any bundle opens; in no bundle and not in the atlas map.
    bool loose = false;
    std::vector<SpriteDef> sprites;
};

// Reads a source into definitions in source order, plain sprites before families. Entries with
// From are only placeholders at this point, with no size or shapes, so BuildArt must resolve them
// before the atlas is packed.
Atlas LoadAtlas(const json& source, const std::string& where) {
    Atlas atlas;
    atlas.name = source.at("Atlas").get<std::string>();
    atlas.bundle = source.at("Bundle").get<std::string>();
    atlas.pixelsPerUnit = source.value("PixelsPerUnit", 100.0);
    atlas.pageSize = source.value("PageSize", 1024);
    atlas.loose = source.value("Loose", false);
    try {
        for (const json& sprite : source.value("Sprites", json::array())) {
            if (sprite.contains("From")) {
                // Drawn as the named sprite is, once every source is read.
                SpriteDef copy;
                copy.name = sprite.at("Name").get<std::string>();
                copy.from = sprite.at("From").get<std::string>();
                atlas.sprites.push_back(std::move(copy));
                continue;
            }
            // Outside a family there are no variables, so the shapes here can use only W and H and
            // what Repeat adds.
            atlas.sprites.push_back(MakeSprite(sprite, Scope{}, where));
        }
        for (const json& family : source.value("Families", json::array())) {
            ExpandFamily(family, where, atlas.sprites);
        }
    } catch (const nlohmann::json::exception& error) {
        throw ContentError(where + ": " + error.what());
    }
    return atlas;
}

// Where a sprite's own top-left pixel goes; the padding around it is already left out.
struct Placed {
    int page = 0;
    int x = 0;
    int y = 0;
};

// Sprites go onto as few square pages as stb_rect_pack fits them; the sprites left over after one page
// start the next.
std::vector<Placed> Pack(const Atlas& atlas, int& pageCount) {
    // Runs parallel to atlas.sprites. The list called left holds the indices of sprites that have
    // no page yet.
    std::vector<Placed> placed(atlas.sprites.size());
    std::vector<int> left(atlas.sprites.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = static_cast<int>(i);
        const SpriteDef& s = atlas.sprites[i];
        // Padding counts on both sides, so a 1024 page takes a sprite of at most 1020 pixels.
        // Checking first gives an error that names the sprite.
        if (s.width + 2 * Padding > atlas.pageSize || s.height + 2 * Padding > atlas.pageSize) {
            throw ContentError("atlas " + atlas.name + ": sprite " + s.name + " is larger than a page");
        }
    }
    pageCount = 0;
    while (!left.empty()) {
        // One node for each pixel of page width, the amount with which stb_rect_pack need not
        // round widths. The context points into this vector, so it has to live until packing is
        // done.
        std::vector<stbrp_node> nodes(static_cast<std::size_t>(atlas.pageSize));
        stbrp_context context;
        stbrp_init_target(&context, atlas.pageSize, atlas.pageSize, nodes.data(), atlas.pageSize);
        std::vector<stbrp_rect> rects(left.size());
        for (std::size_t k = 0; k < left.size(); ++k) {
            const SpriteDef& s = atlas.sprites[static_cast<std::size_t>(left[k])];
            rects[k] = stbrp_rect{};
            // The id carries the sprite's index, since from the second page on a position in rects
            // no longer matches one in atlas.sprites.
            rects[k].id = left[k];
            rects[k].w = s.width + 2 * Padding;
            rects[k].h = s.height + 2 * Padding;
        }
        stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()));
        std::vector<int> next;
        for (const stbrp_rect& rect : rects) {
            if (rect.was_packed != 0) {
                placed[static_cast<std::size_t>(rect.id)] = {pageCount, rect.x + Padding, rect.y + Padding};
            } else {
                next.push_back(rect.id);
            }
        }
        // Leftovers go to the next page in source order, whatever order the packer returned them
        // in.
        std::sort(next.begin(), next.end());
        // A round that places nothing would repeat forever, so it ends in an error instead.
        if (next.size() == left.size()) {
            throw ContentError("atlas " + atlas.name + ": nothing fits on a new page");
        }
        left = std::move(next);
        ++pageCount;
    }
    return placed;
}

// Packs the atlas, draws each sprite on its own surface, copies it to its page, and writes the
// pages with a JSON description. The same description is returned, so the caller can pick up the
// converted points without reading the file.
json WriteAtlas(const Atlas& atlas, const Palette& palette, const fs::path& outDir) {
    int pageCount = 0;
    const std::vector<Placed> placed = Pack(atlas, pageCount);
    std::vector<Surface> pages;
    std::vector<Context> contexts;
    for (int p = 0; p < pageCount; ++p) {
        pages.push_back(NewSurface(atlas.pageSize, atlas.pageSize));
        contexts.emplace_back(cairo_create(pages.back().get()));
        // SOURCE replaces the page's pixels, alpha included, with the sprite's own instead of
        // blending them.
        cairo_set_operator(contexts.back().get(), CAIRO_OPERATOR_SOURCE);
    }
    json description = {{"Name", atlas.name},
                        {"Bundle", atlas.bundle},
                        {"PixelsPerUnit", atlas.pixelsPerUnit},
                        {"PageSize", {atlas.pageSize, atlas.pageSize}},
                        {"Pages", json::array()},
                        {"Sprites", json::array()}};
    // Written only when set; other descriptions have no such key.
    if (atlas.loose) description["Loose"] = true;
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const SpriteDef& s = atlas.sprites[i];
        const Surface image = Render(s, palette);
        // Shapes that all lie outside the sprite or are fully transparent raise no error while
        // drawing, so an empty result is caught here.
        if (!HasInk(image.get())) {
            throw ContentError("atlas " + atlas.name + ": sprite " + s.name + " draws nothing");
        }
        cairo_t* cr = contexts[static_cast<std::size_t>(placed[i].page)].get();
        // The offset puts the image's top-left pixel at its place. The rectangle matters because
        // of SOURCE: painting without it would clear the rest of the page, sprites already copied
        // included.
        cairo_set_source_surface(cr, image.get(), placed[i].x, placed[i].y);
        cairo_rectangle(cr, placed[i].x, placed[i].y, s.width, s.height);
        cairo_fill(cr);
        json points = json::object();
        for (const auto& [key, value] : s.points.items()) {
            // Points are given in pixels from the top-left and may use W and H. For a 64x32 sprite
            // with a centred pivot at 100 pixels per unit, [60, 10] becomes (60 - 32) / 100 = 0.28
            // and (16 - 10) / 100 = 0.06.
            const auto [px, py] = Point(value, s.numbers, "sprite " + s.name + " point " + key);
            // Units from the pivot, y up: where a muzzle or a grip sits when the sprite is drawn.
            points[key] = {(px - s.pivotX * s.width) / atlas.pixelsPerUnit,
                           ((1.0 - s.pivotY) * s.height - py) / atlas.pixelsPerUnit};
        }
        // Rect counts from the page's top-left corner with y down, while Pivot is a fraction
        // measured from the sprite's bottom.
        json record = {{"Name", s.name},
                       {"Page", placed[i].page},
                       {"Rect", {placed[i].x, placed[i].y, s.width, s.height}},
                       {"Pivot", {s.pivotX, s.pivotY}},
                       {"Points", points}};
        if (!s.border.is_null()) record["Border"] = s.border;
        description["Sprites"].push_back(std::move(record));
    }
    fs::create_directories(outDir);
    for (int p = 0; p < pageCount; ++p) {
        const std::string file = atlas.name + "_" + std::to_string(p) + ".png";
        cairo_surface_flush(pages[static_cast<std::size_t>(p)].get());
        if (cairo_surface_write_to_png(pages[static_cast<std::size_t>(p)].get(), (outDir / file).c_str()) !=
            CAIRO_STATUS_SUCCESS) {
            throw ContentError("cannot write " + (outDir / file).string());
        }
        description["Pages"].push_back(file);
    }
    // Comes after the pages, because their file names are added to the description as they are
    // written.
    WriteJson(outDir / (atlas.name + ".json"), description);
    return description;
}

// Text after the first full stop of a static-data name ("avatars/name.Vanguard.Urban" gives
// "Vanguard.Urban").
void Require(const std::set<std::string, std::less<>>& sprites, const std::string& name,
             const std::string& user) {
    // Names from all atlases count alike; which atlas holds the sprite is not checked.
    if (!sprites.contains(name)) {
        throw ContentError(user + " needs the sprite " + name + ", which no atlas source draws");
    }
}

// Makes one rig for each avatar from the single template in Rig.json. Atlas and Bones are the same
// for all of them; only the sprite names change with type and skin.
void WriteRigs(const fs::path& contentRoot, const json& staticData,
               const std::set<std::string, std::less<>>& sprites, const fs::path& outRoot) {
    const json rig = ReadJson(contentRoot / "Art" / "Rig.json");
    json rigs = json::array();
    for (const json& avatar : staticData.at("avatars")) {
        const std::string look = AfterDot(avatar.at("name").get<std::string>());
        // Splits at the first dot, so "Vanguard.Urban" gives type Vanguard and skin Urban, and any
        // further dots stay in the skin.
        const std::size_t dot = look.find('.');
        if (dot == std::string::npos) {
            throw ContentError("avatar " + avatar.at("name").get<std::string>() + " has no type.skin name");
        }
        Scope scope;
        scope.Set("Type", look.substr(0, dot));
        scope.Set("Skin", look.substr(dot + 1));
        json parts = json::array();
        for (const json& part : rig.at("BodyParts")) {
            Scope partScope = scope;
            partScope.Set("BodyPart", part.at("BodyPart"));
            // The part's other fields are carried over as they are. WritePilotIcons later reads
            // Bone, Offset and Order from this record.
            json placed = part;
            placed["Sprite"] = Substitute(rig.at("Sprite"), partScope);
            Require(sprites, placed["Sprite"].get<std::string>(), "pilot " + look);
            parts.push_back(placed);
        }
        rigs.push_back({{"AvatarID", avatar.at("id")},
                        {"Type", look.substr(0, dot)},
                        {"Skin", look.substr(dot + 1)},
                        {"Atlas", rig.at("Atlas")},
                        {"Bones", rig.at("Bones")},
                        {"BodyParts", parts}});
    }
    WriteJson(outRoot / "Art" / "Rigs.json", {{"Rigs", rigs}});
}

// Weapons and their projectiles by static-data id: a weapon type draws as Weapon_<Type> and shoots
// Projectile_<Type>; a special weapon (type 0) shoots Projectile_<Special>.
void WriteWeaponIndex(const json& staticData, const std::set<std::string, std::less<>>& sprites,
                      const std::map<std::string, json, std::less<>>& points, const fs::path& outRoot) {
    // Filled by the first loop and read by the second, so weapon types must be handled before
    // weapons.
    std::map<int, std::string> typeNames;
    json weaponTypes = json::array();
    for (const json& type : staticData.at("weapontypes")) {
        const std::string name = AfterDot(type.at("name").get<std::string>());
        typeNames[type.at("id").get<int>()] = name;
        const std::string sprite = "Weapon_" + name;
        Require(sprites, sprite, "weapon type " + name);
        for (const char* point : {"BarrelTip", "Breach"}) {
            // The lookup finds its entry because Require has just passed: BuildArt records points
            // under each name it puts in the set. The points themselves may be missing, which is
            // what is tested.
            if (!points.at(sprite).contains(point)) {
                throw ContentError("sprite " + sprite + " has no point " + point);
            }
        }
        weaponTypes.push_back({{"WeaponTypeID", type.at("id")}, {"Sprite", sprite}});
    }
    json projectiles = json::array();
    for (const json& weapon : staticData.at("weapons")) {
        const int type = weapon.at("weapon_type_id").get<int>();
        // A nonzero type must be among the weapon types above, or at() throws. Weapons of one type
        // therefore share a projectile sprite, while those of type 0 are looked up by their own
        // name.
        const std::string sprite =
            "Projectile_" + (type != 0 ? typeNames.at(type) : AfterDot(weapon.at("name").get<std::string>()));
        Require(sprites, sprite, "weapon " + std::to_string(weapon.at("id").get<int>()));
        projectiles.push_back({{"WeaponID", weapon.at("id")}, {"Sprite", sprite}});
    }
    WriteJson(outRoot / "Data" / "WeaponSprites.json",
              {{"WeaponTypes", weaponTypes}, {"Projectiles", projectiles}});
}

void WritePng(const Surface& image, const fs::path& file) {
    if (cairo_surface_write_to_png(image.get(), file.c_str()) != CAIRO_STATUS_SUCCESS) {
        throw ContentError("cannot write " + file.string());
    }
}

// `sprite` as a white silhouette on clear ground, written as a PNG of its own.
void WriteSilhouette(const SpriteDef& sprite, const Palette& palette, const fs::path& file) {
    const Surface image = Render(sprite, palette);
    unsigned char* data = cairo_image_surface_get_data(image.get());
    const int stride = cairo_image_surface_get_stride(image.get());
    for (int y = 0; y < cairo_image_surface_get_height(image.get()); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(image.get()); ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            const std::uint32_t alpha = pixel >> 24;  // premultiplied: white is alpha in every channel
            // Keeps the soft edges: a pixel with alpha 128 becomes 0x80808080, which is
            // half-transparent white. Writing 255 into the colour channels would break the
            // premultiplied form, where no channel may exceed alpha.
            pixel = (alpha << 24) | (alpha << 16) | (alpha << 8) | alpha;
            std::memcpy(data + y * stride + x * 4, &pixel, 4);
        }
    }
    // The pixels were changed without cairo's knowledge, so it must be told before it uses the
    // surface again.
    cairo_surface_mark_dirty(image.get());
    WritePng(image, file);
}

// Returns a reference into the map, valid as long as the map keeps the entry. WritePilotIcons
// stores its address.
const SpriteDef& Drawing(const std::map<std::string, SpriteDef, std::less<>>& sprites,
                         const std::string& name) {
    const auto found = sprites.find(name);
    if (found == sprites.end()) throw ContentError("no sprite " + name + " to outline");
    return found->second;
}

// The HUD's outlines, images of their own: each weapon type's sprite ("Outline_<type>") and each perk's
// icon ("PerkOutline_<perk>" from "PerkIcon_<perk>", the perk button's picture) as white silhouettes.
void WriteOutlines(const json& staticData, const std::map<std::string, SpriteDef, std::less<>>& sprites,
                   const Palette& palette, const fs::path& outRoot) {
    const fs::path folder = outRoot / "Art" / "Outlines";
    // Cairo creates no folders when it writes a PNG, so this one has to exist first.
    fs::create_directories(folder);
    for (const json& type : staticData.at("weapontypes")) {
        const std::string name = AfterDot(type.at("name").get<std::string>());
        WriteSilhouette(Drawing(sprites, "Weapon_" + name), palette, folder / ("Outline_" + name + ".png"));
    }
    for (const json& perk : staticData.at("perks")) {
        const std::string name = AfterDot(perk.at("name").get<std::string>());
        WriteSilhouette(Drawing(sprites, "PerkIcon_" + name), palette,
                        folder / ("PerkOutline_" + name + ".png"));
    }
}

// Images of their own: every sprite whose name starts with `prefix`, as drawn, which visual data records
// load by that name (the store's artwork, the jet trail icons).
void WriteImages(const std::map<std::string, SpriteDef, std::less<>>& sprites, const Palette& palette,
                 std::string_view prefix, const fs::path& folder) {
    // The folder is made even when no name matches. Sprites written here are also on an atlas
    // page, since the map is filled from the atlases.
    fs::create_directories(folder);
    for (const auto& [name, sprite] : sprites)
        if (name.starts_with(prefix)) WritePng(Render(sprite, palette), folder / (name + ".png"));
}

// Each pilot look's icon: its rig parts drawn where their bones hold them in the rest pose, in the parts'
// draw order, the whole fitted and centred into a clear square.
void WritePilotIcons(const fs::path& outRoot, const std::map<std::string, SpriteDef, std::less<>>& sprites,
                     const std::map<std::string, double, std::less<>>& pixelsPerUnit,
                     const Palette& palette) {
    // Works in two passes for each rig: the first finds where the parts lie and the box around
    // them, the second draws them scaled into the icon, because the scale is not known until all
    // parts are measured.
    const fs::path folder = outRoot / "Art" / "PilotIcons";
    fs::create_directories(folder);
    const json rigs = ReadJson(outRoot / "Art" / "Rigs.json");
    for (const json& rig : rigs.at("Rigs")) {
        const std::string look = rig.at("Type").get<std::string>() + "." + rig.at("Skin").get<std::string>();
        const auto ppu = pixelsPerUnit.find(rig.at("Atlas").get<std::string>());
        if (ppu == pixelsPerUnit.end())
            throw ContentError("pilot " + look + ": no atlas " + rig.at("Atlas").dump());
        // Bone positions in units from the hips, y up, each relative to its parent.
        std::map<std::string, std::pair<double, double>, std::less<>> bones;
        // Offsets add up along the chain of parents: a bone at [0.2, 0.1] under a parent at (0,
        // 0.4) ends at (0.2, 0.5). A parent must be listed before its children, or at() throws. An
        // empty Parent marks a root.
        for (const json& bone : rig.at("Bones")) {
            const std::string parent = bone.at("Parent").get<std::string>();
            const auto base = parent.empty() ? std::pair<double, double>{0, 0} : bones.at(parent);
            bones[bone.at("Name").get<std::string>()] = {base.first + bone.at("Position")[0].get<double>(),
                                                         base.second + bone.at("Position")[1].get<double>()};
        }
        struct Part {
            const SpriteDef* sprite;
            double left, top;  // pixels, y down
            int order;
        };
        std::vector<Part> parts;
        // The box starts inside out, so the first part sets all four edges.
        double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
        for (const json& part : rig.at("BodyParts")) {
            const SpriteDef& sprite = Drawing(sprites, part.at("Sprite").get<std::string>());
            const auto [bx, by] = bones.at(part.at("Bone").get<std::string>());
            // Goes from units with y up to pixels with y down. At 100 pixels per unit a bone at
            // (0.2, 0.5) with no offset gives x 20 and y -50; a 40x20 sprite with a centred pivot
            // then has left 0 and top -60.
            const double x = (bx + part.at("Offset")[0].get<double>()) * ppu->second;
            const double y = -(by + part.at("Offset")[1].get<double>()) * ppu->second;
            const double left = x - sprite.pivotX * sprite.width;
            // The pivot is measured from the bottom, so the distance up to the top edge is the
            // remaining share of the height.
            const double top = y - (1.0 - sprite.pivotY) * sprite.height;
            parts.push_back({&sprite, left, top, part.at("Order").get<int>()});
            minX = std::min(minX, left);
            minY = std::min(minY, top);
            maxX = std::max(maxX, left + sprite.width);
            maxY = std::max(maxY, top + sprite.height);
        }
        if (parts.empty()) throw ContentError("pilot " + look + " has no parts to draw an icon of");
        // Higher orders are drawn later and so in front. The sort is stable, so parts with equal
        // Order keep the rig's listing order.
        std::stable_sort(parts.begin(), parts.end(),
                         [](const Part& a, const Part& b) { return a.order < b.order; });
        constexpr double Margin = 6;
        // The smaller ratio makes the figure fit both ways without distortion, enlarging it if
        // need be. Were the icon 128 pixels, 116 would remain inside the margins, and a 58x116
        // figure would get min(2, 1) = 1.
        const double scale = std::min((PilotIconSize - 2 * Margin) / (maxX - minX),
                                      (PilotIconSize - 2 * Margin) / (maxY - minY));
        const Surface icon = NewSurface(PilotIconSize, PilotIconSize);
        const Context cr(cairo_create(icon.get()));
        // The shift comes before the scale so that it counts in icon pixels. It centres the figure
        // along both axes, with at least the margin left on each side.
        cairo_translate(cr.get(), (PilotIconSize - (maxX - minX) * scale) / 2,
                        (PilotIconSize - (maxY - minY) * scale) / 2);
        cairo_scale(cr.get(), scale, scale);
        for (const Part& part : parts) {
            const Surface image = Render(*part.sprite, palette);
            // Subtracting the box's corner moves the leftmost and topmost edges to 0, since part
            // positions are relative to the hips and often negative.
            cairo_set_source_surface(cr.get(), image.get(), part.left - minX, part.top - minY);
            cairo_paint(cr.get());
        }
        cairo_surface_flush(icon.get());
        WritePng(icon, folder / (std::string(PilotIconPrefix) + look + ".png"));
    }
}

}  // namespace

// Atlases come first because all later steps depend on the names, points, definitions and scales
// gathered from them.
void BuildArt(const fs::path& contentRoot, const fs::path& outRoot) {
    const Palette palette = LoadPalette(contentRoot);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(contentRoot / "Art" / "Atlases")) {
        if (entry.path().extension() == ".json") {
            sources.push_back(entry.path());
        }
    }
    std::sort(sources.begin(), sources.end());  // directory order is not stable between machines
    std::set<std::string, std::less<>> spriteNames;
    std::map<std::string, json, std::less<>> spritePoints;
    std::map<std::string, SpriteDef, std::less<>> spriteDefs;  // the first atlas's drawing of each name
    std::map<std::string, double, std::less<>> pixelsPerUnit;  // by atlas
    json atlasMap = json::array();
    std::set<std::string> atlasNames;
    std::vector<std::pair<json, std::string>> atlasSources;
    for (const fs::path& source : sources)
        atlasSources.emplace_back(ReadJson(source), source.filename().string());
    // The arenas' surface atlases, made from their collision shapes.
    for (json& source : ArenaSurfaceSources(contentRoot)) {
        // The label is built before the source is moved on the next line, which leaves it without
        // usable content. Arena sources follow the files, so a sprite drawn in a file takes
        // precedence over one of the same name here.
        std::string where = "the arena surfaces " + source.at("Atlas").get<std::string>();
        atlasSources.emplace_back(std::move(source), std::move(where));
    }
    std::vector<Atlas> atlases;
    // All sources are loaded before any copy is resolved, so a copy may refer to a sprite in a
    // later source.
    for (const auto& [source, where] : atlasSources) atlases.push_back(LoadAtlas(source, where));
    // A copy takes the drawing of the first source that draws its sprite itself.
    std::map<std::string, const SpriteDef*, std::less<>> drawn;
    // Holds pointers into the atlases' sprite vectors. They stay valid because from here on
    // neither the atlases nor their sprite lists grow; the loop below only overwrites copies in
    // place.
    for (const Atlas& atlas : atlases)
        for (const SpriteDef& sprite : atlas.sprites)
            if (sprite.from.empty()) drawn.try_emplace(sprite.name, &sprite);
    for (Atlas& atlas : atlases) {
        for (SpriteDef& sprite : atlas.sprites) {
            if (sprite.from.empty()) continue;
            // Only sprites with a drawing of their own are in the map, so a copy cannot name
            // another copy.
            const auto original = drawn.find(sprite.from);
            if (original == drawn.end())
                throw ContentError("atlas " + atlas.name + ": sprite " + sprite.name + " copies " +
                                   sprite.from + ", which no atlas source draws");
            // The name is set aside because the assignment replaces the whole definition. Size,
            // pivot, points, border and variables all come from the original, as does its empty
            // from, so the result is an ordinary sprite.
            std::string name = std::move(sprite.name);
            sprite = *original->second;
            sprite.name = std::move(name);
        }
    }
    // Atlases and their sources share the same index, which supplies the label for errors.
    for (std::size_t i = 0; i < atlases.size(); ++i) {
        const Atlas& atlas = atlases[i];
        const std::string& where = atlasSources[i].second;
        // The name decides the output folder and file names, so a second atlas of that name would
        // overwrite the first.
        if (!atlasNames.insert(atlas.name).second) {
            throw ContentError(where + ": a second atlas named " + atlas.name);
        }
        // Names are unique within an atlas; two atlases may hold a sprite of the same name.
        std::set<std::string, std::less<>> inAtlas;
        for (const SpriteDef& sprite : atlas.sprites) {
            if (!inAtlas.insert(sprite.name).second) {
                throw ContentError("atlas " + atlas.name + ": a second sprite named " + sprite.name);
            }
            spriteNames.insert(sprite.name);
            // Keeps the definition already there when a later atlas has the same name, so
            // outlines, images and icons use the first one.
            spriteDefs.try_emplace(sprite.name, sprite);
        }
        pixelsPerUnit[atlas.name] = atlas.pixelsPerUnit;
        const json description = WriteAtlas(atlas, palette, outRoot / "Art" / atlas.name);
        for (const json& sprite : description.at("Sprites")) {
            spritePoints[sprite.at("Name").get<std::string>()] = sprite.at("Points");
        }
        // The serialized field names of the client's atlas map.
        if (!atlas.loose)
            atlasMap.push_back({{"_spriteAtlasTag", atlas.name}, {"_assetBudleName", atlas.bundle}});
    }
    WriteJson(outRoot / "Data" / "SpriteAtlasMap.json", {{"_atlases", atlasMap}});
    const json staticData = ReadJson(contentRoot / "StaticData" / "StaticData.json");
    WriteRigs(contentRoot, staticData, spriteNames, outRoot);
    WriteWeaponIndex(staticData, spriteNames, spritePoints, outRoot);
    WriteOutlines(staticData, spriteDefs, palette, outRoot);
    WriteImages(spriteDefs, palette, StoreArtPrefix, outRoot / "Art" / "StoreItems");
    WriteImages(spriteDefs, palette, JetTrailIconPrefix, outRoot / "Art" / "TrailIcons");
    // Runs after WriteRigs because it reads the Rigs.json written there, and takes each atlas's
    // scale from the map filled above.
    WritePilotIcons(outRoot, spriteDefs, pixelsPerUnit, palette);
}

}  // namespace skyrend::content
