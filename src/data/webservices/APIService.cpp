/*
 * Sends web requests under two reply conventions and brings the static data document from storage
 * or the server to the data service. SendLegacy and SendAPI wrap their reply object in a
 * Convention and pass it to Send, which checks, serialises and logs the request, then gives it to
 * a redirect handler or to the transport. A direct reply is converted first; its delivery and the
 * error events are then queued on the dispatcher. Reply callbacks hold a Context and the
 * Convention rather than the service, so they do not depend on its lifetime; the static data
 * callback does, and checks a lifetime token.
 */
#include "data/webservices/APIService.h"

#include <atomic>
#include <exception>
#include <stdexcept>
#include <utility>

#include "data/webservices/APIConstants.h"
#include "data/webservices/Gzip.h"
#include "data/webservices/LogRedaction.h"
#include "data/webservices/ServerEndpoints.h"
#include "data/webservices/StaticDataFile.h"
#include "foundation/logging/LogFormatter.h"

namespace skyrend::data {

using zarvo::LogArgs;
using zarvo::LogLevel;

namespace {

// Legacy replies whose content type equals this string exactly are decompressed before they are
// read; other content types are taken as text.
constexpr std::string_view OctetStreamContentType = "application/octet-stream";
constexpr std::string_view PrepareLineFormat =
    "{0} Called with statusCode: {1} and responseText: {2} which caused exception: {3}";

// Gives a transport's error text the exception type that WriteException accepts; it is constructed
// for logging and not thrown.
class WebException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string_view MethodName(WebRequestMethod method) {
    switch (method) {
        case WebRequestMethod::Post:
            return "Post";
        case WebRequestMethod::Put:
            return "Put";
        case WebRequestMethod::Get:
            return "Get";
        case WebRequestMethod::Delete:
            return "Delete";
    }
    // Reached when the value matches none of the four enumerators. Because the switch has no
    // default label, compilers that check enum switches can report a newly added method.
    return "Unknown";
}

// Decides whether a request has a payload at all: for Get and Delete, SerializeBody returns
// nothing, the body factory is not called and no Content-Type header is added.
bool HasBody(WebRequestMethod method) {
    return method == WebRequestMethod::Post || method == WebRequestMethod::Put;
}

// An empty text counts as blank too, since the search finds no character and returns npos. The
// four characters are the whitespace that JSON allows between tokens.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// A blank text reads as no object (JSON null); anything else must parse.
nlohmann::json ParseReply(const std::string& text) {
    // Malformed text makes parse throw, so each caller keeps this call inside a try block. A body
    // of "\r\n" gives null, while "{}" gives an empty object, and the callers treat the two
    // differently.
    return IsBlank(text) ? nlohmann::json(nullptr) : nlohmann::json::parse(text);
}

// Reply bodies are UTF-8; a leading byte-order mark is not part of the text.
std::string TextOf(std::string body) {
    // The size test comes first so that the three index reads stay in range. The casts matter
    // where char is signed: the byte 0xEF would otherwise compare as a negative number and never
    // match.
    if (body.size() >= 3 && static_cast<unsigned char>(body[0]) == 0xEF &&
        static_cast<unsigned char>(body[1]) == 0xBB && static_cast<unsigned char>(body[2]) == 0xBF) {
        body.erase(0, 3);
    }
    return body;
}

// At most `limit` bytes, cut back to the start of a UTF-8 sequence.
std::string_view Truncate(std::string_view text, std::size_t limit) {
    // The result is a view into the argument, so the argument must outlive it.
    if (text.size() <= limit) return text;
    // Reading text[end] is in range because the text is longer than the limit here. Bytes of the
    // form 10xxxxxx continue a character, so the cut moves left past them: for the bytes 61 C3 A9
    // and a limit of 2, text[2] is A9, end drops to 1, text[1] is C3, and the result is the single
    // byte 61.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

// What a reply callback needs from the service, held through shared ownership so that Dispose does
// not pull it away. Log and Dispatcher may be null, and the methods check for that. Callbacks
// share it as const, which lets several of them use one instance without changing it.
struct APIService::Context {
    std::shared_ptr<zarvo::IZarvoLog> Log;
    std::shared_ptr<zarvo::CallbackDispatcher> Dispatcher;
    std::shared_ptr<PostErrorEvent> PostError;
    std::shared_ptr<APIRequestErrorEvent> APIRequestError;
    bool IsEditor = false;
    // Passed to Gzip::Decompress as its limit when a legacy reply arrives compressed.
    std::size_t MaxReplyBytes = 0;

    // Covers the arguments and not the format string, so text from requests, replies or exceptions
    // has to be passed as an argument.
    static LogArgs Redacted(LogArgs args) {
        for (std::string& arg : args) arg = LogRedaction::Redact(arg);
        return args;
    }

    static void WriteTo(zarvo::IZarvoLog& log, LogLevel level, std::string_view format, const LogArgs& args) {
        switch (level) {
            case LogLevel::Error:
                log.LogError(format, args);
                break;
            case LogLevel::Warning:
                log.LogWarning(format, args);
                break;
            case LogLevel::Exception:
                log.LogException(format, args);
                break;
            default:
                log.Log(format, args);
                break;
        }
    }

    // On the calling thread.
    void Write(LogLevel level, std::string_view format, LogArgs args = {}) const {
        // Runs straight away, so a line written from a transport callback appears on the thread of
        // that callback; Post is the variant that goes through the dispatcher.
        if (Log) WriteTo(*Log, level, format, Redacted(std::move(args)));
    }
    void WriteException(const std::exception& e) const {
        // The exception text is an argument of a fixed "{0}" format, which keeps any braces in it
        // from being taken as placeholders.
        Write(LogLevel::Exception, "{0}", {LogRedaction::ExceptionText(e)});
    }

    // On the main thread, through the dispatcher; written at once when there is none.
    void Post(LogLevel level, std::string_view format, LogArgs args = {}) const {
        if (!Log) return;
        // Redaction happens before queueing, so the dispatcher's queue holds the redacted
        // arguments rather than the raw ones.
        LogArgs safe = Redacted(std::move(args));
        if (!Dispatcher) {
            WriteTo(*Log, level, format, safe);
            return;
        }
        // The lambda runs after this call has returned, so it owns everything it uses. The format
        // arrives as a view and is copied into a string, because the characters behind the view
        // may be gone by then.
        Dispatcher->Dispatch([log = Log, level, format = std::string(format), safe = std::move(safe)] {
            WriteTo(*log, level, format, safe);
        });
    }
    void PostException(const std::exception& e) const {
        Post(LogLevel::Exception, "{0}", {LogRedaction::ExceptionText(e)});
    }

    std::string Wrap(std::string line) const {
        return IsEditor ? "<color=#bbbbbb>" + line + "</color>" : line;
    }

    // Only through the dispatcher: without one the line is not written.
    void PostReplyLine(std::string_view method, int status, const std::string& address,
                       const std::string& text) const {
        if (!Log || !Dispatcher) return;
        // The colour tag goes round this first line alone; the payload is appended afterwards and
        // stays outside it.
        std::string line = Wrap(zarvo::SubstitutePlaceholders(
            "API {0} Response ({1}) {2}", {std::string(method), std::to_string(status), address}));
        if (!text.empty()) {
            line += "\nPayload: ";
            // Redacting before truncating lets the redactor see the whole text, so the length
            // limit cannot cut a value in half before it is recognised. The temporary string lives
            // until the end of this statement, by which time the view into it has been copied.
            line += Truncate(LogRedaction::Redact(text), MaxLogResponseLength);
        }
        Dispatcher->Dispatch([log = Log, line = std::move(line)] { log->Log("{0}", LogArgs{line}); });
    }

    // Without a dispatcher the delivery is dropped and the handler does not run. This differs from
    // Post, which falls back to writing at once.
    void PostDelivery(std::function<void()> deliver) const {
        if (!Dispatcher) return;
        // The refusal is written on the calling thread, since the dispatcher that would carry a
        // posted line has just turned one down.
        if (!Dispatcher->Dispatch(std::move(deliver))) {
            Write(LogLevel::Error, "Unable to deliver a reply: the callback dispatcher refused it");
        }
    }

    // Legacy conversion of a reply text.
    void PrepareLegacy(LegacyReply& reply, const std::string& text, int status) const {
        // Three outcomes: a blank or null text fails even with a 2xx status, a text that can be
        // read is marked true whatever its status, and a text that throws is logged and fails. A
        // 404 with a readable object is therefore initialised with true and 404.
        try {
            const nlohmann::json parsed = ParseReply(text);
            if (parsed.is_null()) {
                FailLegacy(reply, status);
            } else {
                reply.Read(parsed);
                reply.Get().Initialize(true, status);
            }
        } catch (const std::exception& e) {
            Post(LogLevel::Error, PrepareLineFormat,
                 {"PrepareResponse", std::to_string(status), text, LogRedaction::ExceptionText(e)});
            FailLegacy(reply, status);
        }
        // Set after both paths because FailLegacy resets the reply; the handler thus sees the raw
        // text even when it could not be converted.
        reply.Get().ResponseText = text;
    }

    // A reply that could not be read: no data, the status and "api/responseerror".
    static void FailLegacy(LegacyReply& reply, int status) {
        // Comes first to discard fields that a Read may have filled before it threw.
        reply.Reset();
        Response& response = reply.Get();
        response.Initialize(false, status);
        response.Error = std::make_shared<ErrorResponse>();
        response.Error->Message = ErrorResponse::ResponseErrorMessage;
    }

    // API conversion of a reply text.
    void PopulateAPI(ApiReply& reply, int status, const std::string& text) const {
        // The status decides how the body is read: for a success code it is the data record,
        // otherwise the error object. Parsing comes before the reset, and any exception ends in
        // FailAPI, which resets again, so no half-read record is left behind.
        try {
            const nlohmann::json parsed = ParseReply(text);
            reply.Reset();
            if (APIConstants::IsValidSuccessCode(status)) {
                // A blank body leaves Data null. By the rule in APIResponse::Success, a 204
                // without data is then still a success, while a 200 without data is not.
                if (!parsed.is_null()) reply.ReadData(parsed);
                reply.Get().StatusCode = status;
            } else if (parsed.is_null()) {
                reply.Get().StatusCode = status;
            } else {
                ReadRecord(parsed, reply.Get());
            }
            reply.Get().ResponseText = text;
        } catch (const std::exception& e) {
            Post(LogLevel::Error, PrepareLineFormat,
                 {"APIPopulateResponse", std::to_string(status), text, LogRedaction::ExceptionText(e)});
            // A success code must not stand beside a body that could not be read. A 200 with
            // malformed JSON becomes InternalError, whereas a 404 with malformed JSON stays 404.
            FailAPI(reply, APIConstants::IsValidSuccessCode(status) ? APIConstants::InternalError : status);
        }
    }

    // Leaves a reply that has a status but no data; callers that want a message or text set it
    // afterwards, since the reset would clear it.
    static void FailAPI(ApiReply& reply, int status) {
        reply.Reset();
        reply.Get().StatusCode = status;
    }

    void LogTransportFailure(const HttpResult& result) const {
        // A socket failure gets one fixed line through the dispatcher. Other failures are written
        // at once with the transport's own error text.
        if (result.Outcome == HttpOutcome::SocketFailure) {
            Post(LogLevel::Error, "Unable to POST as we are most likely not on the internet");
        } else {
            WriteException(WebException(result.Error));
        }
    }
};

// ---------------------------------------------------------------------------------------------------------

APIService::APIService(std::shared_ptr<zarvo::IZarvoLog> logHandler,
                       std::shared_ptr<IStorageService> storageService,
                       std::shared_ptr<IDataService> dataService, std::shared_ptr<APISettings> settings,
                       std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher, int defaultTimeout,
                       HttpTransportOptions transportOptions)
    : _logHandler(std::move(logHandler)),
      _storageService(std::move(storageService)),
      _settings(std::move(settings)),
      _dataService(std::move(dataService)),
      _callbackDispatcher(std::move(callbackDispatcher)),
      _defaultTimeout(defaultTimeout),
      _transportOptions(std::move(transportOptions)) {
    ReloadSettings();
    if (_logHandler) {
        // Missing collaborators are reported and construction goes on, so the methods that use
        // them check for null themselves.
        if (!_dataService) _logHandler->LogError("Data service not injected!", LogArgs{});
        if (!_callbackDispatcher) _logHandler->LogError("Unable to find callback dispatcher", LogArgs{});
        // Legitimate on the dedicated server, whose static data comes from its content folder.
        if (!_storageService)
            _logHandler->Log("No storage service: the static data is neither read from nor kept in a file",
                             LogArgs{});
    }
    ReadStaticDataCopy();
}

APIService::~APIService() {
    Dispose();
}

// Can be called more than once, and the destructor calls it again. The token goes first, so a
// static data callback that runs from here on finds it expired and returns. That callback checks
// the token without holding the service alive, so Dispose must not run at the same time as a
// delivery.
void APIService::Dispose() {
    _lifetime.reset();
    _transport.reset();
    _logHandler.reset();
    _storageService.reset();
    _settings.reset();
    _url.clear();
    _versionedURL.clear();
    _callbackDispatcher.reset();
    _dataService.reset();
}

// The event object is shared with the Context of each request, so adding or removing a handler
// also affects requests that are already under way.
void APIService::AddPostError(const PostErrorHandler& handler) {
    _postError->Add(handler);
}
void APIService::RemovePostError(const PostErrorHandler& handler) {
    _postError->Remove(handler);
}
void APIService::AddAPIRequestError(const APIRequestErrorHandler& handler) {
    _apiRequestError->Add(handler);
}
void APIService::RemoveAPIRequestError(const APIRequestErrorHandler& handler) {
    _apiRequestError->Remove(handler);
}

// Copies the address, version and null handling out of the settings. Later changes to those values
// take effect once this runs again; without settings the earlier copies stay as they are.
void APIService::ReloadSettings() {
    if (!_settings) {
        if (_logHandler) _logHandler->LogError("Unable to get settings!", LogArgs{});
        return;
    }
    _jsonSerializeSettings = _settings->JsonNullValueHandling;
    _url = _settings->APIURL;
    // Removes one trailing slash, since GetFullURL puts one before the path. With an APIURL of
    // "host/api/" and a GameVersion of 12, the two bases become "host/api" and "host/api/v12".
    if (!_url.empty() && _url.back() == '/') _url.pop_back();
    _versionedURL = _url + "/v" + std::to_string(_settings->GameVersion);
}

std::string APIService::GetFullURL(std::string_view endPoint, bool insertAPIVersion) const {
    std::string path(endPoint);
    // Makes "items" and "/items" equal: with the bases "host" and "host/v12", both give
    // "host/v12/items" with the version and "host/items" without it.
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    return (insertAPIVersion ? _versionedURL : _url) + path;
}

// The override from the settings wins, then the location known to the data service; an empty
// string means that neither has one.
std::string APIService::GetCDNLocation() const {
    if (_settings && !_settings->OverrideCDNURL.empty()) return _settings->OverrideCDNURL;
    if (!_dataService) return {};
    return _dataService->CDNURL().value_or(std::string{});
}

// Sends later requests of both conventions to these handlers instead of the transport. Either
// handler may be empty, in which case requests of that convention end with the failure reply that
// Send gives for an exception.
void APIService::RedirectPost(RedirectHandler redirectHandler, APIRedirectHandler apiRedirectHandler) {
    _redirect = true;
    _redirectHandler = std::move(redirectHandler);
    _apiRedirectHandler = std::move(apiRedirectHandler);
}

std::shared_ptr<const APIService::Context> APIService::MakeContext() const {
    auto context = std::make_shared<Context>();
    context->Log = _logHandler;
    context->Dispatcher = _callbackDispatcher;
    context->PostError = _postError;
    context->APIRequestError = _apiRequestError;
    // Read once for each Context, so replies keep the setting that held when their request was
    // sent; without settings it is false.
    context->IsEditor = _settings && _settings->IsEditor;
    context->MaxReplyBytes = _transportOptions.MaxReplyBytes;
    return context;
}

// Runs the same conversion as a received legacy reply but does not deliver it; delivery is left to
// the caller.
void APIService::PrepareLegacyReply(LegacyReply& reply, const std::string& responseText, int statusCode) {
    MakeContext()->PrepareLegacy(reply, responseText, statusCode);
}

void APIService::LogRequestLine(std::string_view method, const std::string& fullUrl,
                                const std::optional<std::string>& body) const {
    if (!_logHandler) return;
    std::string line = "API " + std::string(method) + " Request " + fullUrl;
    if (_settings && _settings->IsEditor) line = "<color=#bbbbbb>" + line + "</color>";
    // Appended after the colour tag is closed, so the payload stays uncoloured. The finished line
    // is logged as an argument, which keeps the braces of a JSON body from being read as
    // placeholders.
    if (body) line += "\nPayload: " + LogRedaction::Redact(*body);
    _logHandler->Log("{0}", LogArgs{line});
}

std::optional<std::string> APIService::SerializeBody(WebRequestMethod method,
                                                     const std::function<nlohmann::json()>& makeBody) const {
    if (!HasBody(method)) return std::nullopt;
    // A Post or Put without a body factory starts from JSON null, so it still has a body and gets
    // a Content-Type header.
    nlohmann::json body = makeBody ? makeBody() : nlohmann::json(nullptr);
    ApplyNullValueHandling(body, _jsonSerializeSettings);
    // Such an exception reaches the catch in Send, so the caller gets the reply for an unsent
    // request and nothing goes out.
    return body.dump();  // throws for text that is not UTF-8
}

HttpRequest APIService::MakeHttpRequest(std::string_view method, const std::string& fullUrl,
                                        std::optional<std::string> body, bool includeAuthHeader) const {
    HttpRequest request;
    request.Method = std::string(method);
    request.Url = fullUrl;
    request.TimeoutMS = _defaultTimeout;
    // The token is copied into the request here, so a request that waits in the queue keeps the
    // token it was built with.
    if (includeAuthHeader) request.Headers.emplace_back(AuthorizationHeaderKey, "jwt " + _jwtAuthToken);
    if (body) request.Headers.emplace_back("Content-Type", JSONContentType);
    request.Body = std::move(body);
    return request;
}

HttpTransport& APIService::Transport() {
    // Created on first use, so a service whose requests are all redirected does not build a
    // transport.
    if (!_transport) _transport = std::make_unique<HttpTransport>(_transportOptions);
    return *_transport;
}

// ---------------------------------------------------------------------------------------------------------
// The request pipeline. Both conventions run the same steps (checks, address, body, request line, debug
// failure, redirect or direct transport, the reply to a request that could not be sent); how a reply is
// read, failed, delivered and reported is the convention's.

class APIService::Convention {
public:
    virtual ~Convention() = default;
    // The handler's name in the line that drops a request without one.
    virtual std::string_view HandlerName() const = 0;
    // Must be true before any method that reads, fails or delivers is called, because those use
    // the reply without checking it again. Send makes this check once, at the start.
    virtual bool HasReply() const = 0;
    // A reply text and its status: a redirected answer, the debug failure or a direct reply.
    virtual void Read(const Context& context, const std::string& text, int status) const = 0;
    // A reply without text to read: a timeout, a transport failure, an unreadable body.
    virtual void Fail(int status) const = 0;
    // The reply to a request that could not be sent.
    virtual void FailUnsent() const = 0;
    // Runs the handler on whatever thread calls it. Send queues it on the dispatcher for direct
    // replies and calls it in place for redirected answers, the debug failure and unsent requests.
    virtual void Deliver() const = 0;
    // A direct reply's body as text; none (logged) when it cannot be read.
    virtual std::optional<std::string> ReceivedText(const Context& context, HttpResult& result) const = 0;
    // A failure status with a body that may explain it.
    virtual void ReadFailure(const Context& context, const std::string& text, int status) const = 0;
    // The address a direct reply's log line names.
    virtual const std::string& ReplyLineAddress(const std::string& fullUrl,
                                                const std::string& endPoint) const = 0;
    // Tells the error listeners about a direct reply (HTTP status `status`) that reports a failure; after
    // Read.
    virtual void RaiseError(const Context& context, const std::string& endPoint, int status) const = 0;
    // Hands the request to the installed redirect handler; throws when there is none.
    virtual void Redirect(const APIService& service, const Outgoing& request, const std::string& fullUrl,
                          const std::optional<std::string>& body, GeneralResponseHandler onAnswer) const = 0;
};

// One request in the form that Send takes for both conventions. MakeBody is called at most once,
// and for methods without a body not at all.
struct APIService::Outgoing {
    WebRequestMethod Method = WebRequestMethod::Post;
    std::string EndPoint;
    std::function<nlohmann::json()> MakeBody;
    bool IncludeAuthHeader = false;
    bool InsertAPIVersion = true;
    bool LogCall = true;
};

// Reads replies into a Response with an ErrorResponse for failures. Its methods are const, but
// they change the reply behind the shared pointer, so the reply must be fully read before its
// delivery is queued.
class APIService::LegacyConvention final : public APIService::Convention {
public:
    explicit LegacyConvention(std::shared_ptr<LegacyReply> reply) : _reply(std::move(reply)) {}

    std::string_view HandlerName() const override { return "onRequestComplete"; }
    bool HasReply() const override { return _reply != nullptr; }
    void Read(const APIService::Context& context, const std::string& text, int status) const override {
        context.PrepareLegacy(*_reply, text, status);
    }
    void Fail(int status) const override { APIService::Context::FailLegacy(*_reply, status); }
    void FailUnsent() const override { Fail(APIConstants::InternalError); }
    void Deliver() const override { _reply->Deliver(); }

    std::optional<std::string> ReceivedText(const APIService::Context& context,
                                            HttpResult& result) const override {
        // Decompression throws for data it cannot unpack within the limit or at all. That is
        // logged here, and the empty result makes Send fail the reply with the HTTP status it came
        // with.
        try {
            return result.ContentType == OctetStreamContentType
                       ? Gzip::Decompress(result.Body, context.MaxReplyBytes)
                       : TextOf(std::move(result.Body));
        } catch (const std::exception& e) {
            context.WriteException(e);
            return std::nullopt;
        }
    }

    void ReadFailure(const APIService::Context& context, const std::string& text, int status) const override {
        try {
            const nlohmann::json parsed = ParseReply(text);
            // This first read serves to find the platform code and choose the log line; the
            // reply's final state comes from the PrepareLegacy call at the end.
            if (parsed.is_object()) _reply->Read(parsed);
            const auto& error = _reply->Get().Error;
            // A non-zero platform code marks a failure the platform reports on purpose, so it is
            // logged at the plain level; anything else is logged as an error.
            if (parsed.is_object() && error && error->PlatformCode != 0) {
                context.Post(LogLevel::Log, "Platform returned a custom error({0}): {1}",
                             {std::to_string(error->PlatformCode), error->Message});
            } else {
                context.Post(LogLevel::Error, "Web Exception: {0}", {text});
            }
        } catch (const std::exception& e) {
            context.PostException(e);
            context.Post(LogLevel::Error, "Response text that caused this exception:\n{0}", {text});
        }
        // Runs whether or not the block above threw, so the reply is settled by the same rules as
        // a received one, even though the text is parsed twice.
        context.PrepareLegacy(*_reply, text, status);
    }

    const std::string& ReplyLineAddress(const std::string& fullUrl, const std::string&) const override {
        return fullUrl;
    }

    void RaiseError(const APIService::Context& context, const std::string& endPoint,
                    int status) const override {
        if (!APIConstants::IsZarvoError(status) || !context.Dispatcher) return;
        // The pointer is copied now, so the queued event keeps the error object alive and does not
        // need the reply when it runs.
        std::shared_ptr<const ErrorResponse> error = _reply->Get().Error;
        context.Dispatcher->Dispatch([event = context.PostError, endPoint, error] {
            // Listeners are looked up when the event runs, not when it is queued, so one that was
            // added in between is still told.
            if (event->HasListeners()) event->Raise(endPoint, error);
        });
    }

    void Redirect(const APIService& service, const APIService::Outgoing& request, const std::string& fullUrl,
                  const std::optional<std::string>& body, GeneralResponseHandler onAnswer) const override;

private:
    std::shared_ptr<LegacyReply> _reply;
};

// Reads replies into an APIResponse, where the status in the converted reply, not the HTTP status,
// decides whether the error listeners are told.
class APIService::ApiConvention final : public APIService::Convention {
public:
    explicit ApiConvention(std::shared_ptr<ApiReply> reply) : _reply(std::move(reply)) {}

    std::string_view HandlerName() const override { return "onResponse"; }
    bool HasReply() const override { return _reply != nullptr; }
    void Read(const APIService::Context& context, const std::string& text, int status) const override {
        context.PopulateAPI(*_reply, status, text);
    }
    void Fail(int status) const override { APIService::Context::FailAPI(*_reply, status); }
    void FailUnsent() const override {
        Fail(APIConstants::InternalError);
        // Has to follow Fail, whose reset would clear the message.
        _reply->Get().ErrorMessage = ErrorResponse::ResponseErrorMessage;
    }
    void Deliver() const override { _reply->Deliver(); }

    std::optional<std::string> ReceivedText(const APIService::Context&, HttpResult& result) const override {
        // The content type is not looked at and nothing is decompressed, so this convention always
        // yields a text.
        return TextOf(std::move(result.Body));
    }

    void ReadFailure(const APIService::Context& context, const std::string& text, int status) const override {
        // Sets the outcome for a body that explains nothing: if the text is not a JSON object, the
        // reply keeps just the HTTP status.
        APIService::Context::FailAPI(*_reply, status);
        try {
            const nlohmann::json parsed = ParseReply(text);
            if (parsed.is_object()) {
                ReadRecord(parsed, _reply->Get());
                // An error body without its own status keeps the HTTP status.
                const auto found = parsed.find("status");
                // An explicit null counts as missing. HTTP 404 with {"message":"x"} gives
                // StatusCode 404, while HTTP 404 with {"status":409} gives 409.
                if (found == parsed.end() || found->is_null()) _reply->Get().StatusCode = status;
                _reply->Get().ResponseText = text;
                context.Post(LogLevel::Error, "Web Exception: {0}", {text});
            } else {
                context.Post(LogLevel::Error, "responseText that caused this exception:\n{0}", {text});
            }
        } catch (const std::exception& e) {
            // Reading may have filled some fields before it threw, so the reply is reset to the
            // bare HTTP status again.
            APIService::Context::FailAPI(*_reply, status);
            context.PostException(e);
            context.Post(LogLevel::Error, "responseText that caused this exception:\n{0}", {text});
        }
    }

    const std::string& ReplyLineAddress(const std::string&, const std::string& endPoint) const override {
        // Direct API replies are logged under the endpoint as the caller gave it; redirected ones
        // are logged under the full address in both conventions.
        return endPoint;
    }

    // The HTTP status is ignored on purpose of the check below: a 200 whose body did not parse was
    // converted to InternalError, so its listeners are told. The status, message and stack are
    // copied, so the queued event does not read the reply later.
    void RaiseError(const APIService::Context& context, const std::string& endPoint, int) const override {
        const APIResponseBase& converted = _reply->Get();
        if (APIConstants::IsValidSuccessCode(converted.StatusCode) || !context.Dispatcher) return;
        context.Dispatcher->Dispatch([event = context.APIRequestError, endPoint,
                                      status = converted.StatusCode, message = converted.ErrorMessage,
                                      stack = converted.StackTrace] {
            if (event->HasListeners()) event->Raise(endPoint, status, message, stack);
        });
    }

    void Redirect(const APIService& service, const APIService::Outgoing& request, const std::string& fullUrl,
                  const std::optional<std::string>& body, GeneralResponseHandler onAnswer) const override;

private:
    std::shared_ptr<ApiReply> _reply;
};

void APIService::LegacyConvention::Redirect(const APIService& service, const APIService::Outgoing& request,
                                            const std::string& fullUrl,
                                            const std::optional<std::string>& body,
                                            GeneralResponseHandler onAnswer) const {
    // Send catches this exception and answers the request with its failure reply.
    if (!service._redirectHandler)
        throw std::logic_error("No redirect handler is installed for legacy requests");
    service._redirectHandler(request.Method, fullUrl, body, std::move(onAnswer), service._defaultTimeout);
}

void APIService::ApiConvention::Redirect(const APIService& service, const APIService::Outgoing& request,
                                         const std::string& fullUrl, const std::optional<std::string>& body,
                                         GeneralResponseHandler onAnswer) const {
    if (!service._apiRedirectHandler)
        throw std::logic_error("No redirect handler is installed for API requests");
    // The handler gets the flag and not the header itself, since MakeHttpRequest, which adds the
    // token, is not run for redirected requests.
    service._apiRedirectHandler(request.Method, fullUrl, body, std::move(onAnswer), service._defaultTimeout,
                                request.IncludeAuthHeader);
}

void APIService::SendLegacy(LegacyRequest request) {
    // Legacy requests have fixed options: no authorization header, a versioned address and a
    // logged call.
    Send(
        Outgoing{request.Method, std::move(request.EndPoint), std::move(request.MakeBody), false, true, true},
        std::make_shared<LegacyConvention>(std::move(request.Reply)));
}

void APIService::SendAPI(APIRequest request) {
    Send(Outgoing{request.Method, std::move(request.EndPoint), std::move(request.MakeBody),
                  request.IncludeAuthHeader, request.InsertAPIVersion, request.LogCall},
         std::make_shared<ApiConvention>(std::move(request.Reply)));
}

void APIService::Send(Outgoing request, std::shared_ptr<const Convention> convention) {
    if (request.EndPoint.empty()) {
        if (_logHandler)
            _logHandler->LogError("Invalid endpoint string found. endpoint: {0}", request.EndPoint);
        // This return and the one for a missing reply are the two paths on which Send logs but
        // delivers nothing, so the caller's handler does not run.
        return;
    }
    if (!convention->HasReply()) {
        if (_logHandler) {
            _logHandler->LogError("{0} is null! Aborting {1}", convention->HandlerName(),
                                  MethodName(request.Method));
        }
        return;
    }
    const auto context = MakeContext();
    // Set once the request is in other hands: from then on they answer it.
    bool handedOver = false;
    try {
        // The address, body and request line are made inside the try block, so a failure in any of
        // them becomes a delivered failure reply instead of an exception for the caller.
        const std::string fullUrl = GetFullURL(request.EndPoint, request.InsertAPIVersion);
        const std::string method(ToMethodString(request.Method));
        std::optional<std::string> body = SerializeBody(request.Method, request.MakeBody);
        if (request.LogCall) LogRequestLine(method, fullUrl, body);

        if (_debugFailNextRequest) {
            // Cleared before anything else so that the flag affects one request. A request that is
            // rejected by the checks, or whose body cannot be serialised, does not use it up.
            _debugFailNextRequest = false;
            convention->Read(*context, "{}", DebugFailureResponseStatusCode);
            // Set before Deliver: if the handler throws, the catch below passes the exception on
            // instead of calling the handler a second time.
            handedOver = true;
            convention->Deliver();
            return;
        }
        const bool logCall = request.LogCall;
        if (_redirect) {
            // Shared by the answer callback and this call, because the redirect handler may keep
            // the callback, copy it or call it from another thread.
            auto answered = std::make_shared<std::atomic<bool>>(false);
            GeneralResponseHandler onAnswer = [context, convention, answered, method, fullUrl, logCall](
                                                  const std::string& text, int status) {
                // exchange returns the previous value, so the first answer gets false and goes on;
                // later answers get true and are dropped.
                if (answered->exchange(true)) return;
                if (logCall) context->PostReplyLine(method, status, fullUrl, text);
                convention->Read(*context, text, status);
                convention->Deliver();
            };
            try {
                convention->Redirect(*this, request, fullUrl, body, std::move(onAnswer));
            } catch (...) {
                // Closing the answer first keeps a late answer from being delivered after the failure reply.
                handedOver = answered->exchange(true);
                throw;
            }
            handedOver = true;
            return;
        }

        HttpRequest http = MakeHttpRequest(method, fullUrl, std::move(body), request.IncludeAuthHeader);
        // The callback captures copies and shared pointers but not the service, so it can still
        // finish after Dispose has run.
        const bool queued = Transport().Send(
            std::move(http),
            [context, convention, method, fullUrl, logCall, endPoint = request.EndPoint](HttpResult result) {
                switch (result.Outcome) {
                    case HttpOutcome::TimedOut:
                        context->Write(LogLevel::Error, "Web timeout!");
                        convention->Fail(APIConstants::InternalError);
                        break;
                    case HttpOutcome::Received: {
                        const std::optional<std::string> text = convention->ReceivedText(*context, result);
                        if (!text) {
                            // An unreadable body keeps its HTTP status, unlike a timeout or
                            // transport failure, which has none and gets InternalError. The break
                            // leads to the shared delivery after the switch.
                            convention->Fail(result.StatusCode);
                            break;
                        }
                        convention->Read(*context, *text, result.StatusCode);
                        if (logCall) {
                            context->PostReplyLine(method, result.StatusCode,
                                                   convention->ReplyLineAddress(fullUrl, endPoint), *text);
                        }
                        // Queued before RaiseError queues its event. The return that follows is
                        // needed because the delivery after the switch would call the handler
                        // again.
                        context->PostDelivery([convention] { convention->Deliver(); });
                        convention->RaiseError(*context, endPoint, result.StatusCode);
                        return;
                    }
                    case HttpOutcome::FailedWithReply:
                        // Error listeners are not told on this path: RaiseError is called for
                        // received replies alone.
                        convention->ReadFailure(*context, TextOf(std::move(result.Body)), result.StatusCode);
                        break;
                    case HttpOutcome::SocketFailure:
                    case HttpOutcome::OtherFailure:
                        context->LogTransportFailure(result);
                        convention->Fail(APIConstants::InternalError);
                        break;
                }
                context->PostDelivery([convention] { convention->Deliver(); });
            });
        // A refusal by the transport is turned into an exception so that it shares the failure
        // path of the other send errors.
        if (!queued) throw std::runtime_error("Too many requests are waiting for the network");
        handedOver = true;
    } catch (const std::exception& e) {
        if (handedOver) throw;  // a caller's handler failed; the request itself was answered
        if (_logHandler) context->WriteException(e);
        convention->FailUnsent();
        // The handler runs here, inside the Send call, so a caller may get its answer before
        // SendLegacy or SendAPI has returned.
        convention->Deliver();
    }
}

// ---------------------------------------------------------------------------------------------------------
// Static data

void APIService::ReadStaticDataCopy() {
    // Loads the stored document into the cache without configuring the data service; that happens
    // when the document passes through OnStaticDataReceived.
    if (!_settings || !_storageService) return;
    _cachedStaticData = StaticDataFile::ReadDocument(*_storageService, _settings->StaticDataFileName,
                                                     _logHandler.get(), "No static data found in storage");
}

// The handler can run twice: once at once with the cached document, if the caller asks for that
// and there is one, and again with the server's reply.
void APIService::GetStaticData(ResponseHandler<Response> onStaticDataReceived,
                               bool shouldRespondEarlyIfCached, bool requestRawCompressed) {
    if (shouldRespondEarlyIfCached && _cachedStaticData) {
        StaticDataResponse early;
        early.Initialize(true, APIConstants::StatusOK);
        early.APISuccess = true;
        early.ResponseText = std::string(StaticDataLocalCache);
        early.StaticData = _cachedStaticData;
        // The early reply shares this document, so the mark is visible there too. Together with
        // the local cache marker in ResponseText it steers OnStaticDataReceived to configure from
        // the copy rather than write it to storage.
        _cachedStaticData->Cached = true;
        OnStaticDataReceived(std::move(early), onStaticDataReceived);
    }

    StaticDataPayload payload;
    payload.Data.RawCompressed = requestRawCompressed;
    // Tells the server which document is already held; with no cached copy the payload keeps its
    // default hash.
    if (_cachedStaticData) payload.Data.Hash = _cachedStaticData->Hash;

    std::weak_ptr<int> alive = _lifetime;
    Post<StaticDataPayload, StaticDataResponse>(
        SharedEndpoints::StaticDataEndPoints::StaticData, std::move(payload),
        [this, alive, handler = std::move(onStaticDataReceived)](const StaticDataResponse& reply) {
            // The lambda uses the service through a plain pointer, so this check must come before
            // any member is touched.
            if (alive.expired()) return;
            OnStaticDataReceived(reply, handler);
        });
}

void APIService::ConfigureDataService(const std::shared_ptr<StaticData>& document) {
    if (!_dataService) return;
    try {
        _dataService->Configure(document);
    } catch (const std::exception& e) {
        // The data service keeps its previous tables; the reply still reaches its handler.
        if (_logHandler) _logHandler->LogException(e);
    }
}

// Takes the reply by value because ResponseText is replaced by a marker for what happened. For a
// new document that text is the raw document, so it has to be written to storage before it is
// replaced.
void APIService::OnStaticDataReceived(StaticDataResponse reply, const ResponseHandler<Response>& handler) {
    auto log = _logHandler;
    if (!reply.Success()) {
        if (log)
            log->LogError("Response was not successful! Success: {0} Code: {1}", reply.APISuccess,
                          reply.StatusCode);
    } else if (!reply.StaticData) {
        if (log)
            log->LogError("Static data is null! Success: {0} Code: {1}", reply.APISuccess, reply.StatusCode);
    } else if (reply.StaticData->Cached) {
        // Tells the two kinds of cached reply apart: the early local one configures the data
        // service, and the server's "nothing new" one just gets its marker.
        if (reply.ResponseText == StaticDataLocalCache) {
            if (log) log->Log("Reading Static data from local cache", LogArgs{});
            ConfigureDataService(reply.StaticData);
        } else {
            reply.ResponseText = std::string(StaticDataNoChanges);
            if (log) log->Log("Local static data was already latest", LogArgs{});
        }
    } else if (_storageService && _settings) {
        const StorageResponse written =
            StaticDataFile::Write(*_storageService, _settings->StaticDataFileName, reply.ResponseText);
        if (!written.IsSuccess()) {
            if (log) log->LogError("Unable to write static data. Response: {0}", written.ToString());
        } else {
            if (log) log->Log("New Static data found, writing data to storage", LogArgs{});
            // Reached after the write succeeded, so the cached document, whose hash the next
            // request sends, matches the one in storage. If the write fails, the cache and the
            // data service keep what they had.
            _cachedStaticData = reply.StaticData;
            ConfigureDataService(reply.StaticData);
            reply.ResponseText = std::string(StaticDataWasUpdated);
        }
    } else if (log) {
        log->LogError("Unable to write static data. Response: {0}", "Storage Service is null");
    }
    // Runs on every branch, failures included, so the handler has to look at the reply's success
    // and status itself.
    if (handler) handler(reply);
}

}  // namespace skyrend::data
