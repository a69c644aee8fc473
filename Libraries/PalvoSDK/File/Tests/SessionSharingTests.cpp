/*
 * Checks how a session of servers names, orders, selects and reaches them, how it derives video
 * outputs from the devices they announce, and how it follows its project file. The tests on the
 * model append servers straight to a Session and read its answers back. The network test instead
 * starts listening peers on loopback addresses and waits for the envelopes that reach them. The
 * last two tests make a RenderingService the current service, since the session acts on its
 * project there. The small helpers record declared dependencies and change notifications, so that
 * a test can check what was read or announced as well as the result.
 */
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "PalvoSDK/Engine/Configuration/PalvoServerInformation.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDevice.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Message/FileMessage.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/File/Tests/SessionTestPeer.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Pipeline/VideoOutput.h"
#include "PalvoSDK/Tests/ErrorsView.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/NamedMessageOrigin.h"
#include "PalvoSDK/Type/Canvas.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/View.h"
#include "Zek/Network/ClearObjectSpaceMessage.h"
#include "Zek/Network/MirroringMessage.h"
#include "Zek/Network/Service.h"
#include "Zek/Pointer/ObjectSpace.h"

namespace palvo
{
namespace
{

using SdkSessionSharingTest = test::SdkObjectModelTest;
using SessionSharingOrigin = test::NamedMessageOrigin;
using SessionSharingPeer = test::SessionTestPeer;


/** The host names of the session's servers, in order. */
juce::StringArray getSessionSharingHostNames (const Session& session)
{
    juce::StringArray names;

    for (int i = 0; i < session.servers.getNumElements(); ++i)
        names.add (session.servers.getTypedElement (i)->hostName.get());

    return names;
}

/** The engine configuration that findEngineConfiguration answers while a test installs it. */
EngineConfiguration* sessionSharingEngineConfiguration = nullptr;
// Ignores the object it is asked about, so while it is installed each lookup gets the same
// configuration.
zek::Object* findSessionSharingEngineConfiguration (const zek::Object&)     { return sessionSharingEngineConfiguration; }

/** Makes findEngineConfiguration answer a configuration whose server listens at port. */
struct SessionSharingEnginePort
{
    // The pointer is set before the finder is installed, so an installed finder has a
    // configuration to answer with.
    explicit SessionSharingEnginePort (int port)
    {
        configuration.network.address.localPort.setValue (port);
        sessionSharingEngineConfiguration = &configuration;
        engineConfigurationFinder.install (&findSessionSharingEngineConfiguration);
    }

    // Undoes the constructor in reverse order. The member configuration is destroyed after this
    // body has run, so no lookup can reach it once it is gone.
    ~SessionSharingEnginePort()
    {
        engineConfigurationFinder.remove (&findSessionSharingEngineConfiguration);
        sessionSharingEngineConfiguration = nullptr;
    }

