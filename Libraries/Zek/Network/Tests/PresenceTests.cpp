/*
 * Checks how servers announce themselves over UDP: a record is filled, encoded as binary State,
 * sent by a broadcaster and turned back into a record by a discoverer. Static helpers make
 * datagrams from objects or State text, so decoding can be tested without sockets; later tests
 * send real datagrams, mostly over loopback. The caller polls both ends: isDue tells when update
 * will send, and receive answers at once whether or not a datagram waits. Two classes defined
 * here, one derived from the record and one unrelated to it, show which classes a datagram may
 * carry.
 */
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

#include "Zek/Application/Program.h"
#include "Zek/Core/State.h"
#include "Zek/Network/NetworkBroadcaster.h"
#include "Zek/Network/NetworkDiscoverer.h"
#include "Zek/Standard/Tests/StandardTestSupport.h"

#include <atomic>

namespace zek
{

//==============================================================================
// Test classes: a record derived from NetworkServerInformation (as an engine's announcement is), and
// an object of another class that counts its constructions.

class PresenceTestAnnouncement : public NetworkServerInformation
{
public:
    PresenceTestAnnouncement()      { sceneName.setParent (this); }
    StringObject sceneName;
};

// Declares the derived class with its base and the one variable it adds. The library below makes
// it known by name, so that a datagram naming it can be read back as this class.
class PresenceTestAnnouncementClass : public CppClassOf<PresenceTestAnnouncement, PresenceTestAnnouncementClass>
{
public:
    PresenceTestAnnouncementClass()
        : CppClassOf ({ "NetworkServerInformation", false, {}, { ZEK_VARIABLE (PresenceTestAnnouncement, sceneName, "String", false) } }) {}
};

class PresenceTestForeign : public Object
{
public:
    // Counts every construction, so a test can show that a refused datagram never led to an
    // object.
    PresenceTestForeign()           { ++numConstructed; hostName.setParent (this); }
    StringObject hostName;
    // Shared by the whole program and not reset, so tests compare with a count read beforehand,
    // not with zero.
    static inline std::atomic<int> numConstructed { 0 };
};

class PresenceTestForeignClass : public CppClassOf<PresenceTestForeign, PresenceTestForeignClass>
{
public:
    PresenceTestForeignClass()
        : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (PresenceTestForeign, hostName, "String", false) } }) {}
};

namespace
{
using declarationstest::ExpectedClass;
using declarationstest::expectDeclaration;

// Registers the foreign class too: its datagrams must be refused for what the class is, not
// because its name is unknown.
class PresenceTestLibrary : public Library
{
public:
    PresenceTestLibrary()
    {
        addClass<PresenceTestAnnouncementClass> ("PresenceTestAnnouncement");
        addClass<PresenceTestForeignClass> ("PresenceTestForeign");
    }

    juce::String getLibraryName() const override    { return "PresenceTests"; }
};

class PresenceTest : public ::testing::Test
{
protected:
    PresenceTest()
    {
        initializeObjectModel().addLibrary (std::make_unique<PresenceTestLibrary>());
    }

    ~PresenceTest() override
    {
        // Does not create a library just to take it down again, should none exist.
        if (auto* topLevel = TopLevelLibrary::getInstanceWithoutCreating())
        {
            // Default objects go before the library, so that none made from a test class remains
            // when that class is removed.
            topLevel->resetDefaultObjects();
            topLevel->removeLibrary ("PresenceTests");
        }

        shutdownObjectModel();
    }

    /** A UDP port of 127.0.0.1 that was free a moment ago. */
    static int findFreePort()
    {
        // Port 0 lets the system pick a port; the probe is closed before returning so that the
        // caller can bind the number.
        juce::DatagramSocket probe;
        EXPECT_TRUE (probe.bindToPort (0, "127.0.0.1"));
        const auto port = probe.getBoundPort();
        probe.shutdown();
        return port;
    }

    /** The bytes of an object's State (defaults kept) in the binary syntax. */
    static juce::MemoryBlock toDatagram (const Object& object)
    {
        juce::MemoryOutputStream stream;
        // The flags are those with which the broadcaster's own encoding is compared further down,
        // so these bytes match what it sends.
        EXPECT_TRUE (Object::exportState (object, false, true)->writeBinary (stream));
        return stream.getMemoryBlock();
    }

    static juce::MemoryBlock toDatagram (const juce::String& stateText)
    {
        // Builds a datagram from text, so its class can be foreign, unknown or missing without an
        // object being made. A parse failure prints the collected report.
        ToStringExecutionContext context;
        const auto state = State::readFromText (context, stateText, "test");
        EXPECT_NE (state, nullptr) << context.getText();
        juce::MemoryOutputStream stream;
        EXPECT_TRUE (state->writeBinary (stream));
        return stream.getMemoryBlock();
    }

