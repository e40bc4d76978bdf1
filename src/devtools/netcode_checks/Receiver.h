#pragma once
// A message listener of the self-tests, for a server or a client: it writes its line, reads and checks the
// body the scenario asks for, and counts the message last, so a listener whose check fails counts nothing.
// Runs on the engine's workers; the scenario reads the count and the bytes from its own thread.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "devtools/netcode_checks/Tests.h"
#include "netcode/io/DataReader.h"
#include "netcode/server/IServerClient.h"

namespace vireo::debug {

class Receiver final : public Held {
public:
    enum class Body {
        None,   // nothing read
        Bytes,  // BodyLength bytes, kept as the last body
        Byte,   // one byte, appended to the received numbers and written after the line
        Text,   // a string that must equal the expected text
    };
    static constexpr std::int32_t BodyLength = 4096;

    // An empty line writes nothing.
    Receiver(Tests& suite, std::string line, Body body = Body::None, std::string expected = {})
        : _suite(suite), _line(std::move(line)), _body(body), _expected(std::move(expected)) {}

    // A client message's reader stands on the client header's snapshot acknowledgement, which comes before
    // the body.
    void OnServerMessage(IServerClient&, DataReader& reader) {
        _suite.OnWorker([&] {
            reader.ReadUInt16();
            Receive(reader);
        });
    }
    void OnClientMessage(DataReader& reader) {
        _suite.OnWorker([&] { Receive(reader); });
    }

    std::int32_t Count() const { return _count.load(); }
    void ResetCount() { _count = 0; }
    // The last body (Bytes) or the numbers in the order received (Byte).
    std::vector<std::uint8_t> Received() const {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    void Receive(DataReader& reader) {
        switch (_body) {
            case Body::None:
                WriteLine(_line);
                break;
            case Body::Bytes: {
                std::vector<std::uint8_t> bytes(BodyLength);
                reader.ReadBytes(bytes, BodyLength);
                {
                    std::lock_guard lock(_mutex);
                    _received = std::move(bytes);
                }
                WriteLine(_line);
                break;
            }
            case Body::Byte: {
                const std::uint8_t value = reader.ReadByte();
                WriteLine(_line + std::to_string(value));
                std::lock_guard lock(_mutex);
                _received.push_back(value);
                break;
            }
            case Body::Text:
                WriteLine(_line);
                Tests::Assert(reader.ReadString() == _expected, "");
                break;
        }
        ++_count;
    }
    void WriteLine(const std::string& line) {
        if (!line.empty()) _suite.Console().Log("{0}", line);
    }

    Tests& _suite;
    const std::string _line;
    const Body _body;
    const std::string _expected;
    std::atomic<std::int32_t> _count{0};
    mutable std::mutex _mutex;
    std::vector<std::uint8_t> _received;
};

}  // namespace vireo::debug