    // The global points at this member, so the helper must stay in place while it is installed.
    // Use one instance at a time: a second one would take over the pointer, and its destructor
    // would leave it null.
    EngineConfiguration configuration;
};

/** Whether a message State is a mirroring message's. */
bool isSessionSharingMirroring (const zek::StatePtr& state)
{
    // The state is turned back into an object because the test is on its class. The unique_ptr
    // owns that copy, and a null result answers false, since dynamic_cast of null gives null.
    zek::ExecutionContext context;
    std::unique_ptr<zek::Object> copy (zek::createObjectFromState (context, state, false, nullptr));
    return dynamic_cast<zek::MirroringMessage*> (copy.get()) != nullptr;
}

/** Records the variables declared to it. */
struct SessionSharingDeclarator : public zek::VariableDependenciesDeclarator
{
    void declareDependency (zek::Object& variable) override     { declared.push_back (&variable); }
    // Compares addresses, so it answers for this very variable and not for an equal one. Declaring
    // a list does not count as declaring the records in it.
    bool has (const zek::Object& variable) const
    {
        return std::find (declared.begin(), declared.end(), &variable) != declared.end();
    }
    // Pointers that are not owned, usable while the declared objects live. A variable declared
    // twice is stored twice, which does not change what has() answers.
    std::vector<zek::Object*> declared;
};

/** Counts the changes of the object it watches. */
struct SessionSharingChangeCounter : public zek::View
{
    // Counts notifications, not elements: an operation that appends several elements and then
    // notifies once adds 1.
    void objectChanged (zek::Object&, zek::Object&) override   { ++changes; }
    int changes = 0;
};

// A Document that is not a ProjectDocument, for the tests that need a file in the tree without the
// project's own class.
class SessionSharingDocument : public Document {};

//==============================================================================
TEST_F (SdkSessionSharingTest, AServerIsNamedAfterItsHostItsPortAndTheServerItBacksUp)
{
    Session session;
    // Three servers share the host name h. Port 5186 adds nothing to the name while 5190 is
    // written out, hence "h" and "h:5190"; the server without an address shows no port either.
    auto* h = test::appendSessionServer (session, "h", "10.0.0.1", 5186);
    auto* local = test::appendSessionServer (session, "h", "", 1);
    auto* other = test::appendSessionServer (session, "h", "10.0.0.1", 5190);
    auto* k = test::appendSessionServer (session, "k", "10.0.0.2", 5186);
    k->spareOf.set (other, true);

    EXPECT_EQ (h->getName(), "h");
    EXPECT_EQ (local->getName(), "h");
    EXPECT_EQ (other->getName(), "h:5190");
    EXPECT_EQ (k->getName(), "k (Spare of h:5190)");

    // A spare of a spare names the whole chain; a chain that comes back stops at the first repeat.
    h->spareOf.set (k, true);
    EXPECT_EQ (h->getName(), "h (Spare of k (Spare of h:5190))");

    // An edit that would close a cycle is refused: the variable keeps its value.
    other->spareOf.set (h, true);
    EXPECT_EQ (other->spareOf.get(), nullptr);
    EXPECT_EQ (other->getName(), "h:5190");
    local->spareOf.set (h, true);
    EXPECT_EQ (local->spareOf.get(), h) << "no cycle";
    local->spareOf.set (local, true);
    EXPECT_EQ (local->spareOf.get(), h) << "a server is not its own spare: the accepted value comes back";

    // A cycle that arrives whole (not through an edit) still names every server once.
    Session loaded;
    auto* a = test::appendSessionServer (loaded, "a", "10.0.0.3", 5186);
    auto* b = test::appendSessionServer (loaded, "b", "10.0.0.4", 5186);
    // With false as the second argument the cycle is not refused, unlike in the edits above.
    // Naming a goes to b, meets a again and stops there, which gives "a (Spare of b)".
    a->spareOf.set (b, false);
    b->spareOf.set (a, false);
    EXPECT_EQ (a->getName(), "a (Spare of b)");

    // A chain of thousands, as a peer may send, names a bounded number of them.
    Session chained;
    SessionServer* previous = nullptr;

    for (int i = 0; i < 5000; ++i)
    {
        auto* server = test::appendSessionServer (chained, "s", "10.0.1.1", 5186);
        // Each server is the spare of the one made before it, and the first one gets null, which
        // ends the chain. After the loop, previous is the head of a chain of 5000.
        server->spareOf.set (previous, false);
        previous = server;
    }

    // Each name is the one letter "s", and there are maxNamedSpares + 1 of them. Each spare also
    // adds " (Spare of " with 11 characters and ")" with 1, so 12. With a limit of 2 the name
    // would be "s (Spare of s (Spare of s))", which has 3 + 24 = 27 characters.
    EXPECT_EQ (previous->getName().length(), (SessionServer::maxNamedSpares + 1) * 1 + SessionServer::maxNamedSpares * 12);
}

// The insertion order is deliberately not the sorted one, and the names include an equal pair and
// a pair that differs in case alone.
TEST_F (SdkSessionSharingTest, ServersStayInHostNameOrderAndAreFoundByHostAndPort)
{
    Session session;
    SessionSharingChangeCounter counter;
    counter.attach (session.servers);
    std::vector<SessionServer*> inserted;

    for (auto* name : { "b", "a", "c", "b", "B" })
    {
        auto* server = new SessionServer();
        server->hostName.setValue (name);
        // The port tells servers of equal name apart: b gets 5186, a 5187, c 5188, the second b
        // 5189 and B 5190.
        server->address.port.setValue (5186 + (int) inserted.size());
        // Kept for comparing identities in insertion order; the pointers are not owned here, as
        // the server is handed to the session next.
        inserted.push_back (server);
        session.insertServer (server);
    }

    // "B" comes before "a", so the order distinguishes case and puts capitals first. Sorting
    // without regard to case would have placed it among the b's.
    EXPECT_EQ (getSessionSharingHostNames (session), juce::StringArray ({ "B", "a", "b", "b", "c" }));
    EXPECT_EQ (session.servers.getTypedElement (2), inserted[0]) << "equal names keep the older first";
    EXPECT_EQ (session.servers.getTypedElement (3), inserted[3]);
    // One notification for each of the five insertions.
    EXPECT_EQ (counter.changes, 5);

    // Host name and port must both match. The two servers named b are told apart by port, and 5187
    // finds nothing under b because that port belongs to a.
    EXPECT_EQ (session.findServer (zek::HostIdentifier ("b"), 5189), inserted[3]);
    EXPECT_EQ (session.findServer (zek::HostIdentifier ("b"), 5186), inserted[0]);
    EXPECT_EQ (session.findServer (zek::HostIdentifier ("b"), 5187), nullptr);

    EXPECT_FALSE (session.removeServer (zek::HostIdentifier ("a"), 5186)) << "the right name at another port";
    EXPECT_EQ (session.servers.getNumElements(), 5);
    EXPECT_EQ (counter.changes, 5);
    EXPECT_TRUE (session.removeServer (zek::HostIdentifier ("a"), 5187));
    EXPECT_EQ (getSessionSharingHostNames (session), juce::StringArray ({ "B", "b", "b", "c" }));
    // The refused removal notified nobody, so the count goes from 5 to 6 with the one that
    // succeeded.
    EXPECT_EQ (counter.changes, 6);
}

TEST_F (SdkSessionSharingTest, SelectorsChooseByModeAndOfferTheSingleServerOnlyInItsMode)
{
    Session session;
    auto* first = test::appendSessionServer (session, "a", "10.0.0.1", 5186);
    auto* second = test::appendSessionServer (session, "b", "10.0.0.2", 5186);
    SessionServerSelector selector;
    // Set for all the rows, so that the other modes are seen to ignore it.
    selector.singleServer.set (second, false);

    struct Row { int mode; bool withMaster; bool first, second; };
    // Each row gives the mode, whether a master is set, and the expected match for both servers.
    // Master mode without a master matches nobody rather than everybody, and a mode outside the
    // known values, here 3 and -1, matches nobody either.
    const Row rows[] = {
        { SessionServerSelectorMode::allServers,   false, true,  true },
        { SessionServerSelectorMode::masterServer, false, false, false },
        { SessionServerSelectorMode::masterServer, true,  true,  false },
        { SessionServerSelectorMode::singleServer, true,  false, true },
        { 3,                                       true,  false, false },
        { -1,                                      true,  false, false },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.mode) + (row.withMaster ? " with master" : ""));
        session.masterServer.set (row.withMaster ? first : nullptr, false);
        selector.mode.setValue (row.mode);
        EXPECT_EQ (selector.matches (*first), row.first);
        EXPECT_EQ (selector.matches (*second), row.second);
    }

