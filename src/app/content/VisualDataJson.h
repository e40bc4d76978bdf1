#pragma once
// JSON forms of the engine values and shared records that designer records hold: vectors as
// [x, y, z], rotations as [x, y, z, w], colours as [r, g, b, a]; a record held by std::shared_ptr is
// its object inline, or null for none.

#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Color.h"
#include "engine/Math.h"

namespace skyrend::app::detail {

inline const nlohmann::json& FloatArray(const nlohmann::json& j, std::size_t size, const char* what) {
    if (!j.is_array() || j.size() != size) {
        throw std::invalid_argument(std::string("expected ") + what + " as an array of " +
                                    std::to_string(size) + " numbers");
    }
    for (const auto& v : j) {
        if (!v.is_number()) {
            throw std::invalid_argument(std::string("expected ") + what + " as an array of " +
                                        std::to_string(size) + " numbers");
        }
    }
    return j;
}

// A record shared by pointer: the object inline, or null.
template <class T>
struct SharedRecordSerializer {
    static void from_json(const nlohmann::json& j, std::shared_ptr<T>& record) {
        if (j.is_null()) {
            record.reset();
            return;
        }
        auto made = std::make_shared<T>();
        j.get_to(*made);
        record = std::move(made);
    }
    static void to_json(nlohmann::json& j, const std::shared_ptr<T>& record) {
        if (record == nullptr) {
            j = nullptr;
        } else {
            j = *record;
        }
    }
};

}  // namespace skyrend::app::detail

namespace nlohmann {

template <>
struct adl_serializer<engine::Vector3> {
    static void from_json(const json& j, engine::Vector3& v) {
        const json& a = skyrend::app::detail::FloatArray(j, 3, "a vector");
        v = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
    }
    static void to_json(json& j, const engine::Vector3& v) { j = json::array({v.x, v.y, v.z}); }
};

template <>
struct adl_serializer<engine::Quaternion> {
    static void from_json(const json& j, engine::Quaternion& q) {
        const json& a = skyrend::app::detail::FloatArray(j, 4, "a rotation");
        q = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    }
    static void to_json(json& j, const engine::Quaternion& q) { j = json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct adl_serializer<engine::Color> {
    static void from_json(const json& j, engine::Color& c) {
        const json& a = skyrend::app::detail::FloatArray(j, 4, "a colour");
        c = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>(), a[3].get<float>()};
    }
    static void to_json(json& j, const engine::Color& c) { j = json::array({c.r, c.g, c.b, c.a}); }
};

}  // namespace nlohmann
