// wss against the test peer serving a throw-away certificate: verification of the chain and of the host.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "online/socketio/SocketIOClient.h"
#include "support/RecordingLog.h"
#include "support/TestCertificate.h"
#include "support/online/NodePeer.h"

namespace skyrend::online {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Trust in the certificate and a matching host are varied separately, so the two failing rows each
// break just one of the conditions.
struct TlsCase {
    const char* Name;
    const char* SubjectAltNames;
    bool TrustTheCertificate;
    bool Connects;
};

TEST(SocketIOTls, ConnectsOnlyToAVerifiedCertificateForTheHost) {
    for (const TlsCase& c : {TlsCase{"trusted, right host", "IP:127.0.0.1", true, true},
                             TlsCase{"untrusted", "IP:127.0.0.1", false, false},
                             TlsCase{"trusted, other host", "DNS:other.test", true, false}}) {
        SCOPED_TRACE(c.Name);
        data::test::TestCertificate certificate(c.SubjectAltNames);
        test::NodePeer peer("/socket.io/", certificate.CertificatePath(), certificate.PrivateKeyPath());
        ASSERT_TRUE(peer.Running()) << peer.Failure();
        SocketIOOptions options;
        // Without this the certificate is unknown to the client, which is what the "untrusted" row
        // depends on.
        if (c.TrustTheCertificate)
            options.ExtraCertificateAuthorityPem = ReadFile(certificate.CertificatePath());
        auto log = std::make_shared<skyrend::test::RecordingLog>();
        SocketIOClient client(log, options);
        std::vector<SocketIOPacket> hellos;
        client.Connect(peer.BaseUrl() + "/socket.io/", {});
        client.On("hello", [&](const SocketIOPacket& packet) { hellos.push_back(packet); });
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The loop ends at the first hello or the first warning, so a refused handshake does not
        // use up the full ten seconds; the deadline only bounds a run in which neither arrives.
        while (hellos.empty() && log->Count(zarvo::LogLevel::Warning) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            client.Update();
            std::this_thread::sleep_for(2ms);
        }
        // A hello must arrive exactly when the row expects a connection. A refused row has to end
        // with no packet and no connection, and the check below also demands a logged warning, so
        // a silent timeout does not pass.
        EXPECT_EQ(!hellos.empty(), c.Connects);
        EXPECT_EQ(client.Connected(), c.Connects);
        if (!c.Connects) {
            EXPECT_GE(log->Count(zarvo::LogLevel::Warning), 1) << "a refused handshake is a socket error";
        }
        client.Disconnect();
    }
}

}  // namespace
}  // namespace skyrend::online
