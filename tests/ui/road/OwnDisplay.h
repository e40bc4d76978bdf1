#pragma once
// A virtual X display of the test process's own. On a display shared with other window suites, a window
// opening under the pointer takes the pointer and the keyboard focus from the road's window and gives them
// back when it closes: the menus take the pointer's return for a mouse in use and put the gamepad's cursor
// away, and while no window of the process has the keyboard focus SDL drops a game controller's presses.
// On its own display the road's window is the only one.

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace skyrend::test {

class OwnDisplay {
public:
    // Starts `server` (an Xvfb-compatible X server, looked up on PATH) on a display number it picks itself
    // and points DISPLAY at it. Without DISPLAY (no windows wanted) nothing starts; when the server cannot
    // start, DISPLAY stays as it was and Failure says why.
    explicit OwnDisplay(const std::string& server = "Xvfb") {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            _failure = "no DISPLAY";
            return;
        }
        _previous = display;
        const std::optional<std::string> path = OnPath(server);
        if (!path) {
            _failure = server + " is not on PATH";
            return;
        }
        int ready[2];
        if (pipe2(ready, O_CLOEXEC) != 0) {
            _failure = "no pipe";
            return;
        }
        // Everything the child needs is made before the fork: between fork and exec it only makes calls
        // that are safe in a child of a threaded process.
        std::vector<std::string> args{*path,      "-displayfd", std::to_string(ready[1]),
                                      "-screen",  "0",          "1280x720x24",
                                      "-noreset", "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const pid_t parent = getpid();
        _server = fork();
        if (_server == 0) {
            // The server goes with the test process, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            fcntl(ready[1], F_SETFD, 0);
            // Quiet: it reports each display number it finds taken on its way to a free one.
            const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(ready[1]);
        if (_server < 0) {
            close(ready[0]);
            _failure = "no fork";
            return;
        }
        // The server writes its display number once it takes connections.
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 30000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            _failure = server + " did not report a display";
            Stop();
            return;
        }
        _name = ":" + number;
        setenv("DISPLAY", _name.c_str(), 1);
    }

    ~OwnDisplay() {
        if (!_name.empty() && _previous) setenv("DISPLAY", _previous->c_str(), 1);
        Stop();
    }

    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // ":N" while the display runs, else empty.
    const std::string& Name() const { return _name; }
    const std::string& Failure() const { return _failure; }

private:
    static std::optional<std::string> OnPath(const std::string& program) {
        const char* path = std::getenv("PATH");
        std::istringstream folders(path != nullptr ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        return std::nullopt;
    }

    void Stop() {
        if (_server <= 0) return;
        kill(_server, SIGTERM);
        int status = 0;
        waitpid(_server, &status, 0);
        _server = -1;
    }

    pid_t _server = -1;
    std::optional<std::string> _previous;
    std::string _name;
    std::string _failure;
};

}  // namespace skyrend::test
