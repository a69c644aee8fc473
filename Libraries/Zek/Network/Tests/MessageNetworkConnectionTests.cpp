/*
 * Covers the connection that turns received bytes into messages for services, from its class
 * declarations to a call over a real socket. Most tests skip the network: they build a block with
 * envelopeOf, pass it to processReceivedData, and look at the services' queues, the connection's
 * processors or the captured trace lines. A received message is queued by the service it names and
 * executed later on that service's thread. Two tests make processors on one thread while the
 * owner's thread changes the connection, and the last runs client and server together.
 */
#include "Zek/Atomic/Tests/AtomicTestSupport.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Network/MessageEnvelope.h"
#include "Zek/Network/NetworkClientHelloMessage.h"
#include "Zek/Network/NetworkTrace.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"
#include "Zek/Network/Tests/NetworkMessageTestSupport.h"

#include <atomic>
#include <functional>
#include <thread>

namespace zek
{
namespace
{
using namespace networktest;
using declarationstest::ExpectedClass;
using declarationstest::expectDeclaration;

using MessageNetworkConnectionTest = NetworkMessageTest;

// Packs one message as it would arrive from a peer. A failed write is reported with EXPECT_TRUE,
// because the ASSERT macros cannot be used in a function that returns a value.
juce::MemoryBlock envelopeOf (const Message& message, const juce::String& source, const juce::String& target)
{
    juce::MemoryBlock block;
    EXPECT_TRUE (writeMessageEnvelope ({ Object::exportState (message, false, true) }, source, target, block));
    return block;
}

TEST_F (MessageNetworkConnectionTest, TheConnectionClassesAreDeclaredWithTheirVariables)
{
    // Shared by two rows of the table below, since MessageNetworkConnection is expected to declare
    // the same variables as its base and no more.
    const std::vector<std::pair<const char*, const char*>> connectionVariables
        { { "hostName", "String" }, { "boundPort", "NetworkPort" }, { "port", "NetworkPort" }, { "description", "String" } };

    const ExpectedClass table[] =
    {
        { "NetworkMessageProcessor", "MessageProcessor", false, { { "name", "String" } } },
        { "NetworkConnection", "Object", false, connectionVariables },
        { "MessageNetworkConnection", "NetworkConnection", false, connectionVariables },
        { "NetworkClient", "Object", false, { { "connection", "MessageNetworkConnection" } } },
        { "NetworkServer", "Object", true, { { "running", "Boolean" }, { "connections", "OwnedVector(NetworkConnection)" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // Created through the registered class instead of a constructor call with a name, so the
    // default target service is empty.
    std::unique_ptr<Object> created (findClass ("MessageNetworkConnection")->createObject());
    auto* connection = dynamic_cast<MessageNetworkConnection*> (created.get());
    ASSERT_NE (connection, nullptr);
    EXPECT_FALSE (connection->isConnected());
    EXPECT_EQ (connection->getMagicNumber(), 0xF2B49E2Cu);
    EXPECT_EQ (connection->getDefaultTargetService(), "");

    auto* hello = findClass ("NetworkClientHelloMessage");
    ASSERT_NE (hello, nullptr);
    EXPECT_EQ (hello->getVariableDeclarationAt (hello->getNumVariables() - 1)->getName(), "description");
}

TEST_F (MessageNetworkConnectionTest, TheNetworkLibraryRegistersTheConnectionClassesAfterTheAddresses)
{
    auto* network = TopLevelLibrary::getInstance()->findLibrary ("Zek")->findLibrary ("Network");
    ASSERT_NE (network, nullptr);

    const char* const names[] = { "HostIdentifier", "NetworkPort", "NetworkAddress", "LocalIp", "LocalNetworkPort",
                                  "LocalNetworkAddress", "NetworkMessageProcessor", "NetworkConnection",
                                  "MessageNetworkConnection", "NetworkClientHelloMessage", "NetworkClient",
                                  "NetworkServer", "NetworkServerInformation", "NetworkBroadcaster" };
    // Must stop the test on a mismatch, because the loop below uses the class index to read the
    // names array.
    ASSERT_EQ (network->getNumClasses(), (int) std::size (names));

    // Compares the order as well as the names; a base such as NetworkConnection comes before the
    // class derived from it.
    for (int i = 0; i < network->getNumClasses(); ++i)
        EXPECT_EQ (network->getClassAt (i)->getClassExpressionText(), juce::String (names[i])) << i;
}

TEST_F (MessageNetworkConnectionTest, EnvelopesReachTheNamedServiceThroughOneProcessorPerPair)
{
    Program program ("network tests");
    JobService echo ("echo"), other ("other");
    program.addService (echo);
    program.addService (other);

    // The name given here is the service that receives envelopes whose target is empty.
    MessageNetworkConnection connection ("echo");
    NetworkTestEchoCall call ("x");

    connection.processReceivedData (envelopeOf (call, "caller", "echo"));
    connection.processReceivedData (envelopeOf (call, "caller", "echo"));
    connection.processReceivedData (envelopeOf (call, "second caller", ""));    // empty target: the default
    connection.processReceivedData (envelopeOf (call, "caller", "other"));
    connection.processReceivedData (envelopeOf (call, "caller", "nobody"));     // dropped silently

    // Two envelopes from "caller" and the one without a target make three. The one for "nobody" is
    // in neither queue.
    EXPECT_EQ (echo.getNumQueuedMessages(), 3);
    EXPECT_EQ (other.getNumQueuedMessages(), 1);

    juce::StringArray pairs;

    for (int i = 0; i < connection.getNumProcessors(); ++i)
    {
        auto* p = connection.getProcessor (i);
        pairs.add (p->getLocalServiceName() + "<" + p->getRemoteServiceName());
        EXPECT_EQ (p->getConnection(), &connection);
    }

    // Processors are listed in the order in which their pairs first arrived. The repeated pair
    // reused its processor, and the unknown target made none.
    EXPECT_EQ (pairs, linesOf ({ "echo<caller", "echo<second caller", "other<caller" }));
    // The lookup takes the local name first, then the remote one, and finds the processor that the
    // first envelope made.
    EXPECT_EQ (connection.getMessageProcessor ("echo", "caller"), connection.getProcessor (0));
}

TEST_F (MessageNetworkConnectionTest, AnUndecodableFrameIsOneErrorAndNothingQueued)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);
    RecordingContext errors;
    // Passes what the program reports on to the recording context, where the test can count the
    // lines.
    program.getExecutionContext().addView (std::make_unique<atomictest::Forward> (errors));

    MessageNetworkConnection connection ("echo");
    connection.processReceivedData (makePattern (40));

    EXPECT_EQ (echo.getNumQueuedMessages(), 0);
    EXPECT_EQ (errors.getLines().size(), 1);
    EXPECT_TRUE (errors.getLines()[0].startsWith ("Error: "));
}

TEST_F (MessageNetworkConnectionTest, IncomingMessagesAreTracedToTheDebugOutput)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);
    MessageNetworkConnection connection ("echo");

    NetworkTrace::ScopedEnable trace;
    ScopedDebugOutputCapture capture;
    connection.processReceivedData (envelopeOf (NetworkTestEchoCall ("traced"), "caller", "echo"));

    auto lines = capture.getLines();
    // Exactly one line for one message; the loop below relies on this count as its starting point.
    ASSERT_EQ (lines.size(), 1);
    EXPECT_TRUE (lines[0].startsWith ("== NETWORK == Process incoming message NetworkTestEchoCall")) << lines[0];
    EXPECT_TRUE (lines[0].contains ("traced")) << lines[0];

    // The messages that come many times a second stay out of the trace.
    for (auto* quiet : { "NetworkClockMessage", "DiffObjectSpaceMessage", "ControlEventMessage" })
    {
        auto state = Object::exportState (NetworkTestEchoCall ("ticking"), false, true);
        // Swaps the class name in an exported echo call, so the content is the same as in a traced
        // message and the name alone can keep it quiet.
        state->setClassExpression (ClassExpression::fromName (quiet));
        juce::MemoryBlock block;
        ASSERT_TRUE (writeMessageEnvelope ({ state }, "caller", "echo", block));
        connection.processReceivedData (block);
        // The count stays at the one line from the first message, so nothing was added for this
        // one.
        EXPECT_EQ (capture.getLines().size(), 1) << quiet << ": " << capture.getLines().joinIntoString ("\n");
    }
}

TEST_F (MessageNetworkConnectionTest, IncomingMessagesAreTracedOnlyWhenTheTraceIsOn)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);
    MessageNetworkConnection connection ("echo");
    ScopedDebugOutputCapture capture;

