#pragma once
// The one transport of every backend request, in two conventions:
//  - legacy (`Post`, `Put`, `Get`, `Delete`): the body is a payload carrying its own "auth"; the reply is
//    the envelope {"success", "error", "data"} read into a `Response` subclass;
//  - API (`APIPost`, `APIPut`, `APIGet`, `APIDelete`): the body is the payload itself, optionally with the
//    header "Authorization: jwt <token>"; the reply is `APIResponse<T>`.
// Called on the main thread. A request with a non-empty path and a handler is answered exactly once, on the
// main thread; one with an empty path or no handler is dropped with an error line.
//
// The typed front-ends below erase the payload and reply types into a request record, so one virtual entry
// per convention serves every endpoint.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/webservices/APIResponse.h"
#include "data/webservices/Response.h"
#include "data/webservices/WebRequestMethod.h"
#include "foundation/di/IDisposable.h"
#include "foundation/signals/Listener.h"

namespace skyrend::data {

// Receives the raw reply text and status of a request run by a redirect handler; call it exactly once.
using GeneralResponseHandler = std::function<void(const std::string& response, int responseCode)>;
using RedirectHandler = std::function<void(WebRequestMethod method, const std::string& fullUrl,
                                           const std::optional<std::string>& payload,
                                           GeneralResponseHandler handler, int timeoutMS)>;
using APIRedirectHandler = std::function<void(
    WebRequestMethod method, const std::string& fullUrl, const std::optional<std::string>& payload,
    GeneralResponseHandler handler, int timeoutMS, bool includeAuthHeader)>;
using PostErrorHandler = zarvo::Listener<std::string, std::shared_ptr<const ErrorResponse>>;
using APIRequestErrorHandler = zarvo::Listener<std::string, int, std::string, std::string>;

// A legacy reply being built for a caller whose reply type is erased.
class LegacyReply {
public:
    virtual ~LegacyReply() = default;
    virtual Response& Get() = 0;
    // Replaces the reply by one read from a JSON object; throws RecordFormatError for a wrong shape.
    virtual void Read(const nlohmann::json& object) = 0;
    virtual void Reset() = 0;
    virtual void Deliver() = 0;
};

// An API reply being built for a caller whose data type is erased.
class ApiReply {
public:
    virtual ~ApiReply() = default;
    virtual APIResponseBase& Get() = 0;
    // Sets the data from a 2xx body; throws for a wrong shape.
    virtual void ReadData(const nlohmann::json& body) = 0;
    virtual void Reset() = 0;
    virtual void Deliver() = 0;
};

struct LegacyRequest {
    WebRequestMethod Method = WebRequestMethod::Post;
    std::string EndPoint;
    std::function<nlohmann::json()> MakeBody;  // POST and PUT; may throw
    std::shared_ptr<LegacyReply> Reply;        // none: the caller gave no handler
};

struct APIRequest {
    WebRequestMethod Method = WebRequestMethod::Post;
    std::string EndPoint;
    std::function<nlohmann::json()> MakeBody;
    std::shared_ptr<ApiReply> Reply;
    bool IncludeAuthHeader = false;
    bool InsertAPIVersion = true;
    bool LogCall = true;
};

namespace detail {

template <class T>
class LegacyReplyOf final : public LegacyReply {
public:
    explicit LegacyReplyOf(ResponseHandler<T> handler) : _handler(std::move(handler)) {}
    Response& Get() override { return *_reply; }
    void Read(const nlohmann::json& object) override {
        auto read = std::make_shared<T>();
        ReadRecord(object, *read);
        _reply = std::move(read);
    }
    void Reset() override { _reply = std::make_shared<T>(); }
    void Deliver() override { _handler(*_reply); }
    T& Typed() { return *_reply; }

private:
    ResponseHandler<T> _handler;
    std::shared_ptr<T> _reply = std::make_shared<T>();
};

template <class T>
class ApiReplyOf final : public ApiReply {
public:
    explicit ApiReplyOf(APIResponseHandler<T> handler) : _handler(std::move(handler)) {}
    APIResponseBase& Get() override { return _reply; }
    void ReadData(const nlohmann::json& body) override {
        auto data = std::make_shared<T>();
        if constexpr (Record<T>) {
            ReadRecord(body, *data);
        } else {
            body.get_to(*data);
        }
        _reply.Data = std::move(data);
    }
    void Reset() override { _reply = APIResponse<T>(); }
    void Deliver() override { _handler(_reply); }

private:
    APIResponseHandler<T> _handler;
    APIResponse<T> _reply;
};

template <class TPayload>
std::function<nlohmann::json()> BodyOf(TPayload payload) {
    return [payload = std::move(payload)] {
        if constexpr (Record<TPayload>) {
            return WriteRecord(payload);
        } else {
            return nlohmann::json(payload);
        }
    };
}

}  // namespace detail

class IAPIService : public zarvo::IDisposable {
public:
    ~IAPIService() override = default;

    virtual void AddPostError(const PostErrorHandler& handler) = 0;
    virtual void RemovePostError(const PostErrorHandler& handler) = 0;
    virtual void AddAPIRequestError(const APIRequestErrorHandler& handler) = 0;
    virtual void RemoveAPIRequestError(const APIRequestErrorHandler& handler) = 0;