    SessionSharingDeclarator declarator;
    // The table leaves the mode at -1, so it is set afresh before asking what can be edited.
    selector.mode.setValue (SessionServerSelectorMode::allServers);
    EXPECT_FALSE (selector.isVariableEditable (selector.singleServer, declarator));
    EXPECT_TRUE (declarator.has (selector.mode)) << "the answer follows the mode";
    EXPECT_TRUE (selector.isVariableEditable (selector.mode, declarator));
    selector.mode.setValue (SessionServerSelectorMode::singleServer);
    EXPECT_TRUE (selector.isVariableEditable (selector.singleServer, declarator));

    // What the announcement gives is not edited; the spare is.
    zek::IgnoreVariableDependenciesDeclarator ignore;
    EXPECT_FALSE (first->isVariableEditable (first->hostName, ignore));
    EXPECT_FALSE (first->isVariableEditable (first->address, ignore));
    EXPECT_FALSE (first->isVariableEditable (first->devices, ignore));
    EXPECT_TRUE (first->isVariableEditable (first->spareOf, ignore));
}

// A client is made on demand, so a null client after a call shows that the call did not try to
// connect.
TEST_F (SdkSessionSharingTest, NothingIsSentNorConnectedForThisMachineOrForNothing)
{
    Session session;
    auto* local = test::appendSessionServer (session, "here", "", 1);
    auto* remote = test::appendSessionServer (session, "stage", "127.0.0.1", 5186);
    zek::MirroringMessage change (session.label);

    // Asks for this machine as well, so the empty list is the one reason left for not connecting.
    session.forwardMessageStates ({}, true);
    EXPECT_EQ (local->client.get(), nullptr) << "an empty list opens no connection";
    EXPECT_EQ (remote->client.get(), nullptr);

    // Takes out "stage", which was appended second, and leaves this machine as the only server.
    // The pointer remote is not read after this.
    session.servers.removeAt (1, false);
    session.sendMessage (change, false);
    session.forwardMessageStates ({ zek::Object::exportState (change, false, true) }, false);
    session.sendMirroring (session.label, false);
    session.connectServers();
    EXPECT_EQ (local->client.get(), nullptr) << "this machine alone: nothing to send to";
    EXPECT_EQ (local->getMessageProcessor(), nullptr);

    // With no servers at all these calls have nothing to visit and must simply return, even when
    // this machine is included.
    Session empty;
    empty.connectServers();
    empty.disconnectServers();
    empty.sendMirroring (empty.label, true);
}

