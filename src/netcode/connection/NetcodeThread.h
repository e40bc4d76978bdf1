#pragma once
// A joinable thread with a logical name and the highest scheduling priority the OS grants.
// The OS name is cut to the 15 characters Linux allows; Name() keeps the whole one. When raising the
// priority is not permitted the thread runs at normal priority, which is logged once per process.

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zarvo {
class IZarvoLog;
}

namespace vireo::connection {

class NetcodeThread {
public:
    NetcodeThread() = default;
    NetcodeThread(std::string name, std::function<void()> body,
                  std::shared_ptr<zarvo::IZarvoLog> log = nullptr);
    NetcodeThread(NetcodeThread&&) noexcept = default;
    NetcodeThread& operator=(NetcodeThread&& other) noexcept;
    NetcodeThread(const NetcodeThread&) = delete;
    NetcodeThread& operator=(const NetcodeThread&) = delete;
    ~NetcodeThread();

    // Waits for the thread to end; does nothing on the thread itself or when nothing runs.
    void Join();
    bool Joinable() const { return _thread.joinable(); }
    bool IsCurrentThread() const { return _thread.get_id() == std::this_thread::get_id(); }
    const std::string& Name() const { return _name; }

    // The OS form of a thread name: at most 15 characters.
    static std::string OsName(const std::string& name);

private:
    std::string _name;
    std::thread _thread;
};

}  // namespace vireo::connection
