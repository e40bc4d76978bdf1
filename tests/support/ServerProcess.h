#pragma once
// The dedicated server executable in a process of its own, for tests that play against it over UDP on
// loopback.

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "game/server/DedicatedServerSettings.h"

namespace skyrend::test {

using game::DedicatedServerSettings;

// The server executable in its own process, with a settings file in a temporary folder; `prepare` may
// change that folder (the settings file "settings.json" among it) before the process starts.
class ServerProcess {
public:
    using Prepare = std::function<void(const std::filesystem::path& folder, nlohmann::json& settings)>;

    explicit ServerProcess(nlohmann::json settings, const char* environmentKey = nullptr,
                           const Prepare& prepare = {})
        : _dir(std::filesystem::temp_directory_path() /
               ("skyrend-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(_next++))) {
        std::filesystem::create_directories(_dir);
        settings["PortFile"] = (_dir / "port").string();
        if (prepare) prepare(_dir, settings);
        if (!std::filesystem::exists(_dir / "settings.json"))
            std::ofstream(_dir / "settings.json") << settings.dump(2);
        // Only the key variable and what the sanitizers and content lookup need reach the child.
        std::vector<std::string> environment;
        if (environmentKey != nullptr) {
            environment.push_back(std::string(DedicatedServerSettings::PrivateKeyVariable) + "=" +
                                  environmentKey);
        }
        for (const char* name : {"SKYREND_CONTENT_DIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "PATH"}) {
            if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program = SKYREND_SERVER_EXECUTABLE;
        std::string settingsPath = (_dir / "settings.json").string();
        char* argv[] = {program.data(), settingsPath.data(), nullptr};
        const std::string log = (_dir / "out.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (::posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) _pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ServerProcess() {
        if (_pid > 0 && !_exited) {
            ::kill(_pid, SIGKILL);
            ::waitpid(_pid, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    // The bound port once the server listens with its rooms; 0 when it does not within the time-out.
    int WaitForPort() {
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(_dir / "port");
            int port = 0;
            if (in >> port && port > 0) return port;
            if (HasExited()) return 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return 0;
    }
    bool HasExited() {
        if (_exited || _pid <= 0) return true;
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            _exited = true;
            _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return _exited;
    }
    // The exit code, or -2 when the process is still running after the time-out.
    int WaitForExit() {
        for (int i = 0; i < 1000 && !HasExited(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return _exited ? _exitCode : -2;
    }
    void Signal(int signal) { ::kill(_pid, signal); }
    const std::filesystem::path& Folder() const { return _dir; }
    std::string Output() const {
        std::ifstream in(_dir / "out.log");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    static inline int _next = 0;
    std::filesystem::path _dir;
    pid_t _pid = -1;
    bool _exited = false;
    int _exitCode = -1;
};

}  // namespace skyrend::test