    static std::unique_ptr<NetworkServerInformation> read (const juce::MemoryBlock& datagram, ExecutionContext* warnings,
                                                           const juce::String& sender = "10.0.0.5", int senderPort = 1911)
    {
        // Calls the decoder directly, without a socket; the defaults stand for a sender, and
        // warnings may be null.
        return NetworkDiscoverer::readRecord (datagram.getData(), datagram.getSize(), sender, senderPort, nullptr, warnings);
    }

    /** Calls receive until it gives a record or the context has a report (at most two seconds). */
    static std::unique_ptr<NetworkServerInformation> receiveOne (NetworkDiscoverer& discoverer, ToStringExecutionContext& context)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            // receive does not wait, so it is polled with pauses of a millisecond.
            if (auto record = discoverer.receive (nullptr))
                return record;

            // A report means that a datagram was refused, so the wait ends early. A context that
            // already holds text ends the loop after the first empty read, so pass a fresh one to
            // wait for a record.
            if (context.getText().isNotEmpty())
                break;

            juce::Thread::sleep (1);
        }

        return {};
    }
};

//==============================================================================
TEST_F (PresenceTest, RecordAndBroadcasterClassesAreDeclaredWithTheirVariables)
{
    // Variables are listed with their class names. The broadcaster's address is declared as
    // LocalNetworkAddress, after its class, unlike its C++ member.
    const ExpectedClass table[] =
    {
        { "NetworkServerInformation", "Object", false, { { "address", "NetworkAddress" }, { "hostName", "HostIdentifier" },
                                                         { "softwareVersion", "SoftwareVersion" },
                                                         { "preciseTimeSinceStartup", "Seconds" } } },
        { "NetworkBroadcaster", "Object", false, { { "LocalNetworkAddress", "LocalNetworkAddress" }, { "remotePort", "NetworkPort" },
                                                   { "periodInSeconds", "Seconds" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);
}

TEST_F (PresenceTest, TheNetworkLibraryRegistersItsClassesInOrderAndRemovesThem)
{
    auto* library = TopLevelLibrary::getInstance()->findLibrary ("Zek");
    ASSERT_NE (library, nullptr);

    auto* network = library->findLibrary ("Network");
    ASSERT_NE (network, nullptr);
    EXPECT_EQ (network->getLibraryName(), "Network");

    // The address classes come first and the presence classes last; the connection, client and
    // server classes have their places between them.
    const char* const first[] = { "HostIdentifier", "NetworkPort", "NetworkAddress", "LocalIp", "LocalNetworkPort",
                                  "LocalNetworkAddress" };
    const char* const last[] = { "NetworkServerInformation", "NetworkBroadcaster" };
    const auto numClasses = network->getNumClasses();
    // Both tables together need 6 + 2 = 8 classes; with fewer, the positions checked below would
    // overlap or leave the range.
    ASSERT_GE (numClasses, (int) (std::size (first) + std::size (last)));

    for (int i = 0; i < (int) std::size (first); ++i)
    {
        EXPECT_EQ (network->getClassAt (i)->getClassExpressionText(), juce::String (first[i])) << i;
        EXPECT_EQ (findClass (first[i]), network->getClassAt (i)) << first[i];
    }

    for (int i = 0; i < (int) std::size (last); ++i)
    {
        // Counts from the end: with 20 classes and two names, i = 0 gives 18 and i = 1 gives 19.
        auto* cls = network->getClassAt (numClasses - (int) std::size (last) + i);
        EXPECT_EQ (cls->getClassExpressionText(), juce::String (last[i])) << i;
        EXPECT_EQ (findClass (last[i]), cls) << last[i];
    }

    // It comes right after the library "Standard", whose classes its variables use.
    juce::StringArray order;

    for (int i = 0; i < library->getNumSubLibraries(); ++i)
        order.add (library->getSubLibrary (i)->getLibraryName());

    EXPECT_EQ (order.joinIntoString (" "), "Core Atomic Pointer Container Standard Network");

    // The class instances exist while the library is there; removing it must clear both them and
    // the lookup by name. The fixture's destructor still runs afterwards and takes down the rest
    // of the model.
    EXPECT_NE (NetworkBroadcasterClass::getInstance(), nullptr);
    library->removeLibrary ("Network");
    EXPECT_EQ (NetworkBroadcasterClass::getInstance(), nullptr);
    EXPECT_EQ (HostIdentifierClass::getInstance(), nullptr);
    EXPECT_EQ (findClass ("NetworkServerInformation"), nullptr);
}

TEST_F (PresenceTest, BroadcasterPeriodIsOneSecondByClassNameAndZeroWhenConstructed)
{
    // Constructed directly, the broadcaster has its plain initial values. A period of 0 does not
    // make it due, because it has not been started.
    NetworkBroadcaster constructed;
    EXPECT_EQ (constructed.periodInSeconds.getValue(), 0.0);
    EXPECT_EQ (constructed.remotePort.getValue(), 1);
    EXPECT_EQ (constructed.getHost(), "255.255.255.255");
    EXPECT_FALSE (constructed.isStarted());
    EXPECT_FALSE (constructed.isDue());

    // Creation through the class applies the declared default, so the period becomes 1 second
    // while the port stays 1.
    std::unique_ptr<Object> created (findClass ("NetworkBroadcaster")->createObject());
    auto* byName = dynamic_cast<NetworkBroadcaster*> (created.get());
    ASSERT_NE (byName, nullptr);
    EXPECT_EQ (byName->periodInSeconds.getValue(), 1.0);
    EXPECT_EQ (byName->remotePort.getValue(), 1);
}

TEST_F (PresenceTest, BroadcasterStateNamesItsAddressVariableLikeItsClass)
{
    NetworkBroadcaster broadcaster;
    broadcaster.address.localIp.setValue ("0.0.0.0");
    broadcaster.address.localPort.setValue (1911);

    // Defaults are exported too, so remotePort and periodInSeconds appear although they were never
    // set.
    const auto state = Object::exportState (broadcaster, false, true);
    ASSERT_NE (state, nullptr);
    ASSERT_GE (state->getNumVariables(), 3);
    EXPECT_EQ (state->getVariableName (0), "LocalNetworkAddress");
    EXPECT_EQ (state->getVariableName (1), "remotePort");
    EXPECT_EQ (state->getVariableName (2), "periodInSeconds");
    EXPECT_TRUE (state->toText().contains ("LocalNetworkAddress")) << state->toText();
    EXPECT_EQ (broadcaster.findVariable ("LocalNetworkAddress"), &broadcaster.address);

    // Created by class name, the copy starts with a period of 1. Reading 0 below therefore shows
    // that the state's value replaced it.
    std::unique_ptr<Object> copy (findClass ("NetworkBroadcaster")->createObject());
    ToStringExecutionContext context;
    ASSERT_TRUE (loadObjectFromState (*copy, context, state, false)) << context.getText();
    // An address that covers every adapter is written as Any in text form.
    EXPECT_EQ (dynamic_cast<NetworkBroadcaster&> (*copy).address.toString(), "Any:1911");
    EXPECT_EQ (dynamic_cast<NetworkBroadcaster&> (*copy).periodInSeconds.getValue(), 0.0);
}

//==============================================================================
TEST_F (PresenceTest, FillTakesTheMachineTheProgramAndTheClockButNotTheAddress)
{
    // fill takes the software version from this program, without being handed it.
    Program program ("presence");
    program.softwareVersion.programName.setValue ("Palvo");
    program.softwareVersion.majorVersion.setValue (3);
    program.softwareVersion.buildRevision.setValue (17);

    NetworkServerInformation record;
    // Set beforehand to show that fill leaves the address alone; the reader takes it from the
    // sender instead.
    record.address.host.setValue ("kept");
    record.address.port.setValue (4242);

    // Counts notifications: one from each of the two watched variables makes the expected sum of
    // 2.
    atomictest::ChangeCounter counter;
    record.hostName.addView (&counter);
    record.preciseTimeSinceStartup.addView (&counter);

    // The clock is read before and after fill, in seconds, so the time written must lie between
    // the two.
    const auto before = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    record.fill();
    const auto after = juce::Time::getMillisecondCounterHiRes() / 1000.0;

    EXPECT_EQ (record.hostName.getValue(), juce::SystemStats::getComputerName());
    EXPECT_TRUE (record.getSoftwareVersion().equals (program.softwareVersion)) << record.getSoftwareVersion().toString();
    EXPECT_GE (record.preciseTimeSinceStartup.getValue(), before);
    EXPECT_LE (record.preciseTimeSinceStartup.getValue(), after);
    EXPECT_EQ (record.address.toString(), "kept:4242");
    EXPECT_EQ (counter.of (record.hostName) + counter.of (record.preciseTimeSinceStartup), 2);

    // counter is destroyed before record, so the record must not keep pointing to it.
    record.hostName.removeView (&counter);
    record.preciseTimeSinceStartup.removeView (&counter);
}

TEST_F (PresenceTest, ReadRecordTakesTheAddressFromTheSenderAndKeepsTheRest)
{
    NetworkServerInformation sent;
    sent.fill();
    // An address the datagram claims for itself, different from the sender passed to read, so it
    // is clear which one wins.
    sent.address.host.setValue ("203.0.113.1");
    sent.address.port.setValue (9);

    ToStringExecutionContext warnings;
    const auto record = read (toDatagram (sent), &warnings, "10.0.0.5", 1911);

    ASSERT_NE (record, nullptr);
    EXPECT_EQ (record->getClassName(), "NetworkServerInformation");
    EXPECT_EQ (record->address.toString(), "10.0.0.5:1911");
    EXPECT_EQ (record->hostName.getValue(), sent.hostName.getValue());
    EXPECT_EQ (record->preciseTimeSinceStartup.getValue(), sent.preciseTimeSinceStartup.getValue());
    EXPECT_TRUE (record->getSoftwareVersion().equals (sent.getSoftwareVersion()));
    EXPECT_EQ (warnings.getText(), "");
}

TEST_F (PresenceTest, ReadRecordKeepsTheClassOfADerivedRecord)
{
    PresenceTestAnnouncement sent;
    sent.sceneName.setValue ("Opening");
    sent.hostName.setValue ("engine-1");

    ToStringExecutionContext warnings;
    const auto record = read (toDatagram (sent), &warnings, "127.0.0.1", 5555);

    ASSERT_NE (record, nullptr);
    // The class named in the datagram is created, not just the base, so the added variable
    // survives beside the inherited ones.
    auto* announcement = dynamic_cast<PresenceTestAnnouncement*> (record.get());
    ASSERT_NE (announcement, nullptr);
    EXPECT_EQ (announcement->sceneName.getValue(), "Opening");
    EXPECT_EQ (announcement->hostName.getValue(), "engine-1");
    EXPECT_EQ (announcement->address.toString(), "127.0.0.1:5555");
    EXPECT_EQ (warnings.getText(), "");
}

TEST_F (PresenceTest, ReadRecordRefusesEveryOtherDatagramBeforeCreatingAnything)
{
    const juce::String refused ("Warning: Discovered object is not a network server information\n");

    // The first five name a class that is not accepted, and each gives the warning; the record's
    // own class written with its library in front is among them. The other six name an unknown
    // class or none and fail silently. The garbage is 9 bytes long, two escapes and seven letters,
    // without the closing zero.
    const struct { const char* name; juce::MemoryBlock datagram; juce::String report; } cases[] =
    {
        { "a foreign class",      toDatagram ("'PresenceTestForeign {hostName = \"x\"}"), refused },
        { "an address",           toDatagram (NetworkAddress ("10.0.0.5", 1911)), refused },
        { "a broadcaster",        toDatagram (NetworkBroadcaster()), refused },
        { "a template class",     toDatagram ("'OwnedVector(PresenceTestForeign) { => 'PresenceTestForeign {} }"), refused },
        { "a qualified name",     toDatagram ("'Zek:NetworkServerInformation {}"), refused },
        { "an unknown class",     toDatagram ("'NoSuchRecordClass {hostName = \"x\"}"), {} },
        { "no class",             toDatagram ("{hostName = \"x\"}"), {} },
        { "a bare string",        toDatagram ("\"NetworkServerInformation\""), {} },
        { "garbage",              juce::MemoryBlock ("\xff\x13garbage", 9), {} },
        { "one zero byte",        juce::MemoryBlock (1, true), {} },
        { "nothing",              juce::MemoryBlock(), {} },
    };

    const auto constructedBefore = PresenceTestForeign::numConstructed.load();

    for (auto& c : cases)
    {
        // Fresh for each case, so the text holds only what this datagram caused.
        ToStringExecutionContext warnings;
        EXPECT_EQ (read (c.datagram, &warnings), nullptr) << c.name;
        EXPECT_EQ (warnings.getText(), c.report) << c.name;
        // Without a context the answer is the same; the report is just left out.
        EXPECT_EQ (read (c.datagram, nullptr), nullptr) << c.name;
    }

    EXPECT_EQ (PresenceTestForeign::numConstructed.load(), constructedBefore);
}

TEST_F (PresenceTest, ReadRecordSurvivesEveryCutOfARecord)
{
    NetworkServerInformation sent;
    sent.fill();
    const auto datagram = toDatagram (sent);

    // Runs over every length from 0 to one byte short of the whole, so a record that was cut off
    // is never taken for a full one.
    for (size_t size = 0; size < datagram.getSize(); ++size)
        EXPECT_EQ (NetworkDiscoverer::readRecord (datagram.getData(), size, "10.0.0.5", 1, nullptr, nullptr), nullptr) << size;
}

//==============================================================================
TEST_F (PresenceTest, ABroadcasterOnLoopbackIsHeardAboutOncePerPeriod)
{
    Program program ("presence");
    program.softwareVersion.programName.setValue ("Palvo");
    program.softwareVersion.minorVersion.setValue (4);

    ToStringExecutionContext listenContext, sendContext;
    NetworkDiscoverer discoverer;
    // Port 0 lets the system choose, and getBoundPort tells the number the broadcaster has to send
    // to.
    ASSERT_TRUE (discoverer.bind (listenContext, "127.0.0.1", 0));
    const auto listenPort = discoverer.getBoundPort();
    ASSERT_GT (listenPort, 0);

    // The sending port is known in advance, so it can be recognised as the sender's in the
    // records.
    const auto serverPort = findFreePort();
    const double period = 0.05;
    NetworkBroadcaster broadcaster;
    ASSERT_TRUE (broadcaster.start (sendContext, "127.0.0.1", serverPort, listenPort, period));
    EXPECT_EQ (broadcaster.getHost(), "127.0.0.1");
    EXPECT_EQ (broadcaster.address.toString(), "127.0.0.1:" + juce::String (serverPort));

    // The first datagram leaves one period after the start.
    EXPECT_FALSE (broadcaster.isDue());

    std::vector<std::unique_ptr<NetworkServerInformation>> records;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    while (juce::Time::getMillisecondCounterHiRes() - start < 600.0)
    {
        // This loop drives the broadcaster. The record is filled right before update, which makes
        // its time stamp the moment of sending.
        if (broadcaster.isDue())
        {
            NetworkServerInformation record;
            record.fill();
            broadcaster.update (record);
            EXPECT_FALSE (broadcaster.isDue());
        }

        while (auto received = discoverer.receive (nullptr))
            records.push_back (std::move (received));

        juce::Thread::sleep (2);
    }

    broadcaster.stop();
    // Gives datagrams already on their way time to arrive before the last drain.
    juce::Thread::sleep (20);

    while (auto received = discoverer.receive (nullptr))
        records.push_back (std::move (received));

    // Measured after the last drain, so that every record counted arrived within it.
    const auto elapsedSeconds = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;

    EXPECT_EQ (sendContext.getText(), "");
    EXPECT_EQ (listenContext.getText(), "");
    // Two records leave room for a slow machine and still give the gap check below a pair. The
    // upper bound follows from the period: 0.62 seconds, for example, allow at most 0.62 / 0.05 +
    // 1 = 13.4 records.
    ASSERT_GE (records.size(), 2u);
    EXPECT_LE ((double) records.size(), elapsedSeconds / period + 1.0);

    for (size_t i = 0; i < records.size(); ++i)
    {
        auto& r = *records[i];
        EXPECT_EQ (r.address.host.getValue(), "127.0.0.1");
        EXPECT_EQ (r.address.port.getValue(), serverPort);
        EXPECT_EQ (r.hostName.getValue(), juce::SystemStats::getComputerName());
        EXPECT_TRUE (r.getSoftwareVersion().equals (program.softwareVersion));

        // Never two records within one period.
        if (i > 0)
        {
            // One percent is allowed for: times at least 0.0495 seconds apart pass.
            EXPECT_GE (r.preciseTimeSinceStartup.getValue() - records[i - 1]->preciseTimeSinceStartup.getValue(), period * 0.99) << i;
        }
    }

    // Nothing arrives once stopped.
    juce::Thread::sleep (3 * (int) (period * 1000.0));
    // The pause above covers three periods, 3 * 50 = 150 milliseconds.
    EXPECT_EQ (discoverer.receive (nullptr), nullptr);
}

TEST_F (PresenceTest, ADatagramOfAForeignClassIsRefusedWithAWarningAndCreatesNothing)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));

    const auto constructedBefore = PresenceTestForeign::numConstructed.load();
    const auto datagram = toDatagram ("'PresenceTestForeign {hostName = \"intruder\"}");

    // A plain socket sends the bytes. It is bound explicitly, so its port can be compared with the
    // record's address below.
    juce::DatagramSocket sender;
    ASSERT_TRUE (sender.bindToPort (0, "127.0.0.1"));
    ASSERT_EQ (sender.write ("127.0.0.1", discoverer.getBoundPort(), datagram.getData(), (int) datagram.getSize()),
               (int) datagram.getSize());

    // The warning ends the wait before its two seconds are up.
    EXPECT_EQ (receiveOne (discoverer, context), nullptr);
    EXPECT_EQ (context.getText(), "Warning: Discovered object is not a network server information\n");
    EXPECT_EQ (PresenceTestForeign::numConstructed.load(), constructedBefore);

    // A record sent right after it still comes through, from the sender's address and port.
    NetworkServerInformation record;
    record.hostName.setValue ("launcher-1");
    const auto recordDatagram = toDatagram (record);
    ASSERT_EQ (sender.write ("127.0.0.1", discoverer.getBoundPort(), recordDatagram.getData(), (int) recordDatagram.getSize()),
               (int) recordDatagram.getSize());

    // context already holds the warning, which would make receiveOne give up after its first empty
    // read, so an empty one is passed.
    ToStringExecutionContext quiet;
    const auto received = receiveOne (discoverer, quiet);
    ASSERT_NE (received, nullptr);
    EXPECT_EQ (received->hostName.getValue(), "launcher-1");
    EXPECT_EQ (received->address.toString(), "127.0.0.1:" + juce::String (sender.getBoundPort()));
    sender.shutdown();
}

