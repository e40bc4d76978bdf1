#pragma once
// Reading and writing the generator's JSON files, with errors that name the file.

#include <filesystem>
#include <nlohmann/json.hpp>

namespace skyrend::content {

nlohmann::json ReadJson(const std::filesystem::path& path);
// Two-space indentation and a final newline; keys keep nlohmann's sorted order, so the same value
// always gives the same bytes.
void WriteJson(const std::filesystem::path& path, const nlohmann::json& value);

}  // namespace skyrend::content
