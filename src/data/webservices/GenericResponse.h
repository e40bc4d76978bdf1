#pragma once
// The outcome of an operation that does not come from HTTP (the socket services report with it).

#include <string>
#include <utility>

namespace skyrend::data {

class IResponse {
public:
    virtual ~IResponse() = default;
    virtual bool Success() const = 0;
    virtual const std::string& ErrorMessage() const = 0;
};

class GenericResponse : public IResponse {
public:
    // A failure with its text.
    explicit GenericResponse(std::string errorMessage) : _errorMessage(std::move(errorMessage)) {}
    GenericResponse(bool success, std::string errorMessage)
        : _success(success), _errorMessage(std::move(errorMessage)) {}

    static GenericResponse Successful() { return GenericResponse(true, {}); }

    bool Success() const override { return _success; }
    const std::string& ErrorMessage() const override { return _errorMessage; }

private:
    bool _success = false;
    std::string _errorMessage;
};

}  // namespace skyrend::data