TEST_F (PresenceTest, ADrainReadsPastDatagramsWithoutRecordAndRefusedSendersAreNeverDecoded)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));
    juce::StringArray filtered;
    // Notes each address it is asked about and refuses one of the two loopback addresses used
    // below.
    discoverer.setSenderFilter ([&] (const juce::String& address) { filtered.add (address); return address != "127.0.0.2"; });

    // In this order: a foreign object from an accepted sender, a foreign one from a refused sender,
    // then a record.
    const auto constructedBefore = PresenceTestForeign::numConstructed.load();
    const auto foreign = toDatagram ("'PresenceTestForeign {hostName = \"intruder\"}");
    NetworkServerInformation record;
    record.hostName.setValue ("launcher-1");
    const auto recordDatagram = toDatagram (record);

    struct Send { const char* from; const juce::MemoryBlock* bytes; };
    // Each datagram gets its own socket, since the bind fixes the sender's address. The bytes wait
    // in the discoverer's queue after the sending socket is gone.
    for (auto& send : { Send { "127.0.0.1", &foreign }, Send { "127.0.0.2", &foreign }, Send { "127.0.0.1", &recordDatagram } })
    {
        juce::DatagramSocket sender;
        ASSERT_TRUE (sender.bindToPort (0, send.from));
        ASSERT_EQ (sender.write ("127.0.0.1", discoverer.getBoundPort(), send.bytes->getData(), (int) send.bytes->getSize()),
                   (int) send.bytes->getSize());
    }

    // Each datagram is read in turn; only the first two come back as none, and only the socket
    // running dry stops the drain.
    std::vector<std::pair<bool, juce::String>> reads;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

    while (reads.size() < 3 && juce::Time::getMillisecondCounterHiRes() < end)
    {
        // The flag separates two empty answers: true with no record means a datagram was taken and
        // gave none, false means nothing was waiting. A caller that stopped at the first missing
        // record would leave the rest in the queue.
        bool read = false;
        auto received = discoverer.receive (nullptr, read);

        // Only real reads are noted, each as a pair of whether a record came and its host name.
        if (read)
            reads.emplace_back (received != nullptr, received != nullptr ? received->hostName.get() : juce::String());
        else
            juce::Thread::sleep (1);
    }

    ASSERT_EQ (reads.size(), 3u);
    EXPECT_EQ (reads[0], std::make_pair (false, juce::String()));
    EXPECT_EQ (reads[1], std::make_pair (false, juce::String()));
    EXPECT_EQ (reads[2], std::make_pair (true, juce::String ("launcher-1")));

    // Starts as true, so the call itself has to set it to false.
    bool read = true;
    EXPECT_EQ (discoverer.receive (nullptr, read), nullptr);
    EXPECT_FALSE (read);

    // The refused sender's bytes were never looked at: one warning, for the accepted sender's.
    EXPECT_EQ (filtered, juce::StringArray ({ "127.0.0.1", "127.0.0.2", "127.0.0.1" }));
    EXPECT_EQ (context.getText(), "Warning: Discovered object is not a network server information\n");
    EXPECT_EQ (PresenceTestForeign::numConstructed.load(), constructedBefore);
}

