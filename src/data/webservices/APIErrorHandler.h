#pragma once
// Shows a message box for a failed enveloped call that the transport reports (its worker-thread path
// only), except for the login, the static data and the alias edit, whose callers report their own errors.

#include <memory>
#include <string>

#include "data/webservices/IAPIService.h"
#include "data/webservices/IMessageBox.h"
#include "foundation/di/IDisposable.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::data {

class APIErrorHandler : public zarvo::IDisposable {
public:
    static constexpr const char* Title = "Error";
    static constexpr const char* UnknownError = "Unknown error occurred";

    APIErrorHandler(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<IAPIService> apiService,
                    std::shared_ptr<IMessageBox> messageBox);
    ~APIErrorHandler() override;

    void OnPostError(const std::string& endPoint, const std::shared_ptr<const ErrorResponse>& error);
    void Dispose() override;

    static void Describe(zarvo::TypeBuilder<APIErrorHandler>& t);

private:
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<IAPIService> _apiService;
    std::shared_ptr<IMessageBox> _messageBox;
};

}  // namespace skyrend::data