TEST_F (SdkSessionSharingTest, MessagesGoToTheRenderingServiceOfTheOtherServersOverTcp)
{
    // Two loopback addresses represent two machines. Each peer listens at a port of its own, which
    // the servers below are given.
    SessionSharingPeer stage ("127.0.0.1"), backup ("127.0.0.2");
    ASSERT_TRUE (stage.isListening());
    ASSERT_TRUE (backup.isListening());

    // This machine is named like the computer at the engine's configured port (where the backup
    // listens): a server that is this machine only with includeLocal.
    const SessionSharingEnginePort enginePort (backup.getPort());
    Session session;
    session.label.setValue ("Show");
    auto* here = test::appendSessionServer (session, juce::SystemStats::getComputerName(), "127.0.0.2", backup.getPort());
    auto* remote = test::appendSessionServer (session, "stage", "127.0.0.1", stage.getPort());
    ASSERT_TRUE (here->isLocal());
    ASSERT_FALSE (remote->isLocal());

    zek::MirroringMessage change (session.label);
    // Three states in one list, so that one envelope holding the list can be told from three
    // envelopes with one message each.
    const zek::MessageStates states { zek::Object::exportState (change, false, true),
                                      zek::Object::exportState (change, false, true),
                                      zek::Object::exportState (change, false, true) };

    session.forwardMessageStates (states, false);
    session.sendMirroring (session.label, false);
    // The first send made the client for the remote server. This machine was left out of both
    // sends, so it still has none.
    ASSERT_NE (remote->client.get(), nullptr);
    EXPECT_EQ (here->client.get(), nullptr);
    EXPECT_EQ (remote->client->connection.description.get(), "Session stage:" + juce::String (stage.getPort()));

    // Delivery over TCP is asynchronous, so the test polls. Waiting for at least 2 lets the exact
    // check that follows report a surplus envelope as a failure instead of a timeout.
    ASSERT_TRUE (SessionSharingPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() >= 2; }));
    auto received = stage.getSessionEnvelopes();
    ASSERT_EQ (received.size(), (size_t) 2);
    EXPECT_EQ (received[0].source, "rendering");
    EXPECT_EQ (received[0].target, "rendering");
    EXPECT_EQ (received[0].messages.size(), (size_t) 3) << "the whole list in one envelope";
    // Envelopes arrive in the order they were sent: index 0 is the forwarded list and index 1 the
    // mirroring of the label.
    ASSERT_EQ (received[1].messages.size(), (size_t) 1);
    EXPECT_TRUE (isSessionSharingMirroring (received[1].messages[0]));
    EXPECT_EQ (stage.getNumConnections(), 1) << "one client per server, kept";

    // With includeLocal this machine's server gets it too; the other one is reached once more.
    session.sendMessage (change, true);
    // The stage already had 2 envelopes and now has 3. The backup has its first one, since the
    // earlier sends left this machine out.
    ASSERT_TRUE (SessionSharingPeer::waitFor ([&] { return backup.getSessionEnvelopes().size() == 1
                                                          && stage.getSessionEnvelopes().size() == 3; }));
    EXPECT_EQ (stage.getNumConnections(), 1);

    // Disconnected, a server is connected again on demand.
    session.disconnectServers();
    EXPECT_EQ (remote->client.get(), nullptr);
    EXPECT_NE (here->client.get(), nullptr) << "this machine is left alone";
    session.sendMessage (change, false);
    ASSERT_TRUE (SessionSharingPeer::waitFor ([&] { return stage.getSessionEnvelopes().size() == 4; }));
    // The count includes the connection that was closed, so 2 means that the send after
    // disconnecting opened exactly one more.
    EXPECT_EQ (stage.getNumConnections(), 2);
}

