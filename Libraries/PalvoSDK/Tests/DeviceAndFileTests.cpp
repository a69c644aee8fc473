/*
 * Tests how devices, sessions, servers, files and file references work within the SDK's object
 * model, and how images are saved to disk. Class declarations are compared with a table; the other
 * tests build small object trees by hand, such as a data root with a session and its servers, and
 * question them. The image test alone does without the SDK fixture. Two pieces of shared state are
 * touched: the engine configuration finder, installed and removed within one loop pass, and the
 * current service, set for the length of one test.
 */
#include "PalvoSDK/Engine/Device/DeviceConfiguration.h"
#include "PalvoSDK/Engine/Device/DeviceSelector.h"
#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Configuration/EngineConfiguration.h"
#include "PalvoSDK/Engine/Device/Video/VideoInputDeviceSelector.h"
#include "PalvoSDK/Engine/Device/Video/VideoOutputDeviceSelector.h"
#include "PalvoSDK/Engine/RenderingService.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/Directory.h"
#include "PalvoSDK/File/Document.h"
#include "PalvoSDK/File/FileVector.h"
#include "PalvoSDK/File/SaveImageToFile.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Type/Canvas.h"
#include "Zek/Network/Tests/DeclarationsTestSupport.h"

namespace palvo
{
namespace
{
using zek::declarationstest::ExpectedClass;
using zek::declarationstest::expectDeclaration;

// Names the suite; the base fixture supplies create and the registered classes that the lookups by
// name rely on.
class SdkDeviceAndFileTest : public test::SdkObjectModelTest {};

// Compares the declarations with full variable lists, then checks which class counts as a device's
// kind. Inherited variables are written out in each row, so a variable added to Device also
// changes the rows of VideoOutputDevice and StorageDevice, and one added to File changes the row
// of each directory class.
TEST_F (SdkDeviceAndFileTest, DeviceAndFileClassesDeclareTheirBasesAndVariables)
{
    // A row gives name, base, whether the class is abstract, and its variables with the inherited
    // ones first. Rows that repeat their base's list, as the selector classes do with the three
    // variables of DeviceSelector, show that the class adds none of its own.
    const ExpectedClass table[] =
    {
        { "DeviceIdentifier", "Object", true, { { "factory", "String" } } },
        { "StringDeviceIdentifier", "DeviceIdentifier", false, { { "factory", "String" }, { "value", "String" } } },
        { "RemoteDeviceIdentifier", "DeviceIdentifier", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "DeviceSelector", "RemoteDeviceIdentifier", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "ClockDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "VideoInputDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "VideoOutputDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "ControlDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "UniverseControlDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "MidiControlDeviceSelector", "DeviceSelector", false,
          { { "factory", "String" }, { "machine", "RemoteMachineSelector" }, { "deviceName", "String" } } },
        { "Device", "Object", true,
          { { "identifier", "OwnedPointer(DeviceIdentifier)" }, { "initialized", "Boolean" }, { "status", "SuccessStatus" },
            { "mute", "Boolean" } } },
        { "VideoOutputDevice", "Device", true,
          { { "identifier", "OwnedPointer(DeviceIdentifier)" }, { "initialized", "Boolean" }, { "status", "SuccessStatus" },
            { "mute", "Boolean" }, { "signalMonitor", "VideoSignalMonitor" }, { "fitMode", "FitMode" },
            { "fitPosition", "Canvas2dPosition" }, { "resolution", "ImageResolution" }, { "gammaValue", "GammaValue" } } },
        { "StorageDevice", "Device", false,
          { { "identifier", "OwnedPointer(DeviceIdentifier)" }, { "initialized", "Boolean" }, { "status", "SuccessStatus" },
            { "mute", "Boolean" }, { "diskUsage", "BoundedMemorySize" }, { "numReaders", "PositiveInteger" },
            { "bufferedRead", "MemorySize" }, { "directAccessRead", "MemorySize" }, { "readingRate", "MemorySize" },
            { "maximumReadingRate", "MemorySize" }, { "resetReadStatistics", "Trigger" }, { "write", "MemorySize" } } },
        { "DeviceFactory", "Object", true,
          { { "identifiers", "OwnedVector(DeviceIdentifier)" }, { "defaultIdentifier", "OwnedPointer(DeviceIdentifier)" } } },
        { "DeviceConfiguration", "NameableObject", true,
          { { "name", "String" }, { "deviceIdentifier", "OwnedPointer(DeviceIdentifier)" }, { "devicePointer", "WeakPointer(Device)" },
            { "networkSharing", "DeviceNetworkSharingMode" }, { "deviceVariables", "State" } } },
        { "AudioOutputConfiguration", "AudioDeviceConfiguration", false,
          { { "name", "String" }, { "deviceIdentifier", "OwnedPointer(DeviceIdentifier)" }, { "devicePointer", "WeakPointer(Device)" },
            { "networkSharing", "DeviceNetworkSharingMode" }, { "deviceVariables", "State" } } },
        { "FileReference", "Object", false, { { "path", "String" }, { "reload", "Trigger" }, { "file", "WeakPointer(File)" } } },
        { "Session", "Object", false,
          { { "label", "String" }, { "projectFile", "FileReference(Project)" }, { "servers", "OwnedVector(SessionServer)" },
            { "masterServer", "WeakPointer(SessionServer)" } } },
        { "SessionServerClient", "NetworkClient", false, { { "connection", "MessageNetworkConnection" } } },
        { "SessionServer", "Object", false,
          { { "hostName", "HostIdentifier" }, { "address", "NetworkAddress" }, { "spareOf", "WeakPointer(SessionServer)" },
            { "devices", "OwnedVector(PalvoServerDeviceInformation)" } } },
        { "DataRootDirectory", "Object", false,
          { { "configuration", "DataServiceConfiguration" }, { "session", "OwnedPointer(Session)" },
            { "mediaDirectories", "MediaDirectories" }, { "unsavedDocuments", "DocumentVector" },
            { "externalFiles", "ExternalFilesDirectory" }, { "missingFiles", "MissingFilesDirectory" } } },
        { "MediaDirectory", "Directory", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "files", "FileVector" },
            { "directoryLabel", "String" }, { "cached", "Boolean" }, { "missingDirectory", "Boolean" } } },
        { "MissingFile", "File", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "path", "String" } } },
        { "MediaDirectories", "CompositeFile", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "files", "FileVector" } } },
        { "ExternalFilesDirectory", "CompositeFile", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "files", "FileVector" } } },
        { "MissingFilesDirectory", "CompositeFile", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "files", "FileVector" } } },
        { "CreateDirectoryMessage", "FileMessage", false, { { "file", "WeakPointer(File)" } } },
        { "Directory", "CompositeFile", false,
          { { "nativeFile", "NativeFile" }, { "nativeFileWritable", "Boolean" }, { "lastModificationTime", "Time" },
            { "editable", "ActivationState" }, { "autoReload", "Boolean" }, { "preview", "OwnedColor2dBuffer" },
            { "colorLabel", "Color" }, { "users", "Selection(FileReference)" }, { "numUsers", "PositiveInteger" },
            { "lastCachedTime", "Time" }, { "loadProgressionStatistics", "ProgressionStatistics" },
            { "openingStatus", "SuccessStatus" }, { "previewDirty", "AsyncTrigger" }, { "files", "FileVector" } } },
    };

    for (auto& row : table)
        expectDeclaration (row);

    // The device kinds are the classes right below Device.
    EXPECT_EQ (Device::getKindClass (zek::findClass ("StorageDevice")), zek::findClass ("StorageDevice"));
    // Device is the root of the kinds and not a kind itself, so it gives null. DeviceFactory on
    // the next line gives null because it derives from Object and lies outside the Device tree.
    EXPECT_EQ (Device::getKindClass (zek::findClass ("Device")), nullptr);
    EXPECT_EQ (Device::getKindClass (zek::findClass ("DeviceFactory")), nullptr);
}

