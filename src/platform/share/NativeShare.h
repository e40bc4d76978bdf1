#pragma once
// Sharing an invitation (a squad invite, a friend or clan code: the app-link prefix, "squad/",
// "friendcode/" or "clancode/" and the code). A desktop has no share sheet: the text goes to the system
// clipboard and a short toast says so.

#include <functional>
#include <memory>
#include <string>

namespace vireo {
class IBlockingMessage;
}

namespace skyrend::platform {

class INativeShareService {
public:
    virtual ~INativeShareService() = default;
    virtual void Share(const std::string& title, const std::string& text) = 0;
};

class DesktopNativeShareService final : public INativeShareService {
public:
    static constexpr const char* CopiedTerm = "social.copytoclipboard";
    static constexpr float ToastSeconds = 1.5f;

    // `clipboard` puts a text on the system clipboard (the engine's platform by default).
    explicit DesktopNativeShareService(std::shared_ptr<vireo::IBlockingMessage> message,
                                       std::function<bool(const std::string&)> clipboard = {});

    // The text (not the title) goes to the clipboard; the toast follows.
    void Share(const std::string& title, const std::string& text) override;

private:
    std::shared_ptr<vireo::IBlockingMessage> _message;
    std::function<bool(const std::string&)> _clipboard;
};

}  // namespace skyrend::platform
