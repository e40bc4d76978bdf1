/*
 * Reads and writes whole JSON files, turning parse errors and failed streams into ContentError
 * with the file's path.
 */
#include "Json.h"

#include <fstream>

#include "ContentError.h"

namespace skyrend::content {

nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ContentError("cannot read " + path.string());
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& error) {
        throw ContentError(path.string() + ": " + error.what());
    }
}

void WriteJson(const std::filesystem::path& path, const nlohmann::json& value) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << value.dump(2) << '\n';
    // A stream that failed to open stays failed through the write, so this test catches that case
    // too.
    if (!out) {
        throw ContentError("cannot write " + path.string());
    }
}

}  // namespace skyrend::content