TEST_F (SdkSessionSharingTest, OnlyTheUserInterfacesChangesOfTheSessionAndItsProjectAreForwarded)
{
    struct SessionSharingFolder
    {
        // Removes the folder even when a failed ASSERT leaves the test early. The holder is
        // declared before the data root, so it is destroyed after the documents that refer to the
        // folder.
        ~SessionSharingFolder()         { path.deleteRecursively(); }
        const juce::File path { juce::File::createTempFile ("SessionForwarding") };
    } holder;
    // createTempFile only picks an unused name, so the directory has to be made here.
    ASSERT_TRUE (holder.path.createDirectory().wasOk());

    for (auto* name : { "show.project", "loose.compo", "other.project", "cold.project" })
        ASSERT_TRUE (holder.path.getChildFile (name).replaceWithText ("{}"));

    DataRootDirectory root;
    auto* folder = root.externalFiles.getFolderDirectory (holder.path, true);
    ASSERT_NE (folder, nullptr);
    auto* projectDocument = new ProjectDocument();
    projectDocument->nativeFile.setFile (holder.path.getChildFile ("show.project"));
    auto* project = new Project();
    projectDocument->content.set (project, false);
    auto* otherDocument = new SessionSharingDocument();
    otherDocument->nativeFile.setFile (holder.path.getChildFile ("loose.compo"));
    auto* otherContent = new Project();
    otherDocument->content.set (otherContent, false);
    auto* otherProject = new ProjectDocument();
    otherProject->nativeFile.setFile (holder.path.getChildFile ("other.project"));
    auto* otherProjectContent = new Project();
    otherProject->content.set (otherProjectContent, false);
    auto* unloaded = new ProjectDocument();
    unloaded->nativeFile.setFile (holder.path.getChildFile ("cold.project"));
    // In the folder the documents become part of the data tree, which gives them the paths that
    // the save rows further down rely on.
    folder->files.append (projectDocument, false);
    folder->files.append (otherDocument, false);
    folder->files.append (otherProject, false);
    folder->files.append (unloaded, false);

    root.session.set (new Session(), false);
    auto& session = *root.getSession();
    auto* server = test::appendSessionServer (session, "stage", "10.0.0.1", 5186);
    // Makes show.project the session's project. This reference decides which targets below count
    // as inside the project.
    session.projectFile.file.set (projectDocument, false);

    SessionSharingOrigin userInterface ("userinterface"), member ("rendering");
    struct Row { const char* name; zek::Object* target; zek::MessageOrigin* origin; bool forwarded; };
    // A change is forwarded when it comes from the user interface and its target lies in the
    // session or in the content of the session's project document. The row on the document's own
    // name marks the edge of that rule: the document around the content is outside.
    const Row rows[] = {
        { "the session's label from the user interface", &session.label, &userInterface, true },
        { "a server of the session", &server->spareOf, &userInterface, true },
        { "the project's content", &project->pipeline, &userInterface, true },
        { "the project's content from another service", &project->pipeline, &member, false },
        { "a document outside the project", &otherContent->pipeline, &userInterface, false },
        { "another project", &otherProjectContent->pipeline, &userInterface, false },
        { "the project document itself, not its content", &projectDocument->name, &userInterface, false },
        { "a change without origin", &session.label, nullptr, false },
    };

    for (auto& row : rows)
    {
        zek::MirroringMessage message (*row.target);
        message.setOrigin (row.origin);
        EXPECT_EQ (session.shouldForwardMessage (message), row.forwarded) << row.name;
    }

    // Built without a target, so there is nothing to place in the session or the project. The
    // answer must be false even though the origin is the user interface.
    zek::MirroringMessage pointingNowhere;
    pointingNowhere.setOrigin (&userInterface);
    EXPECT_FALSE (session.shouldForwardMessage (pointingNowhere)) << "a target that does not resolve";

    zek::ObjectSpace space ("data");
    // A message that is neither a change nor a save stays here even when the user interface sends
    // it.
    zek::ClearObjectSpaceMessage notAChange (space);
    notAChange.setOrigin (&userInterface);
    EXPECT_FALSE (session.shouldForwardMessage (notAChange));

    // A save of the project or of something inside it, asked by the user interface.
    const auto folderPath = getDataTreePath (*projectDocument).upToLastOccurrenceOf ("/", true, false);
    struct SaveRow { juce::String path; zek::MessageOrigin* origin; bool forwarded; };
    // The first two rows differ in the origin alone. The others fail on the path: one leads to a
    // document outside the project, the other to no document at all.
    const SaveRow saves[] = {
        { folderPath + "show.project", &userInterface, true },
        { folderPath + "show.project", &member, false },
        { folderPath + "loose.compo", &userInterface, false },
        { folderPath + "nowhere.project", &userInterface, false },
    };

    for (auto& save : saves)
    {
        SaveDocumentMessage message;
        message.path.setValue (save.path);
        message.setOrigin (save.origin);
        EXPECT_EQ (session.shouldForwardMessage (message), save.forwarded) << save.path;
    }

    // The session is found from an object inside it and from the data root that holds it. A
    // session outside a data root gets null, not itself.
    EXPECT_EQ (getCurrentSession (*server), &session);
    EXPECT_EQ (getCurrentSession (root), &session);
    Session alone;
    EXPECT_EQ (getCurrentSession (alone), nullptr);
}