// Makes each configuration class by name and checks the defaults, then compares them with objects
// constructed directly in C++, where the sharing default differs.
TEST_F (SdkDeviceAndFileTest, ConfigurationsAreNamedAfterTheirKindAndOnlyVideoOutputsAreSharedByDefault)
{
    // sharing holds the text that toString gives for the enumeration value, not its number.
    struct Case { const char* className; const char* name; const char* sharing; };
    const Case cases[] =
    {
        { "VideoOutputDeviceConfiguration", "Video Output",   "currentSession" },
        { "VideoInputDeviceConfiguration",  "Video Input",    "none" },
        { "ControlDeviceConfiguration",     "Control Device", "none" },
        { "ClockInputConfiguration",        "Clock Input",    "none" },
        { "AudioInputConfiguration",        "Audio Input",    "none" },
        { "AudioOutputConfiguration",       "Audio Output",   "none" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.className);
        // Creation by name applies the defaults of the declaration. That is why a clock input
        // reads "none" in this loop but currentSession when it is constructed directly further
        // down.
        auto created = create (c.className);
        auto* configuration = dynamic_cast<DeviceConfiguration*> (created.get());
        ASSERT_NE (configuration, nullptr);
        EXPECT_EQ (configuration->name.get(), c.name);
        EXPECT_EQ (configuration->networkSharing.toString(), c.sharing);
        // Making a configuration does not find it a device; the pointer starts empty.
        EXPECT_EQ (configuration->getDevicePointer(), nullptr);
    }

    // Ties the number 2 to its text, as no row above reaches this value.
    EXPECT_EQ (DeviceNetworkSharingMode (2).toString(), "fullNetwork");

    // Built in code, every configuration is shared with the current session; the declarations that
    // editors and loaders read keep "none" for all but video outputs.
    EXPECT_EQ (VideoOutputDeviceConfiguration().networkSharing.getValue(), DeviceNetworkSharingMode::currentSession);
    EXPECT_EQ (ClockInputConfiguration().networkSharing.getValue(), DeviceNetworkSharingMode::currentSession);

    // Reads the default from the declaration without making an instance, for one class of each
    // outcome.
    for (auto* name : { "VideoOutputDeviceConfiguration", "ClockInputConfiguration" })
    {
        auto* cls = zek::findClass (name);
        // Asks the concrete class and not the base that declares networkSharing, so each class can
        // answer with its own default for the variable they share.
        auto declared = cls->getAttributeState (cls->getVariableDeclaration ("networkSharing"), "default");
        ASSERT_NE (declared, nullptr) << name;
        // The juce::String makes == compare the text; between two plain char pointers it would
        // compare addresses.
        EXPECT_EQ (declared->getString(), juce::String (name) == "ClockInputConfiguration" ? "none" : "currentSession") << name;
    }
}

