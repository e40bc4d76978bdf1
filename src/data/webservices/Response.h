#pragma once
// The legacy reply envelope {"success", "error", "data"}: `Response` holds the envelope and what the
// transport knows about the exchange; each endpoint's reply derives from it and adds its "data" member.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct DebugErrorResponse {
    std::int32_t Line = 0;
    std::string File;
    std::string Class;
    std::optional<std::vector<std::string>> Trace;

    static void Describe(zarvo::BuilderOf<DebugErrorResponse> auto& t) {
        t.Name("DebugErrorResponse")
            .Field("line", &DebugErrorResponse::Line)
            .Field("file", &DebugErrorResponse::File)
            .Field("class", &DebugErrorResponse::Class)
            .Field("trace", &DebugErrorResponse::Trace);
    }
};

struct ErrorResponse {
    // The localisation key of a reply that could not be read.
    static constexpr const char* ResponseErrorMessage = "api/responseerror";

    std::int32_t PlatformCode = 0;
    std::string Message;  // "api/<group>.<reason>"
    std::optional<std::vector<std::string>> MessageParams;
    std::shared_ptr<DebugErrorResponse> Debug;

    std::string ToString() const;  // the JSON form

    static void Describe(zarvo::BuilderOf<ErrorResponse> auto& t) {
        t.Name("ErrorResponse")
            .Field("platform_code", &ErrorResponse::PlatformCode)
            .Field("message", &ErrorResponse::Message)
            .Field("messageParams", &ErrorResponse::MessageParams)
            .Field("debug", &ErrorResponse::Debug);
    }
};

class Response {
public:
    virtual ~Response() = default;

    std::string ResponseText;
    int StatusCode = 0;
    bool HasData = false;
    bool APISuccess = false;
    std::shared_ptr<ErrorResponse> Error;

    bool Success() const { return APISuccess && HasData && StatusCode == 200; }
    void Initialize(bool hasData, int statusCode) {
        HasData = hasData;
        StatusCode = statusCode;
    }
    std::string ToString() const { return ResponseText.empty() ? "NULL" : ResponseText; }

    static void Describe(zarvo::BuilderOf<Response> auto& t) {
        t.Name("Response").Field("success", &Response::APISuccess).Field("error", &Response::Error);
    }
};

template <class T>
using ResponseHandler = std::function<void(const T& response)>;

}  // namespace skyrend::data