TEST_F (SdkSessionSharingTest, VideoOutputsComeFromTheServersVideoOutputDevices)
{
    auto* videoOutputClass = VideoOutputDevice::getStaticClass();
    auto* otherClass = Device::getStaticClass();
    ASSERT_NE (videoOutputClass, nullptr);

    auto addDevice = [] (SessionServer& server, const juce::String& name, zek::Class* deviceClass)
    {
        // The record is handed to the server's list. The device class is what later decides
        // whether the device becomes a video output.
        auto* record = new PalvoServerDeviceInformation();
        record->name.setValue (name);
        record->deviceClass.setClass (deviceClass, zek::Notify::no);
        server.devices.append (record, false);
    };

    // Writes each output as "machine device", in the pipeline's order. An output of another class
    // is left out, so it would show up as a missing entry in the comparison.
    auto describe = [] (Pipeline& pipeline)
    {
        juce::StringArray outputs;

        for (int i = 0; i < pipeline.outputs.getNumElements(); ++i)
            if (auto* output = dynamic_cast<VideoOutput*> (pipeline.outputs.getElement (i)))
                outputs.add (output->outputDevice.machine.toString() + " " + output->outputDevice.deviceName.get());

        return outputs;
    };

    Session session;
    auto* here = test::appendSessionServer (session, "here", "", 1);
    addDevice (*here, "Main", videoOutputClass);
    addDevice (*here, "Clock", otherClass);

    {
        Pipeline pipeline;
        SessionSharingChangeCounter counter;
        counter.attach (pipeline.outputs);
        session.createVideoOutputs (pipeline, false);
        // With a single server the machine is written without its host name, so the text is just
        // its port, "1". The Clock device gives no output because its class is not the video
        // output class.
        EXPECT_EQ (describe (pipeline), juce::StringArray ({ "1 Main" })) << "one server: this machine";
        EXPECT_EQ (counter.changes, 1);
    }

    auto* stage = test::appendSessionServer (session, "stage", "10.0.0.2", 5190);
    addDevice (*stage, "Left", videoOutputClass);
    addDevice (*stage, "Right", videoOutputClass);
    auto* spare = test::appendSessionServer (session, "spare", "10.0.0.3", 5186);
    addDevice (*spare, "Left", videoOutputClass);
    spare->spareOf.set (stage, false);

    {
        Pipeline pipeline;
        session.createVideoOutputs (pipeline, false);
        // With several servers the machine includes the host name. Both servers have a device
        // called Left, and the machine part keeps them apart. The spare gets its output here,
        // unlike in collectVideoOutputDevices further down.
        EXPECT_EQ (describe (pipeline), juce::StringArray ({ "here:1 Main", "stage:5190 Left", "stage:5190 Right", "spare:5186 Left" }));
    }

    {
        Pipeline pipeline;
        SessionSharingChangeCounter counter;
        counter.attach (pipeline.outputs);
        session.createVideoOutputs (pipeline, true);
        // Restricted to this machine, the text is "1" again although the session now has three
        // servers.
        EXPECT_EQ (describe (pipeline), juce::StringArray ({ "1 Main" })) << "this machine's devices only";

        Session noVideo;
        test::appendSessionServer (noVideo, "here", "", 1);
        // Works on the same pipeline, which already has its output and its one counted change, so
        // a further notification would raise the count to 2.
        noVideo.createVideoOutputs (pipeline, false);
        EXPECT_EQ (counter.changes, 1) << "nothing appended, no change";
    }

    SessionSharingDeclarator declarator;
    std::vector<SessionMachineDevice> devices;
    session.collectVideoOutputDevices (declarator, devices);
    juce::StringArray collected;

    for (auto& device : devices)
        collected.add (device.machine.toString() + " " + device.deviceName);

    EXPECT_EQ (collected, juce::StringArray ({ "here:1 Main", "stage:5190 Left", "stage:5190 Right" }))
        << "spares are skipped; the machine is always named";
    // Whatever the answer was based on must be declared. The spare's spareOf was read to skip it,
    // but its devices were not needed. For a server that is used, both the list and the names of
    // its records count.
    EXPECT_TRUE (declarator.has (spare->spareOf));
    EXPECT_FALSE (declarator.has (spare->devices));
    EXPECT_TRUE (declarator.has (stage->devices));
    EXPECT_TRUE (declarator.has (stage->devices.getTypedElement (1)->name));

    std::vector<SessionMachineDevice> none;
    Session().collectVideoOutputDevices (declarator, none);
    EXPECT_TRUE (none.empty());
}

