#pragma once
// How a second start of the game hands its link to the one already running: the running game listens on a
// local stream socket in a folder only its user may enter; a second start connects, writes the link and a
// line break, and ends. The listener is polled once a frame and never blocks; it takes only connections of
// its own user, at most one line of MaxLinkLength bytes each (a longer line is dropped whole), and hands
// the text on unread: the deep-link parser checks it as outside input.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyrend::platform {

class LinkSocket {
public:
    static constexpr std::size_t MaxLinkLength = 512;
    static constexpr std::size_t MaxClients = 4;

    // The socket's path in `folder` (made with owner-only rights when missing).
    static std::filesystem::path PathIn(const std::filesystem::path& folder);
    // The game's own data folder when SKYREND_DATA_DIR names one, else this user's run-time files'
    // ($XDG_RUNTIME_DIR), else a folder of this user's in the temporary folder.
    static std::filesystem::path DefaultFolder();

    // Hands `link` to a running game listening at `path`; false when none listens there.
    static bool Send(const std::filesystem::path& path, std::string_view link);

    LinkSocket() = default;
    ~LinkSocket();
    LinkSocket(const LinkSocket&) = delete;
    LinkSocket& operator=(const LinkSocket&) = delete;

    // Listens at `path`, replacing a stale socket file no game answers at; false (with `error`) when it
    // cannot, or another game already listens there.
    bool Listen(const std::filesystem::path& path, std::string& error);
    bool Listening() const { return _listener >= 0; }
    // Takes the waiting connections and their complete lines; each link goes to `received`.
    void Poll(const std::function<void(const std::string&)>& received);
    void Close();

private:
    struct Client {
        int Socket = -1;
        std::string Buffer;
        bool Overlong = false;
    };
    int _listener = -1;
    std::filesystem::path _path;
    std::vector<Client> _clients;
};

}  // namespace skyrend::platform
