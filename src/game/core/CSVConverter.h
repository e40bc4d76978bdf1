#pragma once
// Reads an array written as comma-separated text ("1,2,3") by parsing "[" + text + "]" as JSON. Read only.

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::game {

class CSVConverter {
public:
    template <class T>
    static constexpr bool CanConvert() noexcept {
        return requires {
            typename T::value_type;
        }
        &&!std::is_same_v<T, std::string>;
    }
    static constexpr bool CanWrite = false;

    // Throws nlohmann::json::exception when the wrapped text is not a JSON array of T.
    template <class T>
    static std::vector<T> ReadJson(const nlohmann::json& token) {
        const std::string text = token.is_string() ? token.get<std::string>() : token.dump();
        return nlohmann::json::parse("[" + text + "]").get<std::vector<T>>();
    }
};

}  // namespace skyrend::game
