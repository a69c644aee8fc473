#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClient.h"
#include "Zek/Network/Tests/NetworkTestSupport.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

namespace zek
{
namespace
{
using namespace networktest;

using NetworkClientTest = standardtest::StandardModelTest;

/** The texts of the frames that are not envelopes (the test's own payloads), in order. */
juce::StringArray rawTexts (const std::vector<TestServer::Frame>& frames)
{
    juce::StringArray texts;

    for (auto& f : frames)
        if (f.block.getSize() > 0 && static_cast<const char*> (f.block.getData())[0] == '#')
            texts.add (f.block.toString());

    return texts;
}

juce::MemoryBlock text (const juce::String& t)
{
    return juce::MemoryBlock (t.toRawUTF8(), t.getNumBytesAsUTF8());
}

TEST_F (NetworkClientTest, ReconnectsAfterAServerRestartAndWritesWhatWasQueuedInOrder)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));
    ASSERT_TRUE (client.waitUntilConnected (3000));
    ASSERT_TRUE (server.updateUntil ([&] { return server.connections.getNumElements() == 1; }));

    server.stop (context);
    ASSERT_TRUE (waitFor ([&] { return ! client.isConnected(); }));

    for (auto t : { "#1", "#2", "#3" })
        EXPECT_TRUE (client.connection.queueMessage (text (t)));

    auto restart = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (server.start (context));
    ASSERT_TRUE (client.waitUntilConnected (3000));
    EXPECT_LE ((int) (juce::Time::getMillisecondCounter() - restart), 1500);

    ASSERT_TRUE (server.updateUntil ([&] { return rawTexts (server.getFrames()).size() == 3; }));
    EXPECT_EQ (rawTexts (server.getFrames()), linesOf ({ "#1", "#2", "#3" }));
}

TEST_F (NetworkClientTest, EveryConnectionStartsWithTheHelloMessage)
{
    TestServer server (findFreePort());
    RecordingContext context;
    ASSERT_TRUE (server.start (context));

    NetworkClient client;
    client.connection.description.setValue ("console 7");
    EXPECT_TRUE (client.connection.queueMessage (text ("#queued before connecting")));
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));

    ASSERT_TRUE (server.updateUntil ([&] { return server.getFrames().size() == 2; }));
    auto frames = server.getFrames();

    juce::String source, target;
    MessageStates messages;
    ASSERT_TRUE (readMessageEnvelope (frames[0].block, source, target, messages));
    EXPECT_EQ (target, "");
    ASSERT_EQ (messages.size(), 1u);
    EXPECT_EQ (messages[0]->getClassExpression()->getName(), "NetworkClientHelloMessage");
    EXPECT_TRUE (messages[0]->toString().contains ("console 7"));
    EXPECT_EQ (frames[1].block.toString(), "#queued before connecting");
}

TEST_F (NetworkClientTest, StoppingAClientThatNeverConnectedReportsNothing)
{
    RecordingContext context;
    NetworkClient client;
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", findFreePort()));
    juce::Thread::sleep (50);
    client.stop (6000);
    EXPECT_FALSE (client.isConnected());
    EXPECT_FALSE (client.waitUntilConnected (100));
}

TEST_F (NetworkClientTest, AFullSendQueueRefusesAndDropsASlowPeer)
{
    // A peer that accepts but never reads: the kernel's buffers fill, then the queue.
    LocalListener listener;
    NetworkClient client;
    client.connection.setMaxQueuedBytes (4 << 20);
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", listener.port));
    auto peer = listener.accept();
    ASSERT_TRUE (client.waitUntilConnected (3000));

    auto chunk = makePattern (1 << 20);
    bool refused = false;

    for (int i = 0; i < 200 && ! refused; ++i)
    {
        refused = ! client.connection.queueMessage (chunk);
        juce::Thread::sleep (1);
    }

    EXPECT_TRUE (refused);
    EXPECT_LE (client.connection.getQueuedBytes(), (juce::int64) (4 << 20));
    // The slow peer is given up (the client then connects again: the listener is still there).
    EXPECT_TRUE (waitFor ([&] { return listener.accept() != nullptr; }));
}

} // namespace
} // namespace zek