TEST_F (PresenceTest, ADatagramIsTakenUndecodedWithItsSenderAndTheSystemsQueueIsEnlarged)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));
    discoverer.setSenderFilter ([] (const juce::String& address) { return address != "127.0.0.2"; });

    // The system's queue was asked for room: far more than its few hundred datagrams by default.
    EXPECT_GT (discoverer.getReceiveBufferSize(), 212992);

    juce::DatagramSocket accepted, refused;
    ASSERT_TRUE (accepted.bindToPort (0, "127.0.0.1"));
    ASSERT_TRUE (refused.bindToPort (0, "127.0.0.2"));
    // Sent first, so it also shows that a refused datagram does not block the one behind it.
    ASSERT_EQ (refused.write ("127.0.0.1", discoverer.getBoundPort(), "refused", 7), 7);
    ASSERT_EQ (accepted.write ("127.0.0.1", discoverer.getBoundPort(), "bytes", 5), 5);

    std::vector<NetworkDiscoverer::Datagram> taken;
    juce::StringArray texts;
    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

    while (taken.size() < 2 && juce::Time::getMillisecondCounterHiRes() < end)
    {
        NetworkDiscoverer::Datagram datagram;

        // false means that nothing was waiting; a refused datagram still gives true.
        if (! discoverer.receiveDatagram (datagram))
        {
            juce::Thread::sleep (1);
            continue;
        }

        taken.push_back (datagram);
        // The text is made before the next receiveDatagram; afterwards only the sender fields of
        // taken are used. A refused datagram has null data and becomes a dash.
        texts.add (datagram.data != nullptr ? juce::String::fromUTF8 ((const char*) datagram.data, (int) datagram.size) : "-");
    }

    ASSERT_EQ (taken.size(), 2u);

    // The refused sender's datagram is taken off the socket, its bytes left out.
    EXPECT_EQ (taken[0].senderAddress, "127.0.0.2");
    EXPECT_EQ (taken[1].senderAddress, "127.0.0.1");
    EXPECT_EQ (taken[1].senderPort, accepted.getBoundPort());
    EXPECT_EQ (texts, juce::StringArray ({ "-", "bytes" }));
    EXPECT_EQ (context.getText(), "");

    discoverer.unbind();
    NetworkDiscoverer::Datagram none;
    // Unbound, the discoverer gives no datagram and answers 0 for the size of its queue.
    EXPECT_FALSE (discoverer.receiveDatagram (none));
    EXPECT_EQ (discoverer.getReceiveBufferSize(), 0);
}

