#pragma once
// The news feed: a pop-up (NewsFeedView) listing the backend's news entries (NewsEntryView rows) with their
// text, age, optional picture and link. News is outside input: a link opens only http or https addresses
// (file:, intent:, javascript: and custom schemes are refused), a picture downloads over https only, at
// most MaxPictureBytes, and is decoded by the image library as PNG alone; a refused or failed picture is
// skipped and logged, and its row shows without it. Opening the feed marks its newest entry as seen in the
// player's stored preferences. Main thread only (downloads run on the transport's worker and are picked up
// in the frame).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "ui/home/LobbyScreens.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class ClientAPIService;
class HttpTransport;
class IDataService;
class PlayerCache;
}  // namespace skyrend::data

namespace skyrend::ui {

// An address a link may open: http or https (any letter case) with a host.
bool IsOpenableLink(std::string_view url);
// An address a picture may come from: https with a host.
bool IsPictureAddress(std::string_view url);
// The body without inline web addresses (runs of non-blanks starting with "http" and one more character),
// trimmed.
std::string StripInlineAddresses(std::string_view body);
// An entry's age: the seconds since it was made rounded to ten (half to even), then cut to whole minutes.
std::int64_t NewsAgeSeconds(std::int64_t now, std::int64_t createdAt);

// One picture download: https only, at most MaxPictureBytes. Done once the reply (or the failure) is in.
class NewsPictureDownload {
public:
    static constexpr std::size_t MaxPictureBytes = std::size_t{4} << 20;
    static constexpr int TimeoutMS = 10000;

    struct Result {
        bool Ok = false;
        std::string Bytes;
        std::string Error;
    };

    // A refused address or a full queue is done at once with its error.
    NewsPictureDownload(data::HttpTransport* transport, const std::string& url);
    bool Done() const;
    // The result once done.
    Result Take();

private:
    struct State {
        std::mutex Mutex;
        std::optional<NewsPictureDownload::Result> Done;
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Decodes a downloaded picture into a texture: PNG only (the image library's decoder of that one format);
// none for any other bytes.
std::shared_ptr<engine::Texture2D> DecodeNewsPicture(const std::string& bytes);

class NewsEntryView : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* _createdText = nullptr;
    engine::ui::Text* _bodyText = nullptr;
    engine::ui::Image* _image = nullptr;
    engine::ui::CanvasGroup* _imageCanvasGroup = nullptr;
    engine::ui::Button* _linkButton = nullptr;

    // Set by the feed.
    std::shared_ptr<data::HttpTransport> Transport;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    // Opens an address in the system browser.
    std::function<void(const std::string&)> OpenAddress;

    void SetBody(const std::string& body);
    void SetImage(const std::string& url);
    void SetLink(const std::string& url);
    void SetCreatedAt(const std::string& time);
    bool PictureShown() const { return _pictureShown; }
    bool PictureLoading() const { return _download != nullptr; }
    const std::string& LinkUrl() const { return _linkUrl; }
    void PressLink();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Skip(const std::string& why);

    std::string _imageUrl;
    std::string _linkUrl;
    std::unique_ptr<NewsPictureDownload> _download;
    std::uint64_t _linkClick = 0;
    bool _pictureShown = false;
};

class NewsFeedView : public OtherMenu {
public:
    static constexpr const char* AgoTerm = "squadchat.ago";

    engine::ui::Button* _discordButton = nullptr;
    engine::ui::Button* _twitterButton = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    std::vector<NewsEntryView*> _entries;
    // The community pages (content settings); only http or https addresses are opened.
    std::string DiscordURL;
    std::string TwitterURL;

    // Injected; any may be missing.
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> Api;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    std::shared_ptr<data::HttpTransport> Transport;
    std::function<std::optional<std::int64_t>()> ServerNow;
    std::function<void(const std::string&)> OpenAddress;
    MenuSound _newsOpenAudioEvent;
    MenuSound _newsCloseAudioEvent;

    bool Visible() const { return _open; }
    void ToggleNewsFeed();
    void Display(bool show);

    void OnMenuOpened() override;
    void OnMenuClosed() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    // Opens an address that passes the link rule; others are refused and logged.
    void Open(const std::string& url);

    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
    bool _open = false;
};

}  // namespace skyrend::ui