    virtual const std::string& JWTAuthToken() const = 0;
    virtual void SetJWTAuthToken(std::string token) = 0;
    virtual bool DebugFailNextRequest() const = 0;
    virtual void SetDebugFailNextRequest(bool fail) = 0;
    // Whether this backend answers from the local data alone: nothing is sent and nothing downloads.
    virtual bool IsOffline() const { return false; }

    // The handler (may be empty) receives the StaticDataResponse.
    virtual void GetStaticData(ResponseHandler<Response> onStaticDataReceived,
                               bool shouldRespondEarlyIfCached = false,
                               bool requestRawCompressed = false) = 0;

    template <class TPayload, class TResponse>
    void Post(std::string endPoint, TPayload payload, ResponseHandler<TResponse> onPostComplete) {
        SendLegacy(MakeLegacy<TResponse>(WebRequestMethod::Post, std::move(endPoint),
                                         detail::BodyOf(std::move(payload)), std::move(onPostComplete)));
    }
    template <class TPayload, class TResponse>
    void Put(std::string endPoint, TPayload payload, ResponseHandler<TResponse> onPutComplete) {
        SendLegacy(MakeLegacy<TResponse>(WebRequestMethod::Put, std::move(endPoint),
                                         detail::BodyOf(std::move(payload)), std::move(onPutComplete)));
    }
    template <class TResponse>
    void Get(std::string endPoint, ResponseHandler<TResponse> onGetComplete) {
        SendLegacy(
            MakeLegacy<TResponse>(WebRequestMethod::Get, std::move(endPoint), {}, std::move(onGetComplete)));
    }
    template <class TResponse>
    void Delete(std::string endPoint, ResponseHandler<TResponse> onDeleteComplete) {
        SendLegacy(MakeLegacy<TResponse>(WebRequestMethod::Delete, std::move(endPoint), {},
                                         std::move(onDeleteComplete)));
    }

    template <class TPayload, class TData>
    void APIPost(std::string endPoint, TPayload payload, APIResponseHandler<TData> onResponse,
                 bool includeAuthHeader = false, bool insertAPIVersion = true, bool logCall = true) {
        SendAPI(MakeAPI<TData>(WebRequestMethod::Post, std::move(endPoint),
                               detail::BodyOf(std::move(payload)), std::move(onResponse), includeAuthHeader,
                               insertAPIVersion, logCall));
    }
    template <class TPayload, class TData>
    void APIPut(std::string endPoint, TPayload payload, APIResponseHandler<TData> onResponse,
                bool includeAuthHeader = false, bool insertAPIVersion = true, bool logCall = true) {
        SendAPI(MakeAPI<TData>(WebRequestMethod::Put, std::move(endPoint), detail::BodyOf(std::move(payload)),
                               std::move(onResponse), includeAuthHeader, insertAPIVersion, logCall));
    }
    template <class TData>
    void APIGet(std::string endPoint, APIResponseHandler<TData> onResponse, bool includeAuthHeader = false,
                bool insertAPIVersion = true, bool logCall = true) {
        SendAPI(MakeAPI<TData>(WebRequestMethod::Get, std::move(endPoint), {}, std::move(onResponse),
                               includeAuthHeader, insertAPIVersion, logCall));
    }
    template <class TData>
    void APIDelete(std::string endPoint, APIResponseHandler<TData> onResponse, bool includeAuthHeader = false,
                   bool insertAPIVersion = true, bool logCall = true) {
        SendAPI(MakeAPI<TData>(WebRequestMethod::Delete, std::move(endPoint), {}, std::move(onResponse),
                               includeAuthHeader, insertAPIVersion, logCall));
    }

    // Rebuilds the JSON settings and base addresses from the API settings.
    virtual void ReloadSettings() = 0;
    // The content-server base address.
    virtual std::string GetCDNLocation() const = 0;
    // From now on every request runs through these handlers instead of the direct transport.
    virtual void RedirectPost(RedirectHandler redirectHandler, APIRedirectHandler apiRedirectHandler) = 0;

    // Converts a legacy reply text and status into TResponse.
    template <class TResponse>
    TResponse PrepareResponse(const std::string& responseText, int statusCode) {
        detail::LegacyReplyOf<TResponse> reply({});
        PrepareLegacyReply(reply, responseText, statusCode);
        return reply.Typed();
    }

    virtual void SendLegacy(LegacyRequest request) = 0;
    virtual void SendAPI(APIRequest request) = 0;
    virtual void PrepareLegacyReply(LegacyReply& reply, const std::string& responseText, int statusCode) = 0;

private:
    template <class TResponse>
    static LegacyRequest MakeLegacy(WebRequestMethod method, std::string endPoint,
                                    std::function<nlohmann::json()> makeBody,
                                    ResponseHandler<TResponse> handler) {
        LegacyRequest request{method, std::move(endPoint), std::move(makeBody), nullptr};
        if (handler) request.Reply = std::make_shared<detail::LegacyReplyOf<TResponse>>(std::move(handler));
        return request;
    }
    template <class TData>
    static APIRequest MakeAPI(WebRequestMethod method, std::string endPoint,
                              std::function<nlohmann::json()> makeBody, APIResponseHandler<TData> handler,
                              bool includeAuthHeader, bool insertAPIVersion, bool logCall) {
        APIRequest request{method,  std::move(endPoint), std::move(makeBody),
                           nullptr, includeAuthHeader,   insertAPIVersion,
                           logCall};
        if (handler) request.Reply = std::make_shared<detail::ApiReplyOf<TData>>(std::move(handler));
        return request;
    }
};

}  // namespace skyrend::data