TEST_F (PresenceTest, ReceiveReturnsAtOnceWhenNothingWaits)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;

    EXPECT_EQ (discoverer.receive (nullptr), nullptr);      // unbound
    EXPECT_EQ (discoverer.getBoundPort(), -1);

    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));
    EXPECT_TRUE (discoverer.isBound());
    // Bound but with an empty queue, which gives the same answer as having no socket.
    EXPECT_EQ (discoverer.receive (nullptr), nullptr);

    discoverer.unbind();
    EXPECT_FALSE (discoverer.isBound());
    EXPECT_EQ (discoverer.receive (nullptr), nullptr);

    // Bound again after an unbind, on a new socket.
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));
    EXPECT_GT (discoverer.getBoundPort(), 0);
    EXPECT_EQ (context.getText(), "");
}

TEST_F (PresenceTest, BindFailuresAreReportedOrAnsweredFalse)
{
    ToStringExecutionContext context;

    // An address that is not this machine's cannot be bound.
    NetworkBroadcaster broadcaster;
    const auto port = findFreePort();
    // start reports the failure in the given context and leaves the broadcaster stopped.
    EXPECT_FALSE (broadcaster.start (context, "203.0.113.77", port, findFreePort(), 0.05));
    EXPECT_FALSE (broadcaster.isStarted());
    EXPECT_FALSE (broadcaster.isDue());
    EXPECT_EQ (context.getText(), "Error: Could not bind port to broadcast 203.0.113.77:" + juce::String (port) + "\n");

    NetworkDiscoverer discoverer;
    ToStringExecutionContext quiet;
    // The discoverer only answers false and leaves reporting to its caller, unlike the
    // broadcaster. The 70000 below lies beyond 65535, the highest port.
    EXPECT_FALSE (discoverer.bind (quiet, "203.0.113.77", port));
    EXPECT_FALSE (discoverer.bind (quiet, "127.0.0.1", 70000));
    EXPECT_FALSE (discoverer.isBound());
    EXPECT_EQ (quiet.getText(), "");
}