    {
        NetworkTrace::ScopedEnable trace;
        NetworkTrace::setEnabled (false);
        connection.processReceivedData (envelopeOf (NetworkTestEchoCall ("quiet"), "caller", "echo"));
    }

    EXPECT_TRUE (capture.getLines().isEmpty()) << capture.getLines().joinIntoString ("\n");
    // Delivery does not depend on the trace: the message is queued although no line was written.
    EXPECT_EQ (echo.getNumQueuedMessages(), 1);
}

TEST_F (MessageNetworkConnectionTest, TheTraceOfAWideMessageIsShortAndQuick)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);
    MessageNetworkConnection connection ("echo");
    NetworkTrace::ScopedEnable trace;
    ScopedDebugOutputCapture capture;

    // 320,000 entries and a long string: the line shows the start of it, in no more time than that.
    auto state = Object::exportState (NetworkTestEchoCall (juce::String::repeatedString ("s", 100000)), false, true);
    auto wide = makeState();
    wide->setType (State::Type::variables);

    for (int i = 0; i < 320000; ++i)
        wide->addUnnamedVariable (makeState ((juce::int64) i));

    state->addVariable ("wide", wide);
    const auto text = NetworkTrace::describe (*state, 3);
    // The 3 leaves room for the "..." that marks the cut.
    EXPECT_LE (text.length(), NetworkTrace::defaultMaxCharacters + 3);
    EXPECT_TRUE (text.endsWith ("...")) << text;

    juce::MemoryBlock block;
    ASSERT_TRUE (writeMessageEnvelope ({ state }, "caller", "echo", block));
    connection.processReceivedData (block);

    auto lines = capture.getLines();
    ASSERT_EQ (lines.size(), 1);
    // The bound is on the whole line, including the text in front of the description.
    EXPECT_LT (lines[0].length(), 600);
    EXPECT_TRUE (lines[0].startsWith ("== NETWORK == Process incoming message NetworkTestEchoCall")) << lines[0];

    // Depth and width as the short text of a State would show them, when it fits.
    auto small = makeState();
    small->setType (State::Type::variables);
    small->addVariable ("a", makeState ((juce::int64) 1));
    // The quotation mark inside the value checks that describe writes special characters just as
    // toShortString does.
    small->addVariable ("q", makeState ("x\"y"));
    EXPECT_EQ (NetworkTrace::describe (*small, 3), small->toShortString (3));
    // The second argument limits the depth: at 0 the braces are shown, but not the entries in
    // them.
    EXPECT_EQ (NetworkTrace::describe (*small, 0), "{...}");
}

