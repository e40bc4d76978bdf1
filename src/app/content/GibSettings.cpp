/*
 * Turns the gib settings JSON into one rigid body description per body part, all or nothing. Load
 * fetches the document, FromJson checks the list and its order, and ReadBody checks and converts
 * each entry. A refusal travels back through the shared error string: ReadBody writes the reason,
 * FromJson puts the part's name in front, and Load logs the result.
 */
#include "app/content/GibSettings.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/Resources.h"

namespace skyrend::app {
namespace {

using nlohmann::json;

// The type test comes first because get<float> throws on a non-number. A missing field arrives as
// null and fails here too, as does a number so small that it becomes 0 as a float.
bool Positive(const json& value) {
    return value.is_number() && value.get<float>() > 0.0f;
}

// The argument must be a JSON object, since value() throws on anything else.
std::string Text(const json& object, const char* key) {
    // The null default makes value() return the field whatever its type. With a string default, a
    // field holding 5 would throw; this way it reads as empty text.
    const json value = object.value(key, json());
    return value.is_string() ? value.get<std::string>() : "";
}

// The template's body, or none with `error` set.
std::optional<engine::RigidBodyDesc> ReadBody(const json& entry, std::string& error) {
    // Starts from the engine's own defaults, which the optional fields below keep when absent.
    engine::RigidBodyDesc body;
    const std::string shape = Text(entry, "_shape");
    if (shape == "Box") {
        const json extents = entry.value("_halfExtents", json());
        // The size is tested before the elements, so no index goes past the end.
        if (!extents.is_array() || extents.size() != 3 || !Positive(extents[0]) || !Positive(extents[1]) ||
            !Positive(extents[2])) {
            error = "a box needs three positive half extents";
            return std::nullopt;
        }
        body.shape = engine::ColliderShape::Box;
        body.halfExtents = {extents[0].get<float>(), extents[1].get<float>(), extents[2].get<float>()};
    } else if (shape == "Sphere") {
        if (!Positive(entry.value("_radius", json()))) {
            error = "a sphere needs a positive radius";
            return std::nullopt;
        }
        body.shape = engine::ColliderShape::Sphere;
        body.radius = entry.at("_radius").get<float>();
    } else {
        // A missing or non-text _shape also ends here, reported as unknown shape ''.
        error = "unknown shape '" + shape + "'";
        return std::nullopt;
    }
    if (!Positive(entry.value("_mass", json()))) {
        error = "the mass must be positive";
        return std::nullopt;
    }
    body.mass = entry.at("_mass").get<float>();
    for (auto [key, field] :
         {std::pair{"_friction", &body.friction}, std::pair{"_restitution", &body.restitution},
          std::pair{"_angularDamping", &body.angularDamping}}) {
        // Only absence keeps the default. An explicit null is present but not a number, so it is
        // refused.
        if (!entry.contains(key)) continue;
        if (!entry.at(key).is_number() || entry.at(key).get<float>() < 0.0f) {
            error = std::string(key) + " must be a number of at least 0";
            return std::nullopt;
        }
        *field = entry.at(key).get<float>();
    }
    return body;
}

}  // namespace

std::optional<GibSettings> GibSettings::FromJson(const json& document, std::string& error) {
    // A document that is not an object becomes null here, which the array test then refuses
    // instead of value() throwing.
    const json templates = document.is_object() ? document.value("_gibTemplates", json()) : json();
    if (!templates.is_array() || templates.size() != PartCount) {
        error = "_gibTemplates must list " + std::to_string(PartCount) + " templates";
        return std::nullopt;
    }
    GibSettings settings;
    for (std::size_t p = 0; p < settings.Bodies.size(); ++p) {
        const json& entry = templates[p];
        const std::string part = entry.is_object() ? Text(entry, "_part") : "";
        // Also stops entries that are not objects: their part reads as empty and matches no name,
        // so ReadBody always gets an object. With LeftArm in second place the error is "template 1
        // must be the Head's", counting from 0.
        if (part != PartNames[p]) {
            error = "template " + std::to_string(p) + " must be the " + PartNames[p] + "'s";
            return std::nullopt;
        }
        std::optional<engine::RigidBodyDesc> body = ReadBody(entry, error);
        if (!body) {
            // Gives, for example, "Head: the mass must be positive".
            error = part + ": " + error;
            return std::nullopt;
        }
        settings.Bodies[p] = *body;
    }
    return settings;
}

std::shared_ptr<const GibSettings> GibSettings::Load() {
    const std::optional<json> document = engine::Resources::LoadJson(Location);
    if (!document) {
        engine::Console::LogError("Gib settings not found at " + std::string(Location));
        return nullptr;
    }
    std::string error;
    std::optional<GibSettings> settings = FromJson(*document, error);
    if (!settings) {
        engine::Console::LogError("Gib settings refused: " + error);
        return nullptr;
    }
    return std::make_shared<const GibSettings>(*settings);
}

}  // namespace skyrend::app