TEST_F (PresenceTest, AFailedSendIsReportedOncePerPeriod)
{
    // Port 0 is no destination: the system refuses the datagram, nothing leaves the machine.
    ToStringExecutionContext context;
    NetworkBroadcaster broadcaster;
    // Starting succeeds, as the remote port plays no part in the bind; the failure shows up when
    // sending.
    ASSERT_TRUE (broadcaster.start (context, "127.0.0.1", findFreePort(), 0, 0.02));

    NetworkServerInformation record;
    juce::String error;
    // send hands its error back through the string and writes nothing to the context, so the text
    // checked after update holds a single line.
    EXPECT_FALSE (broadcaster.send (record, error));
    EXPECT_EQ (error, "Error when sending on socket");

    const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

    // Due after 0.02 seconds; the limit of two seconds keeps the loop from running for good.
    while (! broadcaster.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
        juce::Thread::sleep (1);

    ASSERT_TRUE (broadcaster.isDue());
    broadcaster.update (record);
    EXPECT_EQ (context.getText(), "Error: Error when sending on socket\n");

    // The failure waits a whole period too.
    EXPECT_FALSE (broadcaster.isDue());
    // Not due yet, so update neither sends nor reports.
    broadcaster.update (record);
    EXPECT_EQ (context.getText(), "Error: Error when sending on socket\n");

    // A port beyond 65535, as a loaded State may hold, is refused the same way.
    broadcaster.remotePort.setValue (70000);
    EXPECT_FALSE (broadcaster.send (record, error));
    EXPECT_EQ (error, "Error when sending on socket");
}

TEST_F (PresenceTest, EveryDatagramHoldsExactlyTheRecordsBinaryState)
{
    // What the console reads: the record's State in the binary syntax, byte for byte, whether the
    // broadcaster encodes the record itself or is handed the bytes of encode.
    juce::DatagramSocket receiver;
    // A plain socket, so the bytes can be compared undecoded.
    ASSERT_TRUE (receiver.bindToPort (0, "127.0.0.1"));

    ToStringExecutionContext context;
    NetworkBroadcaster broadcaster;
    ASSERT_TRUE (broadcaster.start (context, "127.0.0.1", findFreePort(), receiver.getBoundPort(), 0.02));

    PresenceTestAnnouncement record;
    // Filled once, before any encoding: the clock value is part of the bytes, and filling again
    // would change them.
    record.fill();
    record.sceneName.setValue ("Scene 1");

    juce::MemoryOutputStream expectedStream;
    ASSERT_TRUE (Object::exportState (record, false, true)->writeBinary (expectedStream));
    const auto expected = expectedStream.getMemoryBlock();

    juce::MemoryBlock encoded;
    juce::String error;
    ASSERT_TRUE (NetworkBroadcaster::encode (record, encoded, error)) << error;
    EXPECT_EQ (encoded, expected);

    // Hides the fixture's function of the same name and gives raw bytes in place of a record.
    const auto receiveOne = [&receiver]
    {
        // Larger than any UDP payload over IPv4, so nothing is cut off.
        juce::MemoryBlock bytes (65536);
        const auto ready = receiver.waitUntilReady (true, 2000);
        // A timeout gives -1, which jmax turns into an empty block; comparing that with expected
        // then fails.
        const auto size = ready > 0 ? receiver.read (bytes.getData(), (int) bytes.getSize(), false) : -1;
        bytes.setSize ((size_t) juce::jmax (0, size));
        return bytes;
    };

    ASSERT_TRUE (broadcaster.send (record, error)) << error;
    EXPECT_EQ (receiveOne(), expected);

    ASSERT_TRUE (broadcaster.send (encoded, error)) << error;
    EXPECT_EQ (receiveOne(), expected);

    // Sent again when due, from the socket bound once.
    for (int i = 0; i < 2; ++i)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + 2000.0;

        while (! broadcaster.isDue() && juce::Time::getMillisecondCounterHiRes() < end)
            juce::Thread::sleep (1);

        ASSERT_TRUE (broadcaster.isDue());
        broadcaster.update (encoded);
        EXPECT_FALSE (broadcaster.isDue());
        EXPECT_EQ (receiveOne(), expected) << i;
    }

    EXPECT_EQ (context.getText(), "");
}

