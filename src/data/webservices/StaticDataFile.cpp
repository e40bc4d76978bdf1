/*
 * Stores a static data reply as text and turns it back into a document. The file name alone picks
 * the format: a text name holds the reply itself, another name wraps it in a binary record.
 * ReadDocument chains the steps, Read then ParseDocument, and reports failure as a null document
 * instead of an exception from parsing.
 */
#include "data/webservices/StaticDataFile.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "data/webservices/LogRedaction.h"
#include "data/webservices/StaticDataResponse.h"

namespace skyrend::data {

StorageResponse StaticDataFile::Write(IStorageService& storage, std::string_view fileName,
                                      const std::string& text) {
    // Read makes the same test on the same name, so both must change together or stored files
    // would be read in the wrong format.
    if (IStorageService::IsTextFileName(fileName)) {
        return storage.Write(text, LocationDirectory::AppData, fileName);
    }
    return storage.Write(StaticDataFile{text}, LocationDirectory::AppData, fileName);
}

StorageResponse StaticDataFile::Read(IStorageService& storage, std::string_view fileName,
                                     std::optional<std::string>& text) {
    // Clears the caller's old value first, since the binary branch below assigns only when a
    // record came back.
    text.reset();
    if (IStorageService::IsTextFileName(fileName)) {
        return storage.Read(text, LocationDirectory::AppData, fileName);
    }
    std::optional<StaticDataFile> file;
    StorageResponse result = storage.Read(file, LocationDirectory::AppData, fileName);
    if (file) text = std::move(file->Text);
    return result;
}

std::shared_ptr<StaticData> StaticDataFile::ReadDocument(IStorageService& storage, std::string_view fileName,
                                                         zarvo::IZarvoLog* log,
                                                         std::string_view missingMessage) {
    std::optional<std::string> text;
    const StorageResponse result = Read(storage, fileName, text);
    // A successful result without text counts as missing too, which keeps the dereference below
    // valid.
    if (!result.IsSuccess() || !text) {
        if (log) log->Log("{0}", zarvo::LogArgs{std::string(missingMessage)});
        return nullptr;
    }
    return ParseDocument(*text, log);
}

std::shared_ptr<StaticData> StaticDataFile::ParseDocument(const std::string& text, zarvo::IZarvoLog* log) {
    try {
        StaticDataResponse stored;
        ReadRecord(nlohmann::json::parse(text), stored);
        // Null without a warning when the text parses but no document was set, so a null return is
        // not always logged.
        return stored.StaticData;
    } catch (const std::exception& e) {
        if (log) {
            log->LogWarning(
                "{0}", zarvo::LogArgs{
                           "Cached StaticDataResponse json string could not be deserialized. Exception: " +
                           LogRedaction::ExceptionText(e)});
        }
        return nullptr;
    }
}

}  // namespace skyrend::data