TEST_F (MessageNetworkConnectionTest, APeerNamesOnlySoManySourceServicesOnOneConnection)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);
    MessageNetworkConnection connection ("echo");
    connection.setMaxPeerProcessors (3);
    ScopedDebugOutputCapture capture;

    // The names run through source0 to source4 twice, so each source sends two messages.
    for (int i = 0; i < 10; ++i)
        connection.processReceivedData (envelopeOf (NetworkTestEchoCall ("x"), "source" + juce::String (i % 5), "echo"));

    // Sources 0 to 2 are served (each twice); 3 and 4 are dropped, with one warning.
    EXPECT_EQ (connection.getNumProcessors(), 3);
    // Three sources with two messages each give 6. The other four messages were dropped.
    EXPECT_EQ (echo.getNumQueuedMessages(), 6);
    auto lines = capture.getLines();
    ASSERT_EQ (lines.size(), 1) << lines.joinIntoString ("\n");
    EXPECT_TRUE (lines[0].contains ("more than 3 source services")) << lines[0];

    // The program's own proxies are never refused.
    EXPECT_NE (connection.getMessageProcessor ("echo", "ownService"), nullptr);
    // Asking for a known pair again returns the same processor, so the lookup does not replace the
    // one a peer's messages already use.
    EXPECT_EQ (connection.getMessageProcessor ("echo", "source1"), connection.getMessageProcessor ("echo", "source1"));
}