TEST_F (SdkSessionSharingTest, AnnouncedDeviceListsBeyondTheirBoundsAreRefusedWithOneWarningNamingTheServer)
{
    auto* videoOutputClass = VideoOutputDevice::getStaticClass();

    // Appends count records named with nameLength - 3 letters and an index padded to three digits,
    // so length 8 and index 7 give "ddddd007". nameLength must be at least 3. Indexes from 1000 on
    // make the name longer: the last of 200000 with length 4 is "d199999", still short, so that
    // case is refused for its count alone.
    auto fill = [videoOutputClass] (zek::OwnedVector<PalvoServerDeviceInformation>& list, int count, int nameLength)
    {
        for (int i = 0; i < count; ++i)
        {
            auto* record = new PalvoServerDeviceInformation();
            record->name.setValue (juce::String::repeatedString ("d", nameLength - 3) + juce::String (i).paddedLeft ('0', 3));
            record->deviceClass.setClass (videoOutputClass, zek::Notify::no);
            list.append (record, false);
        }
    };

    struct Case { int count, nameLength; bool accepted; };
    // The limits are inclusive: 64 devices with names of 256 characters pass, while one device
    // more or one character more is refused.
    const Case cases[] = { { 64, 256, true }, { 65, 8, false }, { 1, 257, false }, { 200000, 4, false } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.count) + " devices, names of " + juce::String (c.nameLength));
        graphics::test::ReportCollector report;

        Session session;
        auto* good = test::appendSessionServer (session, "good", "10.0.0.1", 5186);
        fill (good->devices, 1, 8);
        auto* told = test::appendSessionServer (session, "told", "10.0.0.2", 5186);
        fill (told->devices, c.count, c.nameLength);

        // The device of the server "good" counts in all cases, so a refusal costs just the server
        // that caused it. The first case expects 1 + 64 = 65, the refused ones 1.
        const int expected = 1 + (c.accepted ? c.count : 0);

        // Each pass reads the list through both createVideoOutputs and collectVideoOutputDevices,
        // so a refused list is met four times while one warning is expected.
        for (int pass = 0; pass < 2; ++pass)
        {
            Pipeline pipeline;
            session.createVideoOutputs (pipeline, false);
            EXPECT_EQ (pipeline.outputs.getNumElements(), expected);

            SessionSharingDeclarator declarator;
            std::vector<SessionMachineDevice> devices;
            session.collectVideoOutputDevices (declarator, devices);
            EXPECT_EQ ((int) devices.size(), expected);
            EXPECT_TRUE (declarator.has (told->devices)) << "a list that becomes acceptable is read again";
        }

        if (c.accepted)
        {
            EXPECT_TRUE (report.warnings.isEmpty());
            continue;
        }

        // ASSERT rather than EXPECT, because the next line reads the first warning.
        ASSERT_EQ (report.warnings.size(), 1) << report.warnings.joinIntoString ("\n");
        EXPECT_TRUE (report.warnings[0].startsWith ("Session server told announces ")) << report.warnings[0];

        // Once acceptable, then refused again: warned again.
        told->devices.clear (false);
        // Accepting the emptied list ends the refused state, which is why the 65 devices that
        // follow raise a second warning and not silence.
        EXPECT_TRUE (told->acceptsAnnouncedDevices());
        fill (told->devices, 65, 8);
        EXPECT_FALSE (told->acceptsAnnouncedDevices());
        EXPECT_EQ (report.warnings.size(), 2);
    }

    // An announcement out of bounds gives a server without devices.
    graphics::test::ReportCollector report;
    PalvoServerInformation information;
    information.hostName.set ("far");
    fill (information.devices, 65, 8);
    // The bounds are also checked when a server is made from an announcement. The whole list is
    // dropped, not cut down to the first 64.
    SessionServer refused (information);
    EXPECT_EQ (refused.devices.getNumElements(), 0);
    ASSERT_EQ (report.warnings.size(), 1);
    EXPECT_TRUE (report.warnings[0].startsWith ("Session server far")) << report.warnings[0];

    information.devices.clear (false);
    fill (information.devices, 64, 256);
    SessionServer kept (information);
    EXPECT_EQ (kept.devices.getNumElements(), 64);
    // Still the warning from the refused announcement: the one exactly at the limits adds none.
    EXPECT_EQ (report.warnings.size(), 1);
}

// The same calls are made first without a current service and then with the rendering service as
// the current one, so the difference comes from the service alone.
TEST_F (SdkSessionSharingTest, OnTheRenderingServiceTheSessionFollowsItsProjectAndMarksItsPipelineDirty)
{
    struct SessionSharingProjectFolder
    {
        ~SessionSharingProjectFolder()  { path.deleteRecursively(); }
        const juce::File path { juce::File::createTempFile ("SessionProject") };
    } holder;
    ASSERT_TRUE (holder.path.createDirectory().wasOk());

    RenderingService rendering (RenderingService::serviceName, {});
    juce::StringArray errors;
    auto view = std::make_unique<test::ErrorsView> (errors);
    // The view moves into the execution context, so a plain pointer is kept for taking it out
    // again at the end.
    auto* viewPointer = view.get();
    rendering.getExecutionContext().addView (std::move (view));

    DataRootDirectory root;
    auto* folder = root.externalFiles.getFolderDirectory (holder.path, true);
    ASSERT_NE (folder, nullptr);
    auto* loaded = new ProjectDocument();
    loaded->nativeFile.setFile (holder.path.getChildFile ("show.project"));
    auto* project = new Project();
    // Starts inactive, so that finding it active later shows that the session changed it.
    project->activation.setValue (zek::ActivationState::inactive);
    loaded->content.set (project, false);
    // Gets no content, which makes it a project that is not loaded.
    auto* cold = new ProjectDocument();
    cold->nativeFile.setFile (holder.path.getChildFile ("cold.project"));
    folder->files.append (loaded, false);
    folder->files.append (cold, false);
    root.session.set (new Session(), false);
    auto& session = *root.getSession();

    // Elsewhere than on the rendering service nothing follows.
    session.projectFile.setFile (cold);
    session.insertServer (new SessionServer());
    EXPECT_TRUE (errors.isEmpty());
    EXPECT_FALSE (session.saveTrigger.isPending());

    {
        const zek::Service::ScopedCurrent current (&rendering);
        // The reference already points at cold from the calls made outside the service. Clearing
        // it first makes the next setFile a real change, and errors is emptied so that the count
        // starts from zero.
        session.projectFile.setFile (nullptr);
        errors.clear();
        session.projectFile.setFile (cold);
        ASSERT_EQ (errors.size(), 1);
        EXPECT_TRUE (errors[0].startsWith ("Could not load current project ") && errors[0].endsWith ("cold.project")) << errors[0];
        // A project that could not be loaded stays the session's project file; the error does not
        // clear the reference.
        EXPECT_EQ (session.projectFile.getRegisteredFile(), cold);

        session.projectFile.setFile (loaded);
        EXPECT_EQ (session.projectFile.getRegisteredFile(), loaded) << "the reference uses its new file only";
        EXPECT_EQ (project->activation.getValue(), zek::ActivationState::active) << "a loaded project is made active";
        EXPECT_EQ (errors.size(), 1);

        // Checked just before the insertion, so that the dirty mark below can be put down to
        // insertServer.
        EXPECT_FALSE (project->pipeline.pipelineDirty.isPending());
        session.insertServer (new SessionServer());
        EXPECT_TRUE (project->pipeline.pipelineDirty.isPending()) << "the video outputs follow the servers";
        EXPECT_TRUE (session.saveTrigger.isPending());

        // Runs what is pending, so that clearing the project file starts without leftovers from
        // the insertion.
        rendering.flushAsyncTriggers();
        session.clearProjectFile();
        EXPECT_EQ (session.projectFile.getPath(), "");
        EXPECT_EQ (session.projectFile.file.get(), nullptr);
        // Runs what clearing has triggered while the rendering service is still current and the
        // session still exists.
        rendering.flushAsyncTriggers();
    }

    root.session.set (nullptr, false);
    // errors is declared after rendering and so is destroyed before it. The view reports into
    // errors, so it has to leave the context first.
    rendering.getExecutionContext().removeView (viewPointer);
}

