/*
 * Fills the news pop-up's rows and guards what outside news may open or load. NewsFeedView hands
 * its services to the rows in OnMenuOpened, and Display(true) then fills them from the data
 * service; the order matters, because a row without a transport cannot fetch its picture. Each row
 * starts a NewsPictureDownload and polls it in Update, which decodes the bytes and fades the
 * picture in. Links are tested when set and again when pressed, and a row's link goes through the
 * feed's Open. The download's state is shared with the transport's callback under a mutex.
 */
#include "ui/home/NewsFeed.h"

#include <cctype>
#include <cmath>
#include <span>
#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/HttpTransport.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/home/HomeWidgets.h"

namespace skyrend::ui {

namespace {

using home::SetShown;
using home::SetText;
using home::Translate;

// The scheme of an absolute address in lower case, and whether a host follows "//"; none without one.
std::optional<std::string> SchemeWithHost(std::string_view url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        // The cast matters: isalpha and tolower are undefined for negative char values. Only
        // letters pass, so a scheme with a digit or a plus sign is refused.
        if (!std::isalpha(static_cast<unsigned char>(c))) return std::nullopt;
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//" || rest.size() < 3 || rest[2] == '/') return std::nullopt;
    // No blanks or control characters anywhere in an address handed to the browser or the transport.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
    return scheme;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
    const std::optional<std::string> scheme = SchemeWithHost(url);
    return scheme && (*scheme == "http" || *scheme == "https");
}

bool IsPictureAddress(std::string_view url) {
    const std::optional<std::string> scheme = SchemeWithHost(url);
    return scheme && *scheme == "https";
}

std::string StripInlineAddresses(std::string_view body) {
    std::string kept;
    std::size_t i = 0;
    while (i < body.size()) {
        // Blanks are copied one by one, so line breaks inside the body survive, and a removed word
        // leaves the blanks on both of its sides.
        if (IsBlank(body[i])) {
            kept += body[i++];
            continue;
        }
        std::size_t end = i;
        while (end < body.size() && !IsBlank(body[end])) ++end;
        const std::string_view word = body.substr(i, end - i);
        if (!(word.size() > 4 && word.substr(0, 4) == "http")) kept += word;
        i = end;
    }
    const std::size_t first = kept.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string::npos) return {};
    const std::size_t last = kept.find_last_not_of(" \t\n\r\f\v");
    return kept.substr(first, last - first + 1);
}

std::int64_t NewsAgeSeconds(std::int64_t now, std::int64_t createdAt) {
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const auto tens = static_cast<std::int64_t>(std::nearbyint(static_cast<double>(now - createdAt) / 10.0));
    // The integer division drops the part below a minute. An age of 125 gives 12.5, then 12 tens,
    // 120 seconds and 120; 55 gives 5.5, then 6 tens and a full 60; 54 ends at 0.
    return tens * 10 / 60 * 60;
}

// ---- pictures ------------------------------------------------------------------------------------------

NewsPictureDownload::NewsPictureDownload(data::HttpTransport* transport, const std::string& url) {
    // A failure in the constructor is stored as a finished result, so the owner meets it through
    // Done and Take just like a failed reply.
    const auto fail = [this](std::string error) { _state->Done = Result{false, {}, std::move(error)}; };
    if (!IsPictureAddress(url)) {
        fail("not an https address");
        return;
    }
    if (transport == nullptr) {
        fail("no transport");
        return;
    }
    data::HttpRequest request;
    request.Method = "GET";
    request.Url = url;
    request.TimeoutMS = TimeoutMS;
    // The callback holds the state itself and not this object, so the owner may drop the download
    // while the request is running; a late reply then lands in a state that nobody reads and that
    // is freed with the callback.
    const bool sent = transport->Send(std::move(request), [state = _state](data::HttpResult result) {
        Result done;
        if (result.Outcome != data::HttpOutcome::Received) {
            // The transport's own error text wins; the status code stands in when that text is
            // empty.
            done.Error = result.Error.empty() ? "status " + std::to_string(result.StatusCode) : result.Error;
        } else if (result.Body.size() > MaxPictureBytes) {
            done.Error = "larger than " + std::to_string(MaxPictureBytes) + " bytes";
        } else {
            done.Ok = true;
            done.Bytes = std::move(result.Body);
        }
        // The result is built before the lock is taken, so Done, which is polled each frame, waits
        // at most for a move.
        std::lock_guard lock(state->Mutex);
        state->Done = std::move(done);
    });
    if (!sent) fail("the download queue is full");
}

bool NewsPictureDownload::Done() const {
    std::lock_guard lock(_state->Mutex);
    return _state->Done.has_value();
}

NewsPictureDownload::Result NewsPictureDownload::Take() {
    std::lock_guard lock(_state->Mutex);
    // Hands the result out once: afterwards Done is false again. Called too early, it returns a
    // result that is not Ok and has no error text.
    Result result = _state->Done ? std::move(*_state->Done) : Result{};
    _state->Done.reset();
    return result;
}

std::shared_ptr<engine::Texture2D> DecodeNewsPicture(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (!texture->LoadImage(std::span<const std::uint8_t>(data, bytes.size()))) return nullptr;
    return texture;
}

// ---- an entry ------------------------------------------------------------------------------------------

void NewsEntryView::Awake() {
    ZarvoBehaviour::Awake();
    // The token is kept so that OnDestroy can remove this handler, which captures this and must
    // not outlive the row.
    if (engine::IsAlive(_linkButton)) _linkClick = _linkButton->onClick.Add([this] { PressLink(); });
}

void NewsEntryView::OnDestroy() {
    _download.reset();
    if (engine::IsAlive(_linkButton)) _linkButton->onClick.Remove(_linkClick);
    ZarvoBehaviour::OnDestroy();
}

void NewsEntryView::SetBody(const std::string& body) {
    SetText(_bodyText, StripInlineAddresses(body));
}

void NewsEntryView::SetCreatedAt(const std::string& time) {
    SetText(_createdText, time);
}

void NewsEntryView::SetLink(const std::string& url) {
    // A link that would not open is not offered.
    const bool shown = !url.empty() && IsOpenableLink(url);
    // An empty address is a normal entry without a link and is not logged; only a refused one is.
    if (!url.empty() && !shown && Log) Log->LogWarning("News link refused: not an http or https address");
    if (engine::IsAlive(_linkButton)) _linkButton->GetGameObject().SetActive(shown);
    _linkUrl = shown ? url : std::string();
}

void NewsEntryView::PressLink() {
    if (!_linkUrl.empty() && IsOpenableLink(_linkUrl) && OpenAddress) OpenAddress(_linkUrl);
}

void NewsEntryView::SetImage(const std::string& url) {
    // Rows are reused, so the earlier download is dropped first; otherwise its picture could
    // appear under the new entry.
    _download.reset();
    _pictureShown = false;
    if (url.empty()) {
        if (engine::IsAlive(_image)) _image->GetGameObject().SetActive(false);
        return;
    }
    if (engine::IsAlive(_image)) _image->GetGameObject().SetActive(true);
    // Stays transparent until the picture has arrived; after a failed download the image object is
    // still active but remains invisible.
    if (engine::IsAlive(_imageCanvasGroup)) _imageCanvasGroup->alpha = 0.0f;
    _imageUrl = url;
    // A refused address does not fail here: the download is done at once, and the next Update logs
    // it.
    _download = std::make_unique<NewsPictureDownload>(Transport.get(), url);
}

void NewsEntryView::Skip(const std::string& why) {
    if (Log) Log->LogWarning("Error loading News feed image: " + why);
}

void NewsEntryView::Update() {
    // Adds a tenth per frame, so the fade takes about ten frames and depends on the frame rate. It
    // starts in the frame after the sprite is set, as _pictureShown is set last.
    if (_pictureShown && engine::IsAlive(_imageCanvasGroup) && _imageCanvasGroup->alpha < 1.0f)
        _imageCanvasGroup->alpha = std::min(1.0f, _imageCanvasGroup->alpha + 0.1f);
    if (!_download || !_download->Done()) return;
    NewsPictureDownload::Result result = _download->Take();
    // Released before the result is judged, so each way out below leaves the row no longer loading
    // and a failure is logged once.
    _download.reset();
    if (!result.Ok) return Skip(result.Error);
    const std::shared_ptr<engine::Texture2D> texture = DecodeNewsPicture(result.Bytes);
    if (!texture) return Skip("not a PNG picture that decodes");
    // The image may have been destroyed or hidden during the download; the picture is then dropped
    // without a log entry.
    if (!engine::IsAlive(_image) || !_image->IsActiveAndEnabled()) return;
    _image->sprite = engine::Sprite::Create(
        texture,
        engine::Rect{0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
        {0.0f, 0.0f});
    _pictureShown = true;
}

// ---- the feed ------------------------------------------------------------------------------------------

void NewsFeedView::OnMenuOpened() {
    const auto bind = [this](engine::ui::Button* button, std::function<void()> handler) {
        // Button and token are stored together so that OnMenuClosed removes exactly these
        // handlers; without that, reopening the menu would make one click run them twice.
        if (engine::IsAlive(button)) _clicks.emplace_back(button, button->onClick.Add(std::move(handler)));
    };
    bind(_discordButton, [this] { Open(DiscordURL); });
    bind(_twitterButton, [this] { Open(TwitterURL); });
    bind(_closeButton, [this] { ToggleNewsFeed(); });
    for (NewsEntryView* entry : _entries) {
        if (!engine::IsAlive(entry)) continue;
        entry->Transport = Transport;
        entry->Log = Log;
        entry->OpenAddress = [this](const std::string& url) { Open(url); };
    }
}

void NewsFeedView::OnMenuClosed() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
}

void NewsFeedView::OnPointerClick(engine::ui::PointerEventData&) {
    ToggleNewsFeed();
}

void NewsFeedView::Open(const std::string& url) {
    if (!IsOpenableLink(url)) {
        if (Log) Log->LogWarning("News link refused: not an http or https address");
        return;
    }
    if (OpenAddress) OpenAddress(url);
}

void NewsFeedView::ToggleNewsFeed() {
    // Read before Display, which overwrites _open. Only the closing side also calls Close.
    const bool wasOpen = _open;
    if (wasOpen) {
        Display(false);
        Close();
    } else {
        Display(true);
    }
}

void NewsFeedView::Display(bool show) {
    _open = show;
    if (!show) {
        if (_newsCloseAudioEvent) _newsCloseAudioEvent();
        return;
    }
    if (_newsOpenAudioEvent) _newsOpenAudioEvent();
    // All rows are hidden first because the returns below may leave them unfilled, and a shorter
    // list must not show rows from an earlier opening.
    for (NewsEntryView* entry : _entries)
        if (engine::IsAlive(entry)) entry->GetGameObject().SetActive(false);
    if (!Data || Data->News().empty()) return;
    const std::vector<data::NewsData>& news = Data->News();
    const std::shared_ptr<data::UserData> user = PlayerCache ? PlayerCache->UserData : nullptr;
    // The first entry is taken as the newest, and its creation time serves as its id. Saving only
    // on a change avoids a request at each opening. This runs before the server time is checked,
    // so the news counts as viewed even if no row can be filled.
    if (user && user->Preferences && user->Preferences->LastViewedNewsID != news.front().CreatedAt) {
        user->Preferences->LastViewedNewsID = news.front().CreatedAt;
        if (Api) Api->SaveUserPreferences(user->Preferences, [](const data::Response&) {});
    }
    const std::optional<std::int64_t> now = ServerNow ? ServerNow() : std::nullopt;
    if (!now) {
        if (Log) Log->Log("Server Time Failed to be retrieved. News entries will be skipped");
        return;
    }
    // Bounded by both lists: with 5 news items and 3 rows, the last 2 items are not shown.
    for (std::size_t i = 0; i < news.size() && i < _entries.size(); ++i) {
        NewsEntryView* entry = _entries[i];
        if (!engine::IsAlive(entry)) continue;
        entry->GetGameObject().SetActive(true);
        const data::NewsData& item = news[i];
        std::string age;
        // Without a creation time or a localization the age stays empty, which also clears the
        // text left from the row's earlier entry.
        if (item.CreatedAt >= 1 && Localization) {
            const std::int64_t seconds = NewsAgeSeconds(*now, item.CreatedAt);
            age = zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(seconds), *Localization) + " " +
                  Localization->Translate(AgoTerm);
        }
        entry->SetCreatedAt(age);
        entry->SetBody(item.Text);
        entry->SetImage(item.Media);
        entry->SetLink(item.URL);
    }
}

}  // namespace skyrend::ui