TEST_F (MessageNetworkConnectionTest, AHelloSetsTheDescriptionOfTheConnectionItArrivedOn)
{
    Program program ("network tests");
    JobService echo ("echo");
    program.addService (echo);

    auto* connection = new MessageNetworkConnection ("echo");
    OwnedVector<NetworkConnection> connections;     // as a server holds them
    connections.append (connection, false);
    // Both names are empty, so the hello goes to the default target, "echo".
    connection->processReceivedData (envelopeOf (NetworkClientHelloMessage ("console 7"), "", ""));

    // So far the hello is just queued. The description changes when the service's thread executes
    // it, which is why the service is started now.
    ASSERT_EQ (echo.getNumQueuedMessages(), 1);
    ASSERT_TRUE (echo.start());
    EXPECT_TRUE (waitFor ([&] { return echo.getNumQueuedMessages() == 0; }));
    // An empty queue does not prove that the last message has finished, so the service is stopped
    // before this thread reads the description.
    echo.stop (4000);

    EXPECT_EQ (connection->description.get(), "console 7");
    EXPECT_TRUE (connection->getName().endsWith ("console 7"));

    // From any other origin it changes nothing.
    NetworkClientHelloMessage local ("elsewhere");
    // Executed directly instead of arriving through a connection, so there is no connection for it
    // to describe.
    local.execute (echo.getExecutionContext());
    EXPECT_EQ (connection->description.get(), "console 7");
}

/** Makes count proxies ("echo" for "console N") on a thread of its own, as the connection thread
    does for what arrives, while ownersWork runs on this thread (the owner's); returns once both end. */
void makeProxiesWhile (MessageNetworkConnection& connection, int count, const std::function<void()>& ownersWork)
{
    std::atomic<bool> go { false };
    std::thread connectionThread ([&]
    {
        // Waits for the flag, so that the two loops start close together and overlap. Otherwise
        // one could be done before the other thread had even begun.
        while (! go.load())
            std::this_thread::yield();

        for (int i = 0; i < count; ++i)
            connection.getMessageProcessor ("echo", "console " + juce::String (i));
    });

    go = true;
    ownersWork();
    // Joins before returning, because the thread uses the local flag and the caller's connection
    // by reference, and because the tests then read the results without any lock.
    connectionThread.join();
}

// The connection thread makes proxies while the service thread executes what arrived before (a
// hello changes the description): the proxies are made without touching what the service thread
// changes, so the connection counts only the service thread's changes.
TEST_F (MessageNetworkConnectionTest, ProxiesMadeOnTheConnectionThreadLeaveTheServiceThreadsChangesAlone)
{
    constexpr int count = 300;
    MessageNetworkConnection connection ("echo");
    OwnedVector<NetworkConnection> connections;     // as a server holds them
    // The connection is a local variable, but the list owns what it holds. The extra reference
    // keeps the list from deleting it on removal.
    connection.addReference();
    connections.append (&connection, false);
    // Taken after the connection has joined the list, so the difference below covers nothing but
    // what happens while both threads run.
    const auto changesBefore = connection.getNumChanges();

    makeProxiesWhile (connection, count, [&]
    {
        for (int i = 0; i < count; ++i)
            connection.description.setValue ("console " + juce::String (i), Notify::yes);
    });

    EXPECT_EQ (connection.getNumProcessors(), count);
    // One thread made the processors in ascending order, so "console 7" is at index 7.
    EXPECT_EQ (connection.getMessageProcessor ("echo", "console 7"), connection.getProcessor (7));
    // The owner sets 300 different texts, one change each. The 300 processors made meanwhile must
    // add nothing to the count.
    EXPECT_EQ (connection.getNumChanges() - changesBefore, count);
    EXPECT_EQ (connection.description.get(), "console " + juce::String (count - 1));

    // The list is declared later and so is destroyed first. The connection is taken out and its
    // parent cleared while both still exist, so it does not keep pointing at a list that is gone.
    connections.remove (&connection, false);
    connection.setParent (nullptr);
}

