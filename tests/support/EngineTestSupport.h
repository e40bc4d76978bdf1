/*
 * Lets engine tests observe what the engine does and keep their side effects to one scope.
 * LogCapture installs itself as the console's handler and collects entries under a mutex, while
 * Probe writes its lifecycle hooks into a trace owned by the test, so the order across several
 * probes can be compared. ScopedEnv and TempDir undo their changes on destruction, which makes
 * declaration order matter when one uses the other.
 */
#pragma once
// Shared helpers for the engine tests: a console capture, a callback trace and a probe
// component, environment and temp-folder scopes.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine::test {

// Collects console entries while alive.
class LogCapture final : public ILogHandler {
public:
    struct Entry {
        LogType type;
        std::string message;
    };

    LogCapture() { Console::SetLogHandler(this); }
    // Clears the handler rather than putting back an earlier one, so keep one capture alive at a
    // time.
    ~LogCapture() override { Console::SetLogHandler(nullptr); }

    void LogFormat(LogType type, const Object*, std::string_view message) override {
        const std::lock_guard lock(_mutex);
        _entries.push_back({type, std::string(message)});
    }
    void LogException(const std::exception& exception, const Object*) override {
        // Takes no lock here, because LogFormat locks the same non-recursive mutex.
        LogFormat(LogType::Exception, nullptr, exception.what());
    }

    // Returns a copy, so Count and Contains walk their entries without holding the lock while
    // logging goes on.
    std::vector<Entry> Entries() const {
        const std::lock_guard lock(_mutex);
        return _entries;
    }
    std::size_t Count(LogType type) const {
        std::size_t n = 0;
        for (const auto& e : Entries()) {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }
    bool Contains(LogType type, std::string_view fragment) const {
        for (const auto& e : Entries()) {
            if (e.type == type && e.message.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

// Ordered record of callbacks, shared by the probes of one test.
using Trace = std::vector<std::string>;

// Records every hook as "<label>:<Hook>" into a trace, then runs the action set for that hook.
class Probe : public MonoBehaviour {
public:
    // The trace is held by reference and must outlive the probe.
    Probe(Trace& trace, std::string label) : _trace(trace), _label(std::move(label)) {}

    // Keyed by the bare hook name without the label, such as "Update"; a pause callback looks up
    // "Pause" or "Resume".
    std::map<std::string, std::function<void(Probe&)>> actions;

    int Count(const std::string& hook) const {
        int n = 0;
        for (const auto& entry : _trace) {
            // Matches the whole entry, so label "a" and hook "Update" count "a:Update" but not
            // "ab:Update". Probes that share a label are counted together.
            n += entry == _label + ":" + hook ? 1 : 0;
        }
        return n;
    }

protected:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void OnDrawGizmos() override { Record("OnDrawGizmos"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationQuit() override { Record("OnApplicationQuit"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }

    void Record(const std::string& hook) {
        // Recorded before the action runs, so the action finds its own hook in the trace and
        // anything it triggers lands after it.
        _trace.push_back(_label + ":" + hook);
        if (const auto it = actions.find(hook); it != actions.end() && it->second) {
            const auto action = it->second;  // the action may replace itself
            action(*this);
        }
    }

private:
    Trace& _trace;
    std::string _label;
};

// Sets (or unsets, with nullopt) an environment variable for the scope.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value) : _name(std::move(name)) {
        if (const char* old = std::getenv(_name.c_str())) {
            // Copied into a string before Apply, since changing the environment can invalidate the
            // pointer from getenv. A variable that was unset leaves this empty and is unset again
            // at the end.
            _old = old;
        }
        Apply(value);
    }
    ~ScopedEnv() { Apply(_old); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(_name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }
    std::string _name;
    std::optional<std::string> _old;
};

// A fresh folder under the system temp folder, removed with its contents at the end.
class TempDir {
public:
    TempDir() {
        std::random_device random;
        // Two random numbers keep test processes running at the same time out of each other's
        // folders.
        _path = std::filesystem::temp_directory_path() /
                ("skyrend-engine-test-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code error;
        // The error_code overload reports failure without a filesystem exception, which must not
        // leave a destructor.
        std::filesystem::remove_all(_path, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    // Creates missing parent folders and replaces an existing file. The temporary stream closes at
    // the end of its statement, so a Read right after sees the text. Keep the path relative:
    // joining an absolute one would drop the temp folder.
    void Write(const std::filesystem::path& relative, const std::string& text) const {
        const auto file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A file that can't be opened reads as an empty string, the same as an empty file.
    std::string Read(const std::filesystem::path& relative) const {
        std::ifstream in(_path / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
