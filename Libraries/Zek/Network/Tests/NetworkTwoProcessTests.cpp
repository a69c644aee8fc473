// A blocking remote call between two processes over 127.0.0.1. The test program starts itself again
// as the other process: with ZEK_NETWORK_ECHO_PEER_PORT set, the environment below serves an "echo"
// service on that port until its first connection ends, then exits (no test runs in it).

#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/Tests/NetworkMessageTestSupport.h"
#include "Zek/Network/native/SocketIo.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/Tests/ChildTestProcess.h"

#include <csignal>

namespace zek
{
namespace
{
using namespace networktest;

constexpr const char* peerPortVariable = "ZEK_NETWORK_ECHO_PEER_PORT";

int runEchoPeer (int port)
{
    ScopedNetworkModel model;
    int exitCode = 0;

    {
        Program program ("network echo peer");
        JobService echo ("echo");
        program.addService (echo);
        echo.start();

        TestServer server (port);
        server.routeEnvelopes = true;
        ExecutionContext context;

        // The server belongs to the echo service, as a launcher's belongs to its service: started,
        // updated and stopped on the thread that also executes what its connections deliver (a
        // hello changes the description of the connection that the update takes over).
        bool started = false;

        if (! echo.run ([&] { started = server.start (context); }) || ! started)
            exitCode = 2;

        bool served = false;
        auto start = juce::Time::getMillisecondCounter();

        while (exitCode == 0 && juce::Time::getMillisecondCounter() - start < 30000)
        {
            int numConnections = 0;

            if (! echo.run ([&] { server.update(); numConnections = server.connections.getNumElements(); }))
                exitCode = 3;

            // A connection that came and went between two updates is added and removed by one
            // update: it counts as served although numConnections never showed it.
            if (server.numConnectionsAdded > 0)
                served = true;

            if (served && numConnections == 0)
                break;

            juce::Thread::sleep (10);
        }

        echo.run ([&] { server.stop (context); });
        echo.stop (4000);
    }

    return exitCode;
}

class EchoPeerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        if (auto* port = std::getenv (peerPortVariable))
            std::exit (runEchoPeer (std::atoi (port)));
    }
};

[[maybe_unused]] auto* const echoPeerEnvironment = ::testing::AddGlobalTestEnvironment (new EchoPeerEnvironment);

//==============================================================================
/** This test program started again as the echo peer (the peer needs one test selected so that its
    environment is set up). */
class EchoPeerProcess : public zek::test::ChildTestProcess
{
public:
    explicit EchoPeerProcess (int port)
        : ChildTestProcess (juce::File::getSpecialLocation (juce::File::currentExecutableFile),
                            "NetworkFraming.ReaderCutsFramesFedInPiecesOfAnySize",
                            { std::string (peerPortVariable) + "=" + std::to_string (port) })
    {
    }
};

/** Relays one connection from a local port to the peer's port, keeping the bytes sent to the peer. */
class ByteRelay : public juce::Thread
{
public:
    explicit ByteRelay (int targetPortToUse) : juce::Thread ("ByteRelay"), targetPort (targetPortToUse) {}
    ~ByteRelay() override       { stopThread (4000); }

    juce::MemoryBlock getCaptured() const
    {
        const juce::ScopedLock sl (lock);
        return captured;
    }

    LocalListener listener;

    void run() override
    {
        std::unique_ptr<juce::StreamingSocket> client;

        while (client == nullptr && ! threadShouldExit())
            if (socketio::waitForReadiness (listener.socket.getRawSocketHandle(), false, 50).readable)
                client = listener.accept();

        // The peer may still be starting: try for up to 20 s.
        juce::StreamingSocket peer;

        for (int i = 0; i < 200 && ! threadShouldExit() && ! peer.connect ("127.0.0.1", targetPort, 100); ++i)
            wait (100);

        if (client == nullptr || ! peer.isConnected())
            return;

        juce::HeapBlock<char> buffer (65536);

        while (! threadShouldExit())
        {
            if (! forward (*client, peer, buffer, true) || ! forward (peer, *client, buffer, false))
                break;

            wait (1);
        }
    }

private:
    int targetPort;
    juce::CriticalSection lock;
    juce::MemoryBlock captured;