// A server's update takes a connection over (it becomes a child of the server's list) while the
// connection thread already makes proxies for what arrives: making one must not read the
// connection's place in the tree, which the owner's thread writes (a race ThreadSanitizer reports).
TEST_F (MessageNetworkConnectionTest, ProxiesAreMadeWhileTheOwnersThreadTakesTheConnectionOver)
{
    constexpr int count = 300;
    MessageNetworkConnection connection ("echo");
    OwnedVector<NetworkConnection> connections;     // as a server holds them
    connection.addReference();

    makeProxiesWhile (connection, count, [&]
    {
        for (int i = 0; i < count; ++i)
        {
            connections.append (&connection, false);
            // Makes up for the reference the following removal gives up, so the local connection
            // survives however many times it goes in and out.
            connection.addReference();
            connections.remove (&connection, false);
        }
    });

    // Both threads are done here, so the last takeover races with nothing. It gives the connection
    // the parent that the loop below expects to find through each processor.
    connections.append (&connection, false);

    ASSERT_EQ (connection.getNumProcessors(), count);
    // Valid indices end at count - 1; one past the end gives null.
    EXPECT_EQ (connection.getProcessor (count), nullptr);

    // Each proxy is the connection's child, and through it finds the connection's owners.
    for (int i = 0; i < count; ++i)
    {
        auto* proxy = connection.getProcessor (i);
        ASSERT_NE (proxy, nullptr);
        EXPECT_EQ (proxy->getRemoteServiceName(), "console " + juce::String (i));
        EXPECT_EQ (proxy->getParent(), &connection);
        EXPECT_EQ (proxy->getConnection(), &connection);
        EXPECT_EQ (proxy->getParent()->getParent(), &connections) << i;
    }

    connections.remove (&connection, false);
    connection.setParent (nullptr);
}

TEST_F (MessageNetworkConnectionTest, ABlockingRemoteCallCrossesARealConnectionAndBack)
{
    Program program ("network tests");
    JobService echo ("echo"), caller ("caller");
    program.addService (echo);
    program.addService (caller);
    ASSERT_TRUE (echo.start());
    ASSERT_TRUE (caller.start());

    // The server is the echo service's: started, updated and stopped on its thread, which also
    // executes the hello that changes the connection an update takes over.
    TestServer server (findFreePort());
    server.routeEnvelopes = true;
    RecordingContext context;
    bool started = false;
    // There are two results to check: run tells whether the work was carried out on echo's thread,
    // and started tells whether the server came up.
    ASSERT_TRUE (echo.run ([&] { started = server.start (context); }));
    ASSERT_TRUE (started);

    EXPECT_EQ (server.getDefaultTargetService(), "echo");

    NetworkClient client;
    DecodingListener decoding;
    client.connection.setListener (&decoding);
    // Set before connecting, so that the hello can carry it to the server.
    client.connection.description.setValue ("the caller");
    client.connect (HostIdentifier ("127.0.0.1"), NetworkAddress ("127.0.0.1", server.port));
    ASSERT_TRUE (client.waitUntilConnected (3000));
    ASSERT_TRUE (waitFor ([&]
    {
        bool taken = false;
        // A connection appears in the list through an update, so update is called again on each
        // try until it is there. Both calls run on echo's thread, and a failed run counts as not
        // yet taken.
        return echo.run ([&] { server.update(); taken = server.connections.getNumElements() == 1; }) && taken;
    }));

    // Seen from the client, "caller" is the local service and "echo" the remote one. On the server
    // side the same pair is asked for the other way round.
    auto* toEcho = client.connection.getMessageProcessor ("caller", "echo");
    EXPECT_EQ (callEcho (caller, *toEcho, "one"), "success: echo: one");
    EXPECT_EQ (callEcho (caller, *toEcho, "two"), "success: echo: two");
    // The two calls above were numbered in turn, so the last number is 2.
    EXPECT_EQ (toEcho->getLastCallNumber(), 2u);

    // The server side's proxy of the caller, and the hello's description.
    auto* serverSide = dynamic_cast<MessageNetworkConnection*> (server.connections.getTypedElement (0));
    ASSERT_NE (serverSide, nullptr);
    EXPECT_NE (serverSide->getMessageProcessor ("echo", "caller"), nullptr);
    juce::String description;
    EXPECT_TRUE (waitFor ([&]
    {
        // Read on echo's thread, where the hello changes it, and copied to a local variable for
        // the comparison. It is tried again because the hello may not have been executed yet.
        echo.run ([&] { description = serverSide->description.get(); });
        return description == "the caller";
    })) << description;

    // The client stops before its listener is removed, so the listener is not taken away while the
    // connection is still running. The listener itself is destroyed before the client, so it must
    // be removed by then.
    client.stop (4000);
    client.connection.setListener (nullptr);
    ExecutionContext quiet;
    // The server belongs to echo's thread, so it must be stopped there, while that service is
    // still running.
    echo.run ([&] { server.stop (quiet); });
    caller.stop (4000);
    echo.stop (4000);
}

} // namespace
} // namespace zek
