#include "data/webservices/APIErrorHandler.h"

#include "data/webservices/ClientEndpoints.h"

namespace skyrend::data {

APIErrorHandler::APIErrorHandler(std::shared_ptr<zarvo::IZarvoLog> logger,
                                 std::shared_ptr<IAPIService> apiService,
                                 std::shared_ptr<IMessageBox> messageBox)
    : _logger(std::move(logger)), _apiService(std::move(apiService)), _messageBox(std::move(messageBox)) {
    if (_apiService) {
        _apiService->AddPostError(PostErrorHandler(this, &APIErrorHandler::OnPostError));
    } else if (_logger) {
        _logger->LogError("Unable to find api service!", zarvo::LogArgs{});
    }
    if (!_messageBox && _logger) _logger->LogError("Unable to find message box", zarvo::LogArgs{});
}

APIErrorHandler::~APIErrorHandler() {
    Dispose();
}

void APIErrorHandler::Describe(zarvo::TypeBuilder<APIErrorHandler>& t) {
    t.Name("APIErrorHandler")
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<IAPIService>,
                     std::shared_ptr<IMessageBox>>();
}

void APIErrorHandler::OnPostError(const std::string& endPoint,
                                  const std::shared_ptr<const ErrorResponse>& error) {
    if (endPoint == ClientEndpoints::AccountEndpoints::Access ||
        endPoint == SharedEndpoints::StaticDataEndPoints::StaticData ||
        endPoint == ClientEndpoints::UserEndpoints::EditAlias) {
        return;
    }
    if (_messageBox)
        _messageBox->Show(Title, error ? error->Message : std::string(UnknownError), MessageBoxType::Confirm);
}

void APIErrorHandler::Dispose() {
    if (_apiService) _apiService->RemovePostError(PostErrorHandler(this, &APIErrorHandler::OnPostError));
    _apiService.reset();
    _messageBox.reset();
}

}  // namespace skyrend::data