/** A device of no particular kind, and a factory of them named "Test Output". */
struct TestDevice : public StorageDevice {};

struct TestFactory : public DeviceFactory
{
    juce::String getDeviceTypeName() const override    { return "Test Output"; }
    // Neither argument is used: whatever the identifier says, the result is a new TestDevice.
    Device* createDevice (const DeviceIdentifier&, graphics::GraphicsContext*) override { return new TestDevice(); }
};

// Asks the same factory for an identifier twice, before and after it is given a prototype. The
// caller owns the result even though it names a parent, which is why each one goes into a
// unique_ptr.
TEST_F (SdkDeviceAndFileTest, AFactoryMakesIdentifiersFromItsPrototypeOrFromItsIdentifierClass)
{
    TestFactory factory;
    // Declared before the identifiers made below, so it outlives the copy that has it as its
    // parent.
    VideoOutputDeviceConfiguration configuration;
    EXPECT_TRUE (factory.isNamed ("Test Output"));
    // The name must match as a whole; a leading part of it is not enough.
    EXPECT_FALSE (factory.isNamed ("Test"));

    // Without a prototype and without an identifier class, nothing.
    EXPECT_EQ (std::unique_ptr<DeviceIdentifier> (factory.createIdentifier (&configuration)), nullptr);

    // With one: a copy under the given parent, never the prototype itself.
    factory.defaultIdentifier.set (new StringDeviceIdentifier ("Test Output", "second screen"), false);
    std::unique_ptr<DeviceIdentifier> copy (factory.createIdentifier (&configuration));
    ASSERT_NE (copy, nullptr);
    // The factory's pointer owns the prototype and the unique_ptr owns the copy, so one shared
    // object would be deleted twice.
    EXPECT_NE (copy.get(), factory.defaultIdentifier.get());
    // The text is the identifier's value alone; the factory name "Test Output", its first
    // argument, is not part of it.
    EXPECT_EQ (copy->toString(), "second screen");
    EXPECT_EQ (copy->getParent(), &configuration);
}

