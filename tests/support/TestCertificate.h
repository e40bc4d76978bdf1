#pragma once
// A throw-away self-signed server certificate and its private key, generated at test time into a folder
// that is removed afterwards. The certificate also serves as the trusted root handed to the client.

#include <filesystem>
#include <string>

namespace skyrend::data::test {

class TestCertificate {
public:
    // subjectAltName entries, e.g. "IP:127.0.0.1,DNS:localhost".
    explicit TestCertificate(const std::string& subjectAltNames);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string CertificatePath() const { return (_folder / "server.crt").string(); }
    std::string PrivateKeyPath() const { return (_folder / "server.key").string(); }

private:
    std::filesystem::path _folder;
};

}  // namespace skyrend::data::test
