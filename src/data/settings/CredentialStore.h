#pragma once
// The protected store of the maker-account login tokens, keyed by "<environment target>/<profile id>".
// Tokens never reach the settings file or a log line.
//
// FileCredentialStore keeps them in one file readable and writable by the user alone (mode 0600). A file
// that another user owns, that group or others may read or write, or that is not a regular file is not
// trusted: it is not read (an error names the path, never its contents) and the next write replaces it
// with a new private file. Writes go to a private temporary file, flushed, then renamed over the store.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::data {

class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    virtual std::optional<std::string> Load(std::string_view key) = 0;
    // False when the store could not be written; the token is then kept nowhere.
    virtual bool Store(std::string_view key, std::string_view token) = 0;
    virtual bool Remove(std::string_view key) = 0;
    // The stored keys that begin with `prefix`.
    virtual std::vector<std::string> Keys(std::string_view prefix) = 0;
};

class FileCredentialStore final : public ICredentialStore {
public:
    FileCredentialStore(std::filesystem::path path, std::shared_ptr<zarvo::IZarvoLog> logger);

    std::optional<std::string> Load(std::string_view key) override;
    bool Store(std::string_view key, std::string_view token) override;
    bool Remove(std::string_view key) override;
    std::vector<std::string> Keys(std::string_view prefix) override;

    const std::filesystem::path& Path() const { return _path; }

private:
    // The stored tokens; empty when the file is missing, untrusted or unreadable.
    std::map<std::string, std::string, std::less<>> ReadAll();
    bool WriteAll(const std::map<std::string, std::string, std::less<>>& tokens);

    std::filesystem::path _path;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::data