/** The engine configuration the local-machine test finds, when one is installed. */
EngineConfiguration* sdkDeviceAndFileEngineConfiguration = nullptr;
// A plain function has no state of its own, so the configuration reaches it through the global
// above. The object that asks is ignored, and whoever asks gets the same answer.
zek::Object* findSdkDeviceAndFileEngineConfiguration (const zek::Object&)    { return sdkDeviceAndFileEngineConfiguration; }

// Asks each server twice whether it is local, first without an engine configuration and then with
// one whose port is 5190. By the rows, a server is local with an empty host, port 1 and no name,
// or when its name is this computer's and its port is this machine's server port. That port is
// 5186 until a configuration replaces it.
TEST_F (SdkDeviceAndFileTest, OnlyThisMachinesEncodingOrItsNameWithItsServerPortIsLocal)
{
    // Read at run time, so the rows that use the name hold on whichever computer runs the test.
    const auto thisComputer = juce::SystemStats::getComputerName();
    struct Case { juce::String addressHost; int port; juce::String hostName; bool local; bool localWithPort5190; };
    // The fourth row shows the switch: with this computer's name and port 5186 the server is local
    // by default, and no longer local once the machine's port is 5190. The fifth row is its mirror
    // image. The host address of these two rows does not stop them from being local.
    const Case cases[] =
    {
        { "",          1,    "",           true,  true },
        { "",          5186, "",           false, false },
        { "10.0.0.5",  1,    "",           false, false },
        { "10.0.0.5",  5186, thisComputer, true,  false },
        { "10.0.0.5",  5190, thisComputer, false, true },
        { "",          5190, thisComputer, false, true },
        { "10.0.0.5",  5186, "elsewhere",  false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.addressHost + ":" + juce::String (c.port) + " " + c.hostName);
        // A new server for each row, so nothing set for the previous row is left over.
        SessionServer server;
        server.address.host.set (c.addressHost);
        server.address.port.setValue (c.port);
        server.hostName.set (c.hostName);
        EXPECT_EQ (server.isLocal(), c.local);

        // The engine configuration's port replaces the default one.
        EngineConfiguration configuration;
        configuration.network.address.localPort.setValue (5190);
        // Set before the finder is installed and cleared only after it is removed, so the finder
        // has a live configuration to return for as long as it is in place.
        sdkDeviceAndFileEngineConfiguration = &configuration;
        engineConfigurationFinder.install (&findSdkDeviceAndFileEngineConfiguration);
        EXPECT_EQ (server.isLocal(), c.localWithPort5190);
        // The configuration dies at the end of this pass, so a finder left installed would lead to
        // a dangling pointer, and the next row's first check needs the default port. The check
        // above is an EXPECT, which does not return, so this line is reached even when it fails.
        engineConfigurationFinder.remove (&findSdkDeviceAndFileEngineConfiguration);
        sdkDeviceAndFileEngineConfiguration = nullptr;
    }

    RemoteMachineSelector selector;
    // An empty selector means this machine.
    EXPECT_TRUE (selector.isLocalMachine());
    selector.hostName.set (thisComputer);
    // A selector goes by emptiness and not by comparison: even this computer's own name, once
    // written into it, makes it no longer local. SessionServer::isLocal, tested above, does
    // compare the name.
    EXPECT_FALSE (selector.isLocalMachine());
}

