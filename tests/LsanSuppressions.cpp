// Leak reports of system libraries that are not ours, compiled into every test executable: SDL's
// subsystems start D-Bus when a session bus or an X display is around (as under xvfb-run), and libdbus
// keeps its connection buffers until exit. LeakSanitizer reads this hook when it starts.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