TEST_F (SdkSessionSharingTest, TheDataRootBringsTheSessionProjectInAndFollowsItsFile)
{
    // Two project documents of a folder outside the media directories, already met by the tree.
    struct SessionSharingTestFolder
    {
        ~SessionSharingTestFolder()     { path.deleteRecursively(); }
        const juce::File path { juce::File::createTempFile ("SessionProjects") };
    } holder;
    const auto folder = holder.path;
    ASSERT_TRUE (folder.createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("a.project").replaceWithText ("{}"));
    ASSERT_TRUE (folder.getChildFile ("b.project").replaceWithText ("{}"));

    RenderingService rendering (RenderingService::serviceName, {});
    // Current for the whole test. Both this and the service are declared before the data root, so
    // they are still in place when the root is destroyed.
    const zek::Service::ScopedCurrent current (&rendering);

    DataRootDirectory root;
    auto* external = root.externalFiles.getFolderDirectory (folder, true);
    ASSERT_NE (external, nullptr);
    auto* first = new SessionSharingDocument();
    auto* second = new SessionSharingDocument();
    first->nativeFile.setFile (folder.getChildFile ("a.project"));
    second->nativeFile.setFile (folder.getChildFile ("b.project"));
    external->files.append (first, false);
    external->files.append (second, false);

    root.bringSessionProjectIn();   // no session: nothing

    root.session.set (new Session(), true);
    root.getSession()->projectFile.setPath (folder.getChildFile ("a.project").getFullPathName());
    EXPECT_EQ (root.getSession()->projectFile.getFile (false), nullptr) << "a reference outside a space resolves when asked";
    root.bringSessionProjectIn();
    EXPECT_EQ (root.getSession()->projectFile.getFile (false), first) << "the path is resolved";
    // The session's project document has one graphics user for as long as the session uses it. The
    // count must not grow with repeated calls, or the document would keep a user after the session
    // has left it.
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 1);
    root.bringSessionProjectIn();
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 1) << "one graphics user however often it is brought in";

    root.getSession()->projectFile.setFile (second);
    // The path is expected with forward slashes on Windows as well, hence the replacement in the
    // native folder name.
    EXPECT_EQ (root.getSession()->projectFile.getPath(), folder.getFullPathName().replaceCharacter ('\\', '/') + "/b.project");
    root.getSession()->updateProjectDocument();
    // The use moves with the reference: the old document goes from 1 to 0 and the new one from 0
    // to 1.
    EXPECT_EQ (first->numGraphicsUsers.getValue(), 0);
    EXPECT_EQ (second->numGraphicsUsers.getValue(), 1);

    root.session.set (nullptr, true);
    // The document belongs to the folder and not to the session, so it can still be read after the
    // session has gone.
    EXPECT_EQ (second->numGraphicsUsers.getValue(), 0) << "a session that goes leaves its project";
}

} // namespace
} // namespace palvo