// Puts one remote server ahead of two local ones in a session, then asks the session and a
// selector about them.
TEST_F (SdkDeviceAndFileTest, ASessionFindsItsFirstLocalServerAndSelectorsChooseServersByMode)
{
    Session session;
    auto* remote = new SessionServer();
    // Setting the host is enough to make this server remote; the other two stay as constructed,
    // which counts as local.
    remote->address.host.set ("10.0.0.5");
    auto* local = new SessionServer();
    auto* secondLocal = new SessionServer();
    // The order matters for the result: the remote server comes first and must be passed over, and
    // of the two local ones the earlier is found.
    session.servers.append (remote, false);
    session.servers.append (local, false);
    session.servers.append (secondLocal, false);
    EXPECT_EQ (session.findLocalServer(), local);

    session.masterServer.set (remote, false);
    EXPECT_TRUE (remote->isMaster());
    EXPECT_FALSE (local->isMaster());
    // A server outside a session has no master to be compared with, so it is none.
    EXPECT_FALSE (SessionServer().isMaster());

    SessionServerSelector selector;
    // Set once and left in place for all three modes, which also shows that allServers and
    // masterServer take no notice of it.
    selector.singleServer.set (local, false);
    struct Case { int mode; bool remote; bool local; };
    // The master is the remote server and the single one is the local server, so these two modes
    // give opposite answers and cannot be mistaken for each other.
    const Case cases[] = { { SessionServerSelectorMode::allServers, true, true },
                           { SessionServerSelectorMode::masterServer, true, false },
                           { SessionServerSelectorMode::singleServer, false, true } };

    for (auto& c : cases)
    {
        selector.mode.setValue (c.mode);
        EXPECT_EQ (selector.matches (*remote), c.remote) << c.mode;
        EXPECT_EQ (selector.matches (*local), c.local) << c.mode;
    }
}

// Follows one reference as it moves between two files and checks the user count of each at every
// stop. Pointing at a file and being counted as its user are separate steps: the count follows
// when updateUser is called.
TEST_F (SdkDeviceAndFileTest, AReferenceIsAUserOfItsCurrentFileOnly)
{
    // Users are counted where the data tree lives: on the rendering service.
    RenderingService rendering (RenderingService::serviceName, {});
    // Declared before the files and references, so the service is still the current one while they
    // are destroyed.
    const zek::Service::ScopedCurrent current (&rendering);

    auto first = create ("Directory");
    auto second = create ("Directory");
    // Directories are used through their File base, where the user list and its count are reached.
    auto& a = dynamic_cast<File&> (*first);
    auto& b = dynamic_cast<File&> (*second);
    a.nativeFile.setFile (juce::File ("/shows/a"));
    b.nativeFile.setFile (juce::File ("/shows/b"));

    {
        // Lives in an inner block so that it is destroyed while both files still exist; the count
        // checked after the block shows what its destruction does.
        FileReference reference;
        reference.setFile (&a);
        EXPECT_EQ (reference.getPath(), "/shows/a") << "a file outside any data tree keeps its native path";
        EXPECT_EQ (a.getNumUsers(), 0) << "pointing at a file is no use of it";

        // Brings the registered file in line with the one the reference points at, and so makes it
        // count.
        reference.updateUser();
        EXPECT_EQ (a.getNumUsers(), 1);
        EXPECT_TRUE (a.users.contains (&reference));
        EXPECT_EQ (reference.getRegisteredFile(), &a);

        reference.setFile (&b);
        // Together with the line above this moves the use: the first file is back at 0 and the
        // second has 1, so the reference never ends up counted for both.
        reference.updateUser();
        EXPECT_EQ (a.getNumUsers(), 0);
        EXPECT_FALSE (a.users.contains (&reference));
        EXPECT_EQ (b.getNumUsers(), 1);

        // Registering the same file again counts nothing twice.
        reference.updateUser();
        EXPECT_EQ (b.getNumUsers(), 1);

        reference.setPath ("/elsewhere/c.png");
        EXPECT_EQ (reference.getFile (false), nullptr) << "a reference outside a space forgets its file";
        EXPECT_EQ (reference.getFileName(), "c.png");
        // There is no file to register now, so the use of the second file ends and none takes its
        // place.
        reference.updateUser();
        EXPECT_EQ (b.getNumUsers(), 0);
        EXPECT_EQ (reference.getRegisteredFile(), nullptr);

        // Registers once more so that the reference is destroyed while in use. Without this the
        // count would be 0 already, and the check after the block would prove nothing.
        reference.setFile (&b);
        reference.updateUser();
        EXPECT_EQ (b.getNumUsers(), 1);
    }

    // A reference that goes leaves its file's users.
    EXPECT_EQ (b.getNumUsers(), 0);
    EXPECT_TRUE (b.users.isEmpty());

    {
        FileReference reference;
        reference.setFile (&a);
        reference.updateUser();
        // Ends the use by hand and not by pointing elsewhere; no registered file is left for the
        // reference to give up when it is destroyed.
        reference.unregisterUser();
        EXPECT_EQ (a.getNumUsers(), 0);
        EXPECT_EQ (reference.getRegisteredFile(), nullptr);
    }

    // An anonymous use counts, and taking back more than was given stays at 0.
    a.addUser (nullptr);
    a.removeUser (nullptr);
    // This removal has no matching add, so the count runs 1, 0, 0 and does not go below zero.
    a.removeUser (nullptr);
    EXPECT_EQ (a.getNumUsers(), 0);

    FileReference windows;
    // The name must be split off at the backslashes on each platform; a search for the forward
    // slash alone would give back the whole path.
    windows.setPath ("C:\\media\\clip.mov");
    EXPECT_EQ (windows.getFileName(), "clip.mov");
}

