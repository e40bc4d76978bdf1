/*
 * Makes a throwaway P-256 key and a self-signed server certificate, and writes both as PEM files
 * into a randomly named temporary folder. The constructor builds, signs and saves in that order,
 * throwing through one helper when a checked step fails. The destructor removes the folder, so the
 * object must outlive any use of its paths.
 */
#include "support/TestCertificate.h"

#include <memory>
#include <random>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace skyrend::data::test {

namespace {

// Taking the free function as a template argument keeps the deleter stateless, so these pointers
// need no stored function pointer.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION, X509_EXTENSION_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("Test certificate: ") + what);
}

void AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject because it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    ExtPtr extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    // X509_add_ext stores a copy, so the local extension is still freed here; -1 appends it at the
    // end.
    Require(extension != nullptr && X509_add_ext(cert, extension.get(), -1) == 1, "extension");
}

}  // namespace

TestCertificate::TestCertificate(const std::string& subjectAltNames) {
    std::random_device random;
    _folder = std::filesystem::temp_directory_path() /
              ("skyrend-tls-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(_folder);

    KeyPtr key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "key");
    CertPtr cert(X509_new());
    Require(cert != nullptr, "certificate");
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    // The mask keeps 31 bits, so the serial is never negative, even where long has 32 bits.
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(random() & 0x7fffffff));
    // Starting 60 seconds in the past tolerates a slightly slower clock; the certificate expires
    // an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    Require(X509_set_pubkey(cert.get(), key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Skyrend Test"), -1, -1, 0);
    // Copies the name, so the common name must be added first.
    Require(X509_set_issuer_name(cert.get(), name) == 1, "issuer");
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_alt_name, subjectAltNames);
    // Signing comes last because the signature covers all the fields and extensions above. It
    // returns the signature's size, hence the test for more than zero.
    Require(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    BioPtr certFile(BIO_new_file(CertificatePath().c_str(), "w"));
    Require(certFile != nullptr && PEM_write_bio_X509(certFile.get(), cert.get()) == 1, "certificate file");
    BioPtr keyFile(BIO_new_file(PrivateKeyPath().c_str(), "w"));
    // The null cipher writes the key unencrypted, so it loads without a passphrase.
    Require(keyFile != nullptr && PEM_write_bio_PrivateKey(keyFile.get(), key.get(), nullptr, nullptr, 0,
                                                           nullptr, nullptr) == 1,
            "key file");
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(_folder, ignored);
}

}  // namespace skyrend::data::test
