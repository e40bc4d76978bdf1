#pragma once
// The key-value preference store. Values live in memory and are written by Save() to
// "prefs.json" in Application::PersistentDataPath() (atomically: temp file, then rename). The
// file is read on first use. A file whose contents are no preferences is logged and treated as
// empty after its bytes are kept beside it ("prefs.json.unreadable-<UTC time>"); the next Save
// replaces it. A file that is there but cannot be read (not a regular file, an I/O or permission
// error, larger than MaxFileBytes), or whose bytes could not be kept, is logged and left as it is:
// the store runs empty and saves nothing over it until the engine shuts down. Getters answer the default when
// the key is missing or holds another type; they look the key up without copying it. Unsaved changes are
// saved when the engine shuts down. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
class World;
}

class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    // Non-finite values are refused with a logged error (JSON cannot hold them).
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // False (with a logged error) when the file could not be written; the values stay in memory.
    static bool Save();
    // Changes whenever a stored value does (a set to another value, a delete, the store forgotten at
    // shutdown): what a caller read from the store is still current while this answers the same.
    static std::uint64_t Revision();

    static constexpr const char* FileName = "prefs.json";
    // Larger files are left unread.
    static constexpr std::size_t MaxFileBytes = 4u * 1024u * 1024u;

private:
    friend class detail::World;
    // Saves unsaved changes and forgets the loaded values (the next use reads the file again).
    static void Shutdown();
};

}  // namespace engine
