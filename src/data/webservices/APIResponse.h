#pragma once
// The reply of the API convention: a 2xx body is the result record itself (`Data`); any other status
// carries the error object {"status", "message", "messageParams", "stack"}.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"

namespace skyrend::data {

struct APIResponseBase {
    std::string ResponseText;
    int StatusCode = 0;
    std::string ErrorMessage;
    std::optional<std::vector<std::string>> ErrorMessageParams;
    std::string StackTrace;

    static void Describe(zarvo::BuilderOf<APIResponseBase> auto& t) {
        t.Name("APIResponse")
            .Field("status", &APIResponseBase::StatusCode)
            .Field("message", &APIResponseBase::ErrorMessage)
            .Field("messageParams", &APIResponseBase::ErrorMessageParams)
            .Field("stack", &APIResponseBase::StackTrace);
    }
};

template <class T>
struct APIResponse : APIResponseBase {
    std::shared_ptr<T> Data;

    APIResponse() = default;
    APIResponse(std::shared_ptr<T> data, int status, std::string responseText) : Data(std::move(data)) {
        StatusCode = status;
        ResponseText = std::move(responseText);
    }

    bool Success() const {
        return (StatusCode >= 200 && StatusCode <= 299 && Data != nullptr) || StatusCode == 204;
    }
};

// The data of a reply that carries no record of its own: any 2xx JSON object reads as one.
struct NoData {
    static void Describe(zarvo::BuilderOf<NoData> auto& t) { t.Name("NoData"); }
};

template <class T>
using APIResponseHandler = std::function<void(const APIResponse<T>& response)>;

}  // namespace skyrend::data