// Looks at classes generated from an expression with a parameter, FileReference(...) and
// Document(...), and checks that the instance knows which content class it was generated for.
TEST_F (SdkDeviceAndFileTest, GeneratedClassesCarryTheirContentClass)
{
    auto* imageReference = zek::findClass ("FileReference(Color2dBuffer)");
    ASSERT_NE (imageReference, nullptr);
    EXPECT_EQ (imageReference->getBaseClass(), zek::findClass ("FileReference"));
    // The expected text is put together from the content class's own name, so it follows when that
    // name changes.
    EXPECT_EQ (imageReference->getName(), zek::findClass ("Color2dBuffer")->getName() + " File Selector");
    auto reference = std::unique_ptr<zek::Object> (imageReference->createObject());
    EXPECT_EQ (dynamic_cast<FileReference&> (*reference).getContentClass(), zek::findClass ("Color2dBuffer"));
    // The plain class, without a parameter, falls back to Object.
    EXPECT_EQ (FileReference().getContentClass(), zek::findClass ("Object"));

    auto* session = zek::findClass ("Session");
    auto* textDocument = zek::findClass ("Document(Session)");
    ASSERT_NE (textDocument, nullptr);
    EXPECT_FALSE (textDocument->isAbstract());
    auto document = std::unique_ptr<zek::Object> (textDocument->createObject());
    auto& typed = dynamic_cast<Document&> (*document);
    EXPECT_EQ (typed.getFileContentClass(), session);
    // The content pointer is generated for the same class: it is the owned pointer for Session and
    // not one for a general Object.
    EXPECT_EQ (typed.content.getClass(), zek::findClass ("OwnedPointer(Session)"));
    // The lookup by name must reach the C++ member itself, so that reflection and direct access
    // see the same content.
    EXPECT_EQ (document->findVariable ("content"), &typed.content);
    // Being made for a Session does not create one; the content stays empty until it is set.
    EXPECT_FALSE (typed.hasContent());

    typed.addGraphicsUser();
    typed.removeGraphicsUser();
    // One removal more than was added: the count runs 1, 0, 0.
    typed.removeGraphicsUser();
    EXPECT_EQ (typed.numGraphicsUsers.getValue(), 0);
}

