// The storage device of a volume: one per volume in an engine, made and opened on demand, whose
// service writes the State files handed to it, in order, off the calling thread.

#include "PalvoSDK/Engine/Device/StorageDevice.h"
#include "PalvoSDK/Engine/Engine.h"
#include "PalvoSDK/Engine/Tests/EngineTestSupport.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/StateTextParser.h"

namespace palvo
{
namespace
{

/** Keeps the errors a context reports. */
class StorageDeviceErrors : public zek::ExecutionContextView
{
public:
    // Keeps a reference, not a copy, so the list must outlive the context that owns this view. The
    // test below declares its list ahead of the program for that reason.
    explicit StorageDeviceErrors (juce::StringArray& target) : errors (target) {}
    void error (const juce::String& text) override      { errors.add (text); }

private:
    juce::StringArray& errors;
};

// Builds a state from literal text such as "{a=1}". The parsing context is local and has no view
// added, so the errors of a bad literal reach none of the lists the tests check.
zek::StatePtr storageDeviceTestState (const juce::String& text)
{
    zek::ExecutionContext context;
    return zek::StateTextParser (context, text, "test").parseDocument();
}

class PalvoSDKStorageDeviceTest : public enginetest::EngineModelTest
{
protected:
    // Members are destroyed only after this body has run. The engine is therefore dropped by hand
    // first, so that its devices are gone before the folder they write into is deleted.
    ~PalvoSDKStorageDeviceTest() override
    {
        engine.reset();
        folder.deleteRecursively();
    }

    /** The number of devices of the engine. */
    int countDevices() const    { return engine->devices.getNumElements(); }