    bool forward (juce::StreamingSocket& from, juce::StreamingSocket& to, juce::HeapBlock<char>& buffer, bool capture)
    {
        int n = 0;
        auto status = socketio::readAvailable (from.getRawSocketHandle(), buffer.get(), 65536, n);

        if (status == socketio::ReadStatus::nothingYet)
            return true;

        if (status != socketio::ReadStatus::data)
            return false;

        if (capture)
        {
            const juce::ScopedLock sl (lock);
            captured.append (buffer.get(), (size_t) n);
        }

        return socketio::writeAll (to.getRawSocketHandle(), buffer.get(), (size_t) n, 5000, nullptr);
    }
};

/** The envelope of the frame at offset in bytes (header checked), and the offset after it. */
bool readFrameEnvelope (const juce::MemoryBlock& bytes, size_t& offset, juce::String& source, juce::String& target,
                        MessageStates& messages)
{
    if (offset + 8 > bytes.getSize())
        return false;

    auto* b = static_cast<const juce::uint8*> (bytes.getData()) + offset;
    auto size = juce::ByteOrder::littleEndianInt (b + 4);

    if (juce::ByteOrder::littleEndianInt (b) != 0xF2B49E2Cu || offset + 8 + size > bytes.getSize())
        return false;

    offset += 8 + size;
    return readMessageEnvelope (b + 8, size, source, target, messages);
}

juce::String classOf (const StatePtr& state)
{
    auto* expression = state != nullptr ? state->getClassExpression() : nullptr;
    return expression != nullptr ? expression->getName() : juce::String();
}

using NetworkTwoProcessTest = NetworkMessageTest;

TEST_F (NetworkTwoProcessTest, ABlockingRemoteCallAndItsStatusCrossToAnotherProcess)
{
    auto peerPort = findFreePort();
    EchoPeerProcess peer (peerPort);
    ASSERT_TRUE (peer.started);

    ByteRelay relay (peerPort);
    relay.startThread();

    {
        Program program ("network tests");
        JobService caller ("caller");
        program.addService (caller);
        ASSERT_TRUE (caller.start());

        NetworkClient client;
        DecodingListener decoding;
        client.connection.setListener (&decoding);
        client.connection.description.setValue ("two-process caller");
        client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", relay.listener.port));
        ASSERT_TRUE (client.waitUntilConnected (5000));

        auto* toEcho = client.connection.getMessageProcessor ("caller", "echo");
        EXPECT_EQ (callEcho (caller, *toEcho, "across", 20000), "success: echo: across");

        client.stop (4000);
        client.connection.setListener (nullptr);
        caller.stop (4000);
    }

    // The peer ends by itself once its connection is gone.
    EXPECT_EQ (peer.waitForExit (10000), 0);
    relay.stopThread (4000);

    // On the wire: the hello, then the call, each one frame: magic 2C 9E B4 F2, little-endian size.
    auto bytes = relay.getCaptured();
    ASSERT_GE (bytes.getSize(), 8u);
    const juce::uint8 magicBytes[] = { 0x2C, 0x9E, 0xB4, 0xF2 };
    EXPECT_EQ (std::memcmp (bytes.getData(), magicBytes, 4), 0);

    size_t offset = 0;
    juce::String source, target;
    MessageStates messages;
    ASSERT_TRUE (readFrameEnvelope (bytes, offset, source, target, messages));
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (classOf (messages[0]), "NetworkClientHelloMessage");

    messages.clear();
    ASSERT_TRUE (readFrameEnvelope (bytes, offset, source, target, messages));
    EXPECT_EQ (source, "caller");
    EXPECT_EQ (target, "echo");
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (classOf (messages[0]), "NetworkTestEchoCall");
    EXPECT_EQ (offset, bytes.getSize());
}

} // namespace
} // namespace zek