// Builds a chain of root, session and server and searches upward from several points of it, then
// reads some defaults of the root's configuration.
TEST_F (SdkDeviceAndFileTest, AnObjectFindsTheDataRootAboveIt)
{
    DataRootDirectory root;
    auto* session = new Session();
    root.session.set (session, false);
    auto* server = new SessionServer();
    session->servers.append (server, false);

    // The way up from the server passes the servers vector, the session and the root's session
    // pointer, so the search climbs through variables as well as objects.
    EXPECT_EQ (getDataRootDirectory (server), &root);
    // The search begins with the object itself, so a root finds itself.
    EXPECT_EQ (getDataRootDirectory (&root), &root);
    // Null is accepted and answered with null.
    EXPECT_EQ (getDataRootDirectory (nullptr), nullptr);
    EXPECT_EQ (getDataRootDirectory (&root.session), &root);
    SessionServer alone;
    // With no parent the climb ends at once and finds nothing.
    EXPECT_EQ (getDataRootDirectory (&alone), nullptr);

    // The configuration's defaults.
    EXPECT_TRUE (root.configuration.autoSave.enable.getValue());
    EXPECT_EQ (root.configuration.autoSave.frequency.getValue(), 5);
    // The cast gives the literal an unsigned 64-bit type, so the check does not compare a signed
    // with an unsigned number.
    EXPECT_EQ (root.configuration.mediaDirectoriesConfiguration.maxSizeForLogFiles.getValue(), (juce::uint64) 268435456);
}

// Writes real files into a temporary folder and reads them back. It covers replacing an old file,
// the JPEG quality, an extension without a format and a target that cannot be opened.
TEST (SdkSaveImageToFile, WritesByExtensionReplacingAnOldFileAndNamesTheFileWhenItCannot)
{
    // Used only for its unique path: TemporaryFile picks a name without creating the file, so a
    // directory can be made there.
    juce::TemporaryFile folder;
    const auto directory = folder.getFile();
    ASSERT_TRUE (directory.createDirectory());
    // The last argument clears the image to black, which makes the one red pixel stand out.
    juce::Image image (juce::Image::RGB, 8, 4, true);
    image.setPixelAt (1, 1, juce::Colours::red);
    juce::String error;

    const auto png = directory.getChildFile ("shot.png");
    // Puts something in the way that is no image. Were the picture added after this text instead
    // of replacing it, loading the file below would fail.
    ASSERT_TRUE (png.replaceWithText ("an older, longer file that is not an image at all"));
    EXPECT_TRUE (saveImageToFile (image, png, error)) << error;
    const auto back = juce::ImageFileFormat::loadFrom (png);
    ASSERT_TRUE (back.isValid());
    EXPECT_EQ (back.getWidth(), 8);
    // PNG is lossless, so the pixel must come back as exactly 255; a JPEG could only promise
    // something near it.
    EXPECT_EQ (back.getPixelAt (1, 1).getRed(), 255);

    // A JPEG takes the quality asked for: a noisy image is smaller at a low one.
    juce::Image noisy (juce::Image::RGB, 64, 64, true);
    // The fixed seed gives the same noise in each run, so the size comparison does not depend on
    // chance. Noise compresses badly, which makes the quality show clearly in the file size.
    juce::Random random (7);

    // The or with 0xff000000 fills the alpha byte, so each random number becomes an opaque colour.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            noisy.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

    const auto low = directory.getChildFile ("low.jpg");
    const auto high = directory.getChildFile ("high.jpg");
    EXPECT_TRUE (saveImageToFile (noisy, low, error, 0.1f)) << error;
    EXPECT_TRUE (saveImageToFile (noisy, high, error, 0.95f)) << error;
    // The small file must still be a readable picture, since an empty or broken one would also win
    // the size comparison.
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (low).isValid());
    // Asks for less than half the size, so a slight difference between the two files is not enough
    // to pass.
    EXPECT_LT (low.getSize() * 2, high.getSize());

    const auto unknown = directory.getChildFile ("shot.xyz");
    EXPECT_FALSE (saveImageToFile (image, unknown, error));
    EXPECT_EQ (error, "Could not find image file format for file " + unknown.getFullPathName());
    // The refusal must leave nothing behind, not even an empty file.
    EXPECT_FALSE (unknown.exists());

    // The extension is a known one here. What fails is the folder "missing", which was not created
    // and which saving does not create either.
    const auto unreachable = directory.getChildFile ("missing/shot.png");
    EXPECT_FALSE (saveImageToFile (image, unreachable, error));
    // The same string was filled by the call before, so the new message must replace the old one
    // and not be added to it.
    EXPECT_EQ (error, "Could not open file " + unreachable.getFullPathName());

    // The destructor of TemporaryFile does not delete a folder that still has files in it, so the
    // folder is removed here together with its contents.
    directory.deleteRecursively();
}

} // namespace
} // namespace palvo