    // Only a free name is picked here and nothing is made on disk, so each test that needs the
    // folder creates it first.
    const juce::File folder { juce::File::createTempFile ("StorageDevice") };
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

//==============================================================================
TEST_F (PalvoSDKStorageDeviceTest, PathsOnOneVolumeMakeOneIdentifierNamedByTheFolderTheVolumeIsMountedOn)
{
    // Creates the parents as well. "a/b" then exists, while "not/yet/there.dat" has no existing
    // parent below the folder, and both must still give the same volume.
    ASSERT_TRUE (folder.getChildFile ("a/b").createDirectory());
    StorageDeviceIdentifier deep, missing, top;
    deep.setFromPath (folder.getChildFile ("a/b"));
    missing.setFromPath (folder.getChildFile ("not/yet/there.dat"));
    top.setFromPath (juce::File ("/"));

    EXPECT_TRUE (deep.equals (missing)) << "a file about to be written lies on its folder's volume";
    EXPECT_TRUE (folder.getFullPathName().startsWith (deep.volumeName.get())) << deep.volumeName.get();
    EXPECT_TRUE (juce::File (deep.volumeName.get()).isDirectory());
    EXPECT_EQ (top.volumeName.get(), "/");
    // The label is the block device's, when it has one (a container's overlay has none).
    EXPECT_EQ (deep.toString(), deep.volumeLabel.get().isEmpty() ? deep.volumeName.get()
                                                                  : deep.volumeName.get() + " (" + deep.volumeLabel.get() + ")");

    // The check above accepts either form, depending on the machine. Setting a label by hand makes
    // sure that the form with parentheses is tested everywhere, for example "/ (Show)" for a
    // volume mounted on "/".
    deep.volumeLabel.set ("Show");
    EXPECT_EQ (deep.toString(), deep.volumeName.get() + " (Show)");

    // Another volume is another identifier (/proc is always a file system of its own).
    StorageDeviceIdentifier proc;
    // The path lies below the mount point, so the name must come out as "/proc" and not as the
    // path that was passed.
    proc.setFromPath (juce::File ("/proc/self"));
    EXPECT_EQ (proc.volumeName.get(), "/proc");
    EXPECT_FALSE (proc.equals (top));
}

TEST_F (PalvoSDKStorageDeviceTest, AnEngineMakesOneOpenDeviceForAVolumeAndNothingOutsideAnEngine)
{
    ASSERT_TRUE (folder.createDirectory());
    // This object has no owner, so no engine can be reached from it. The lookup must answer null
    // and must leave the fixture's engine without a device.
    zek::StringObject loose;
    EXPECT_EQ (findOrCreateStorageDevice (loose, folder), nullptr);
    EXPECT_EQ (countDevices(), 0);

    // Anything whose owner is the engine finds it.
    auto* device = findOrCreateStorageDevice (engine->configuration, folder.getChildFile ("x.dat"));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (countDevices(), 1);
    EXPECT_TRUE (device->isOpen());
    ASSERT_NE (device->getStorageService(), nullptr);
    EXPECT_TRUE (device->getStorageService()->isRunning());
    EXPECT_EQ (device->getStorageService()->getServiceName(), "Storage");

    auto* identifier = dynamic_cast<StorageDeviceIdentifier*> (device->identifier.get());
    ASSERT_NE (identifier, nullptr);
    EXPECT_EQ (device->getClass(), zek::findClass ("StorageDevice")) << "made by its class, so that it is mirrored";

    // Neither "sub" nor the file exists, yet the path is on the volume already served. The same
    // pointer must come back and the count must stay at 1.
    EXPECT_EQ (findOrCreateStorageDevice (engine->configuration, folder.getChildFile ("sub/y.dat")), device);
    EXPECT_EQ (countDevices(), 1);

    device->closeIfOpen();
    EXPECT_EQ (device->getStorageService(), nullptr);
    // An identifier of 0 means that the save was not queued. Accepted saves answer a nonzero
    // number.
    EXPECT_EQ (device->saveStateToFile (storageDeviceTestState ("{a=1}"), folder.getChildFile ("z.dat"), folder), 0u)
        << "a closed device takes nothing";
}

TEST_F (PalvoSDKStorageDeviceTest, TheServiceWritesTheFilesItWasHandedInOrderAndClosingWaitsForThem)
{
    ASSERT_TRUE (folder.createDirectory());
    auto* device = findOrCreateStorageDevice (engine->configuration, folder);
    ASSERT_NE (device, nullptr);

    const auto target = folder.getChildFile ("cache/first.dat");
    ASSERT_TRUE (target.getParentDirectory().createDirectory());
    // Both saves go to one file and neither is waited for, so the final content depends on the
    // service keeping their order. The third argument puts the temporaries beside the target,
    // which is where they are looked for below.
    const auto first = device->saveStateToFile (storageDeviceTestState ("{value=1}"), target, target.getParentDirectory());
    const auto second = device->saveStateToFile (storageDeviceTestState ("{value=2, name=\"second\"}"), target, target.getParentDirectory());
    EXPECT_NE (first, 0u);
    EXPECT_GT (second, first);

    // Reading is valid only after this call, which returns once the queued saves are done. Without
    // it the file could still be missing or hold value 1.
    device->closeIfOpen();
    zek::ExecutionContext context;
    const auto written = zek::State::readFromFile (context, target);
    ASSERT_NE (written, nullptr);
    // The expected text is parsed and printed the same way, so spacing and number format cannot
    // make the two differ.
    EXPECT_EQ (written->toString(), storageDeviceTestState ("{value=2, name=\"second\"}")->toString()) << "the last one queued wins";

    juce::Array<juce::File> temporaries;
    // Keep the pattern in step with the names the save gives its temporaries, since a pattern that
    // matches nothing also leaves the list empty.
    target.getParentDirectory().findChildFiles (temporaries, juce::File::findFiles, false, "_temp_*");
    EXPECT_TRUE (temporaries.isEmpty()) << "the safe save cleaned up";
}

TEST_F (PalvoSDKStorageDeviceTest, ACallWithoutStateOrFileAndAFailedWriteAnswerTheirErrorsAndReachTheProgramsLog)
{
    ASSERT_TRUE (folder.createDirectory());
    zek::ExecutionContext context;
    zek::Service caller ("caller");

    // The third target is an existing folder, which a file cannot replace, so the write itself
    // fails. Its expected text stops after the colon because the reason that follows depends on
    // the system, hence the comparison by prefix.
    const struct { zek::StatePtr state; juce::File file; juce::String expected; } cases[] =
    {
        { {},                                  folder.getChildFile ("a.dat"), "SaveStateToFileRemoteCall: Missing state or file" },
        { storageDeviceTestState ("{a=1}"),    juce::File(),                  "SaveStateToFileRemoteCall: Missing state or file" },
        { storageDeviceTestState ("{a=1}"),    folder,                        "Could not save file " + folder.getFullPathName() + ": " },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        SaveStateToFileRemoteCall call (c.state, c.file, folder);
        // The call is performed directly on this thread, without a device or a queue. The result
        // is owned by the caller, and a failure also arrives as a SuccessStatus, with its error
        // flag set.
        std::unique_ptr<zek::Object> result (call.perform (context, caller));
        auto* status = dynamic_cast<zek::SuccessStatus*> (result.get());
        ASSERT_NE (status, nullptr);
        EXPECT_TRUE (status->isError());
        EXPECT_TRUE (status->getMessage().startsWith (c.expected)) << status->getMessage();
    }

    // Through a device: the failure goes to the program's context.
    juce::StringArray programErrors;
    // The device is never handed this program, so it has to exist before the save is queued and
    // until the device is closed.
    zek::Program program ("Storage Device Test");
    program.getExecutionContext().addView (std::make_unique<StorageDeviceErrors> (programErrors));
    auto* device = findOrCreateStorageDevice (engine->configuration, folder);
    ASSERT_NE (device, nullptr);
    // Nonzero although the write will fail: the number only says that the save was queued. The
    // failure shows up later, in the program's errors.
    EXPECT_NE (device->saveStateToFile (storageDeviceTestState ("{a=1}"), folder, folder), 0u);
    // Waits for the failing save, so that its single error is in the list before it is counted.
    device->closeIfOpen();
    ASSERT_EQ (programErrors.size(), 1) << programErrors.joinIntoString ("\n");
    EXPECT_TRUE (programErrors[0].startsWith ("Could not save file " + folder.getFullPathName() + ": ")) << programErrors[0];
}

TEST_F (PalvoSDKStorageDeviceTest, TheDeviceModuleDeclaresTheServiceAndTheCall)
{
    auto* service = zek::findClass ("StorageDeviceService");
    ASSERT_NE (service, nullptr);
    EXPECT_FALSE (service->isAbstract());
    EXPECT_TRUE (service->inheritsFrom (zek::findClass ("Service")));

    auto* call = zek::findClass ("SaveStateToFileRemoteCall");
    ASSERT_NE (call, nullptr);
    EXPECT_TRUE (call->inheritsFrom (zek::findClass ("RemoteCall")));
    std::unique_ptr<zek::Object> made (call->createObject());
    auto* typed = dynamic_cast<SaveStateToFileRemoteCall*> (made.get());
    ASSERT_NE (typed, nullptr);
    // A call made by its class starts without a state, which is the case answered above with
    // "Missing state or file".
    EXPECT_EQ (typed->state.getState(), nullptr);
    EXPECT_EQ (typed->findVariableIndex ("state"), call->findVariableIndex ("state"));
    // Holds only while the last variable is temporaryFolder: with 5 variables its index must be 4.
    // A variable added after it breaks this check.
    EXPECT_EQ (call->getNumVariables() - call->findVariableIndex ("temporaryFolder"), 1) << "state, file, temporaryFolder end the list";
}

} // namespace
} // namespace palvo