TEST_F (PresenceTest, ASecondStartKeepsTheFirstAddressesAndAStopAllowsANewStart)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));

    const auto firstPort = findFreePort();
    NetworkBroadcaster broadcaster;
    ASSERT_TRUE (broadcaster.start (context, "127.0.0.1", firstPort, discoverer.getBoundPort(), 0.05));
    // Already started: the call answers true, but its address, its ports and its period of 2
    // seconds are all dropped.
    EXPECT_TRUE (broadcaster.start (context, "0.0.0.0", firstPort + 1, 9, 2.0));

    EXPECT_EQ (broadcaster.address.toString(), "127.0.0.1:" + juce::String (firstPort));
    EXPECT_EQ (broadcaster.getHost(), "127.0.0.1");
    EXPECT_EQ (broadcaster.remotePort.getValue(), discoverer.getBoundPort());
    EXPECT_EQ (broadcaster.periodInSeconds.getValue(), 0.05);

    broadcaster.stop();
    EXPECT_FALSE (broadcaster.isStarted());
    EXPECT_FALSE (broadcaster.isDue());

    // A new start binds a new socket, and its datagrams arrive.
    const auto secondPort = findFreePort();
    ASSERT_TRUE (broadcaster.start (context, "127.0.0.1", secondPort, discoverer.getBoundPort(), 0.05));

    NetworkServerInformation record;
    record.hostName.setValue ("restarted");
    juce::String error;
    // send does not look at the period, so the broadcaster need not be due yet.
    ASSERT_TRUE (broadcaster.send (record, error)) << error;

    const auto received = receiveOne (discoverer, context);
    ASSERT_NE (received, nullptr) << context.getText();
    EXPECT_EQ (received->hostName.getValue(), "restarted");
    EXPECT_EQ (received->address.port.getValue(), secondPort);
    EXPECT_EQ (context.getText(), "");
}

TEST_F (PresenceTest, TheBroadcastTargetCanBeGivenInPlaceOfTheAdaptersBroadcastAddress)
{
    ToStringExecutionContext context;
    NetworkDiscoverer discoverer;
    ASSERT_TRUE (discoverer.bind (context, "127.0.0.1", 0));

    // Bound to every adapter, but sending only to the loopback address the test names.
    NetworkBroadcaster broadcaster;
    // The last argument names the target, so the address sent to no longer depends on the one
    // bound.
    ASSERT_TRUE (broadcaster.start (context, "0.0.0.0", findFreePort(), discoverer.getBoundPort(), 0.05, "127.0.0.1"));
    EXPECT_EQ (broadcaster.getHost(), "127.0.0.1");
    // Only the part before the colon is compared; the port is whatever findFreePort gave.
    EXPECT_EQ (broadcaster.address.toString().upToFirstOccurrenceOf (":", false, false), "Any");

    NetworkServerInformation record;
    juce::String error;
    ASSERT_TRUE (broadcaster.send (record, error)) << error;
    EXPECT_NE (receiveOne (discoverer, context), nullptr) << context.getText();
}

} // namespace
} // namespace zek
