// Replays the checked-in seed corpus of the connection-layer fuzzers through their entry functions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "netcode/connection/NetcodePrivateConnectToken.h"
#include "netcode/connection/PacketIO.h"
#include "netcode_connection/ConnectionFuzzEntries.h"

namespace vireo::connection {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The root comes from a macro the build has to define, and each fuzz target has its own subfolder
// below it.
const fs::path CorpusRoot = SKYREND_CONNECTION_CORPUS_DIR;

// Binary mode keeps newline bytes as they are. A path that cannot be opened gives an empty vector,
// not an error.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ConnectionFuzzCorpusTest, EveryCorpusFileRunsCleanThroughItsEntry) {
    struct Target {
        const char* folder;
        bool (*entry)(const std::uint8_t*, std::size_t);
    };
    const Target targets[] = {
        {"packets", &fuzz::FuzzPacketReader},
        {"public_token", &fuzz::FuzzPublicConnectToken},
        {"private_token", &fuzz::FuzzPrivateConnectToken},
    };
    for (const auto& target : targets) {
        std::size_t files = 0;
        // A missing folder makes the iterator throw, which fails the test as well.
        for (const auto& file : fs::directory_iterator(CorpusRoot / target.folder)) {
            const Bytes bytes = ReadFile(file.path());
            EXPECT_TRUE(target.entry(bytes.data(), bytes.size())) << file.path();
            ++files;
        }
        // Without this floor an emptied folder would pass, since the loop body would never run.
        EXPECT_GE(files, 2u) << target.folder;
    }
}

TEST(ConnectionFuzzCorpusTest, SeedRequestIsValidForTheFuzzServer) {
    const Bytes bytes = ReadFile(CorpusRoot / "packets" / "connection_request.bin");
    const auto request = PacketIO::ReadConnectionRequest(bytes, fuzz::FuzzProtocolID);
    ASSERT_TRUE(request);
    // Expiration and sequence number are taken from the request's clear fields, so decryption
    // succeeds only if they agree with the values the private token was sealed with. The seed
    // therefore has to be regenerated when the fuzz key or protocol ID changes.
    const auto token =
        NetcodePrivateConnectToken::Decrypt(request->ConnectTokenBytes, fuzz::FuzzProtocolID,
                                            request->Expiration, request->TokenSequenceNum, fuzz::FuzzKey());
    ASSERT_TRUE(token);
    EXPECT_EQ(token->ConnectServers.at(0).Endpoint, fuzz::FuzzServerEndpoint());
}

}  // namespace
}  // namespace vireo::connection
