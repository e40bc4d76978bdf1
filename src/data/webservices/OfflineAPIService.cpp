/*
 * Does its main work once, in the constructor, which hands a stored static data document to the
 * data service. After that, static data requests get a fixed success reply, and legacy reply texts
 * can still be parsed. The dependencies are shared pointers that may be null, so they are tested
 * before use, and exceptions from configuring or parsing are logged instead of reaching the
 * caller.
 */
#include "data/webservices/OfflineAPIService.h"

#include <exception>

#include "data/webservices/APIConstants.h"
#include "data/webservices/LogRedaction.h"
#include "data/webservices/StaticDataFile.h"
#include "data/webservices/StaticDataResponse.h"

namespace skyrend::data {

using zarvo::LogArgs;

OfflineAPIService::OfflineAPIService(std::shared_ptr<zarvo::IZarvoLog> logHandler,
                                     std::shared_ptr<IStorageService> storageService,
                                     std::shared_ptr<IDataService> dataService,
                                     std::shared_ptr<APISettings> settings,
                                     std::shared_ptr<zarvo::CallbackDispatcher> callbackDispatcher)
    : _logHandler(std::move(logHandler)),
      _storageService(std::move(storageService)),
      _settings(std::move(settings)),
      _dataService(std::move(dataService)),
      _callbackDispatcher(std::move(callbackDispatcher)) {
    // A missing dependency is reported but does not stop construction, which is why the other
    // methods test the pointers again.
    if (_logHandler) {
        if (!_settings) _logHandler->LogError("Unable to get settings!", LogArgs{});
        if (!_dataService) _logHandler->LogError("Data service not injected!", LogArgs{});
        if (!_callbackDispatcher) _logHandler->LogError("Unable to find callback dispatcher", LogArgs{});
        // Legitimate on the dedicated server, whose static data comes from its content folder.
        if (!_storageService)
            _logHandler->Log("No storage service: the static data is neither read from nor kept in a file",
                             LogArgs{});
    }
    // Must follow the member initialization, since it works through the stored pointers.
    LoadStoredDocument();
}

void OfflineAPIService::LoadStoredDocument() {
    if (!_settings || !_storageService) return;
    const std::shared_ptr<StaticData> document =
        StaticDataFile::ReadDocument(*_storageService, _settings->StaticDataFileName, _logHandler.get(),
                                     "No static data found in storage. Cannot continue boot.");
    if (!document || !_dataService) return;
    // If Configure throws, SetCDNURL is skipped and the constructor still completes.
    try {
        _dataService->Configure(document);
        _dataService->SetCDNURL(std::string());
    } catch (const std::exception& e) {
        if (_logHandler) _logHandler->LogException(e);
    }
}

// Releases only this object's shares. GetStaticData still answers afterwards, as it uses no
// member, and PrepareLegacyReply still parses but no longer logs.
void OfflineAPIService::Dispose() {
    _logHandler.reset();
    _storageService.reset();
    _settings.reset();
    _dataService.reset();
    _callbackDispatcher.reset();
}

void OfflineAPIService::GetStaticData(ResponseHandler<Response> onStaticDataReceived, bool, bool) {
    // An empty handler ends the call before a reply is built; both flags are ignored.
    if (!onStaticDataReceived) return;
    StaticDataResponse reply;
    reply.Initialize(true, APIConstants::StatusOK);
    reply.APISuccess = true;
    reply.ResponseText = "StaticDataNoChanges";
    onStaticDataReceived(reply);
}

void OfflineAPIService::PrepareLegacyReply(LegacyReply& reply, const std::string& responseText, int) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(responseText);
        // Valid JSON that is not an object, such as [1], leaves the reply untouched and logs
        // nothing. Malformed or empty text throws in parse and is logged below.
        if (parsed.is_object()) reply.Read(parsed);
    } catch (const std::exception& e) {
        if (_logHandler)
            _logHandler->LogError("{0}", LogArgs{"PrepareResponse could not read the reply: " +
                                                 LogRedaction::ExceptionText(e)});
    }
}

}  // namespace skyrend::data
