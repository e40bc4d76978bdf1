// arenatool: compiles arena sources into scene-info files and prints scene-info files back.
//   arenatool compile <source.json> <output.dat>
//   arenatool dump <file.dat>
// Exit status: 0 done, 1 the input was rejected or a file could not be read or written, 2 bad usage.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ArenaSource.h"
#include "SceneInfoDump.h"
#include "foundation/logging/NullCoreLogger.h"
#include "game/arena/Arena.h"
#include "game/arena/SceneInfo.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t MaxInputBytes = 64u << 20;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) throw std::runtime_error("cannot read " + path.string() + ": " + error.message());
    if (size > MaxInputBytes) throw std::runtime_error(path.string() + " is larger than 64 MiB");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("cannot read " + path.string());
    return bytes;
}

// Written beside the target and renamed over it, so a failed run never leaves a half-written file.
void WriteFileAtomically(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    fs::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, path);
}

int Compile(const fs::path& sourcePath, const fs::path& outputPath) {
    const std::vector<std::uint8_t> text = ReadFile(sourcePath);
    const skyrend::game::SceneInfo info = skyrend::arenatool::CompileArenaSourceText(
        std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    const std::vector<std::uint8_t> bytes = info.ToBytes();

    // The game must accept what the tool writes: read it back and prepare an arena from it.
    zarvo::NullCoreLogger logger;
    skyrend::game::Arena arena(logger);
    arena.LoadSceneInfo(bytes);
    arena.PrepareArena();

    WriteFileAtomically(outputPath, bytes);
    std::cout << outputPath.filename().string() << ": " << info.Anchors.size() << " anchors, "
              << info.Navigation.Waypoints.size() << " waypoints (" << arena.GetNavGraph().Graph->size()
              << " nodes), " << info.StaticCollision.size() << " shapes, " << bytes.size() << " bytes\n";
    return 0;
}

int Dump(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = ReadFile(path);
    std::cout << skyrend::arenatool::DumpSceneInfo(skyrend::game::SceneInfo::FromBytes(bytes));
    return 0;
}

int Usage() {
    std::cerr << "usage: arenatool compile <source.json> <output.dat>\n"
                 "       arenatool dump <file.dat>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "compile") return Compile(args[1], args[2]);
        if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
        return Usage();
    } catch (const std::exception& error) {
        std::cerr << "arenatool: " << error.what() << "\n";
        return 1;
    }
}
