/*
 * Exercises the loading of plug-in modules into a tree of libraries, from the first dlopen to the
 * module being unmapped again. The tests load real shared objects and also add a plug-in that is
 * linked in, then compare what the libraries hold with what a probe counted and what a text log
 * recorded. The fixture gives each test a fresh temporary folder and, when the test ends, unloads
 * the top-level library's plug-ins before it deletes that folder. Because the top-level library is
 * shared by the whole process, a test that left a plug-in behind would change the counts and
 * look-ups of later ones.
 */
#include "Graphics/Context/Tests/InertGraphicsContext.h"
#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"
#include "PalvoSDK/Tests/SdkObjectModelFixture.h"
#include "PalvoSDK/Tests/TestPlugin/TestPluginSupport.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <dlfcn.h>

namespace palvo
{
namespace
{

/** A library that is no plug-in, to show what unloading leaves alone. */
class PluginTestPlainLibrary : public zek::Library
{
public:
    explicit PluginTestPlainLibrary (juce::String n) : name (std::move (n)) {}
    juce::String getLibraryName() const override    { return name; }

private:
    juce::String name;
};

/** A plug-in linked into the program, recording its hooks into a log. */
class PluginTestStaticPlugin : public PluginLibrary
{
public:
    // Holds the caller's log by reference, so the log must outlive the plug-in: pluginUnloading
    // still writes to it.
    explicit PluginTestStaticPlugin (juce::StringArray& l) : log (l) {}
    juce::String getLibraryName() const override    { return "Static"; }

    // The parent tells when the hook ran: it is null as long as the plug-in has not been added to
    // a library, so "loaded alone" proves the order.
    void pluginLoaded() override        { log.add (getParent() == nullptr ? "loaded alone" : "loaded in a library"); }
    void pluginUnloading() override     { log.add ("unloading"); }
    void graphicsContextCreated (graphics::GraphicsContext&) override       { log.add ("created"); }
    void graphicsContextDestroying (graphics::GraphicsContext&) override    { log.add ("destroying"); }

    // Adds one block of 100 bytes, a size that can be told apart in the total from the 4096 bytes
    // of the test module.
    void reportMemory (zek::MemoryBlockDescription& plugins) override
    {
        plugins.addChild (std::make_unique<zek::MemoryBlockDescription> ("Static", 100));
    }

private:
    juce::StringArray& log;
};

/** The lines of a log joined, for readable comparisons. */
std::string joinedLines (const juce::StringArray& lines)
{
    return lines.joinIntoString (" | ").toStdString();
}

/** Whether the module at path is mapped in this process (without loading it). */
bool isModuleMapped (const juce::File& path)
{
    // RTLD_NOLOAD yields a handle only if the module is already resident, so asking does not map
    // it.
    auto* handle = dlopen (path.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);

    if (handle == nullptr)
        return false;

    // A successful dlopen raises the reference count even with RTLD_NOLOAD; without this dlclose
    // the question itself would keep the module mapped.
    dlclose (handle);
    return true;
}

/** What the system itself says when the file at path is opened as a library. */
juce::String systemReasonFor (const juce::File& path)
{
    // Clears any earlier error, so that the text read below belongs to the dlopen in between.
    dlerror();

    if (auto* handle = dlopen (path.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
    {
        dlclose (handle);
        return "(it opens)";
    }

    // The pointer dlerror returns is only good until the next call of the dl functions, so the
    // text is copied into a String at once.
    return juce::String::fromUTF8 (dlerror());
}

// Gives each test an empty folder and a log, and takes the plug-ins out of the top-level library
// afterwards, even when an ASSERT ended the test early.
class SdkPluginLibraryTest : public test::SdkObjectModelTest
{
protected:
    SdkPluginLibraryTest()
    {
        // Picks a name that is not yet taken, so leftovers of an earlier run cannot show up in the
        // folder listings.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("PalvoPluginTest", "", false);
        folder.createDirectory();
    }

    ~SdkPluginLibraryTest() override
    {
        // Asks without creating, since a top-level library made only for the clean-up would be
        // pointless. This runs in the destructor's body, while log still exists, because static
        // plug-ins write "unloading" to it here.
        if (auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating())
            DynamicallyLinkedPluginLibrary::unloadPlugins (*topLevel);

        folder.deleteRecursively();
    }

    static zek::TopLevelLibrary& topLevel()     { return *zek::TopLevelLibrary::getInstance(); }

    /** The test plug-in copied into the temporary folder under fileName. */
    juce::File copyTestPlugin (const juce::String& fileName) const
    {
        // The module library takes its name from the file, so a copy lets a test choose that name
        // and gives it a module path of its own.
        auto copy = folder.getChildFile (fileName);
        EXPECT_TRUE (test::getTestPluginModule().copyFileTo (copy)) << copy.getFullPathName();
        return copy;
    }

    // Lists the device factory classes that the top-level library can reach at this moment;
    // comparing the list before and after loading shows whether a plug-in's classes came and went.
    static juce::StringArray concreteDeviceFactoryClasses()
    {
        std::vector<zek::Class*> classes;
        topLevel().collectClasses (DeviceFactory::getStaticClass(), true, classes);
        juce::StringArray names;

        for (auto* cls : classes)
            names.add (cls->getClassExpressionText());

        return names;
    }

    juce::File folder;
    /** What static plug-ins record; it outlives the plug-ins left when a test stops early. */
    juce::StringArray log;
};

//==============================================================================
TEST_F (SdkPluginLibraryTest, APluginModuleAddsItsDeviceFactoryAndItsDeviceUntilPluginsAreUnloaded)
{
    const auto module = test::getTestPluginModule();
    // The probe is taken before the module is loaded and is still read after unloading, so it can
    // count both hooks.
    test::TestPluginProbeHandle probe (module);
    ASSERT_NE (probe.get(), nullptr) << "no test plug-in at " << module.getFullPathName();
    EXPECT_FALSE (concreteDeviceFactoryClasses().contains ("PluginTestDeviceFactory"));

    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (topLevel(), module, error)) << error;
    EXPECT_EQ (error, "");

    // The module's library, named after its file, holds the plug-in's one library; pluginLoaded ran
    // once, before the library was added anywhere.
    auto* moduleLibrary = dynamic_cast<DynamicallyLinkedPluginLibrary*> (topLevel().findLibrary ("PalvoTestPlugin.so"));
    ASSERT_NE (moduleLibrary, nullptr);
    EXPECT_EQ (moduleLibrary->getFilePath(), module);
    // Fatal on purpose, as the next lines use sub-library 0 without asking again.
    ASSERT_EQ (moduleLibrary->getNumSubLibraries(), 1);
    EXPECT_EQ (moduleLibrary->getSubLibrary (0)->getLibraryName(), "PluginTest");
    EXPECT_EQ (moduleLibrary->getPluginLibrary(), moduleLibrary->getSubLibrary (0));
    EXPECT_EQ (probe->pluginLoaded, 1);
    EXPECT_TRUE (probe->loadedBeforeAdded);

    // Its device factory is one of the top-level library's concrete factory classes, and makes its device.
    EXPECT_TRUE (concreteDeviceFactoryClasses().contains ("PluginTestDeviceFactory"));
    auto* deviceClass = zek::findClass ("PluginTestDevice");
    ASSERT_NE (deviceClass, nullptr);
    EXPECT_TRUE (deviceClass->isDeclared());
    EXPECT_EQ (Device::getKindClass (deviceClass), deviceClass);

    {
        // The factory object and the device run code from the module, so this scope ends their
        // lives before unloadPlugins takes the module away.
        auto factoryObject = create ("PluginTestDeviceFactory");
        auto* factory = dynamic_cast<DeviceFactory*> (factoryObject.get());
        ASSERT_NE (factory, nullptr);
        EXPECT_EQ (factory->getDeviceTypeName(), "Plugin Test Device");
        EXPECT_EQ (factory->getClass()->getClassAttribute ("deviceClass", nullptr), deviceClass);

        StringDeviceIdentifier identifier;
        identifier.factory.set ("Plugin Test Device", zek::Notify::no);
        identifier.value.set ("one", zek::Notify::no);
        std::unique_ptr<Device> device (factory->createDevice (identifier, nullptr));
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getClass(), deviceClass);
        // Compares contents, not addresses: the device must carry an identifier equal to the one
        // asked for.
        EXPECT_TRUE (zek::objectsEqual (device->identifier.get(), &identifier));

        // From here the factory returns null, which must leave the count of created devices at 1.
        probe->refuseDevices = true;
        EXPECT_EQ (factory->createDevice (identifier, nullptr), nullptr);
    }

    // Two requests were made, but only the first produced a device, and that one was deleted with
    // the scope above.
    EXPECT_EQ (probe->devicesCreated, 1);
    EXPECT_EQ (probe->devicesDeleted, 1);

    DynamicallyLinkedPluginLibrary::unloadPlugins (topLevel());

    // Told once, after its classes were undeclared and before they went; then nothing of it is left.
    EXPECT_EQ (probe->pluginUnloading, 1);
    EXPECT_TRUE (probe->unloadingAfterUndeclare);
    EXPECT_EQ (topLevel().findLibrary ("PalvoTestPlugin.so"), nullptr);
    EXPECT_NE (topLevel().findLibrary ("PalvoSDK"), nullptr);
    EXPECT_FALSE (concreteDeviceFactoryClasses().contains ("PluginTestDeviceFactory"));

    // Both ways to a class must fail: the look-up by name and the making of an object by name.
    for (auto* name : { "PluginTestDevice", "PluginTestDeviceFactory" })
    {
        EXPECT_EQ (zek::findClass (name), nullptr) << name;
        EXPECT_EQ (create (name), nullptr) << name;
    }
}

// Follows one plug-in from a module and one linked in through the same hooks, to show that both
// kinds are reached and that the order of the libraries decides the order of the reports.
TEST_F (SdkPluginLibraryTest, ContextHooksAndMemoryReportsReachEveryPluginOfTheTopLevelLibraryInOrder)
{
    test::TestPluginProbeHandle probe;
    ASSERT_NE (probe.get(), nullptr);

    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (topLevel(), test::getTestPluginModule(), error)) << error;
    // The module was loaded first, so its library stands before the static plug-in's; the order of
    // the memory blocks below depends on that.
    auto* added = DynamicallyLinkedPluginLibrary::addStaticPlugin (topLevel(), [this] { return std::make_unique<PluginTestStaticPlugin> (log); });
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (topLevel().findLibrary ("Static"), added);
    EXPECT_EQ (joinedLines (log), "loaded alone");

    // A factory that makes nothing adds nothing.
    const auto count = topLevel().getNumSubLibraries();
    // Two ways to get nothing: a factory that returns a null pointer, and an empty function that
    // cannot be called at all. Both must give null and leave the number of libraries as it was.
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::addStaticPlugin (topLevel(), [] { return std::unique_ptr<PluginLibrary>(); }), nullptr);
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::addStaticPlugin (topLevel(), {}), nullptr);
    EXPECT_EQ (topLevel().getNumSubLibraries(), count);

    graphics::test::InertGraphicsContext context;
    DynamicallyLinkedPluginLibrary::notifyPluginsContextCreated (context);
    EXPECT_EQ (probe->graphicsContextCreated, 1);
    EXPECT_EQ (probe->graphicsContextDestroying, 0);
    EXPECT_EQ (probe->lastContext, &context);

    DynamicallyLinkedPluginLibrary::notifyPluginsContextDestroying (context);
    EXPECT_EQ (probe->graphicsContextCreated, 1);
    EXPECT_EQ (probe->graphicsContextDestroying, 1);

    // The module library passes the report on: the plug-in's 4096-byte block comes before the
    // static plug-in's, as their libraries stand.
    zek::MemoryBlockDescription plugins ("Plugins", 0);
    // The root starts at 0 bytes and grows with each child: 4096 from the module's plug-in and 100
    // from the static one make the 4196 checked below.
    DynamicallyLinkedPluginLibrary::reportPluginsMemory (plugins);
    ASSERT_EQ (plugins.subBlocks.getNumElements(), 2);
    EXPECT_EQ (plugins.subBlocks.getTypedElement (0)->identifier.get(), "Plugin Test Device");
    EXPECT_EQ (plugins.subBlocks.getTypedElement (0)->sizeInBytes.getValue(), (juce::uint64) 4096);
    EXPECT_EQ (plugins.subBlocks.getTypedElement (1)->identifier.get(), "Static");
    EXPECT_EQ (plugins.sizeInBytes.getValue(), (juce::uint64) 4196);
    EXPECT_EQ (probe->memoryReports, 1);

    EXPECT_EQ (joinedLines (log), "loaded alone | created | destroying");

    // Unloading tells the static plug-in too, and leaves the other libraries.
    DynamicallyLinkedPluginLibrary::unloadPlugins (topLevel());
    EXPECT_EQ (joinedLines (log), "loaded alone | created | destroying | unloading");
    EXPECT_EQ (topLevel().findLibrary ("Static"), nullptr);
    EXPECT_NE (topLevel().findLibrary ("Graphics"), nullptr);
    EXPECT_NE (topLevel().findLibrary ("PalvoSDK"), nullptr);

    // With no plug-in left the hooks reach nobody.
    DynamicallyLinkedPluginLibrary::notifyPluginsContextCreated (context);
    // Still 1 from the first notification, although the context was announced a second time.
    EXPECT_EQ (probe->graphicsContextCreated, 1);
}

// Uses a receiver other than the top-level library, to show that loading and unloading work on the
// library they are given. The receiver holds three libraries, "Plain", the static plug-in and the
// module, and only "Plain" may remain.
TEST_F (SdkPluginLibraryTest, UnloadingPluginsOfALibraryFreesItsModulesAndKeepsItsOtherLibraries)
{
    PluginTestPlainLibrary receiver ("Receiver");
    receiver.addLibrary (std::make_unique<PluginTestPlainLibrary> ("Plain"));
    DynamicallyLinkedPluginLibrary::addStaticPlugin (receiver, [this] { return std::make_unique<PluginTestStaticPlugin> (log); });

    const auto module = copyTestPlugin ("Unloaded.so");
    juce::String error;
    ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (receiver, module, error)) << error;
    EXPECT_EQ (joinedLines (log), "loaded alone");
    ASSERT_EQ (receiver.getNumSubLibraries(), 3);
    // Checked before unloading, so that the later check for an unmapped module cannot pass merely
    // because it was never mapped.
    EXPECT_TRUE (isModuleMapped (module));

    DynamicallyLinkedPluginLibrary::unloadPlugins (receiver);

    ASSERT_EQ (receiver.getNumSubLibraries(), 1);
    EXPECT_EQ (receiver.getSubLibrary (0)->getLibraryName(), "Plain");
    EXPECT_EQ (joinedLines (log), "loaded alone | unloading");
    EXPECT_FALSE (isModuleMapped (module));
}

TEST_F (SdkPluginLibraryTest, AModuleLibraryUnloadedByItselfStaysEmptyWithItsModuleFreed)
{
    const auto module = copyTestPlugin ("Alone.so");
    test::TestPluginProbeHandle probe (module);
    ASSERT_NE (probe.get(), nullptr);

    {
        // Stands alone, without a parent library, so unload is tested apart from unloadPlugins.
        DynamicallyLinkedPluginLibrary library;
        juce::String error;
        ASSERT_TRUE (library.loadLibrary (module, error)) << error;
        EXPECT_TRUE (library.isModuleLoaded());
        EXPECT_EQ (library.getLibraryName(), "Alone.so");
        ASSERT_NE (library.getPluginLibrary(), nullptr);

        library.unload();
        EXPECT_FALSE (library.isModuleLoaded());
        EXPECT_EQ (library.getNumSubLibraries(), 0);
        EXPECT_EQ (library.getPluginLibrary(), nullptr);
        EXPECT_EQ (probe->pluginUnloading, 1);

        // A second unload finds nothing to do: the hook's count stays at 1.
        library.unload();
        EXPECT_EQ (probe->pluginUnloading, 1);
    }

    // Deleting a loaded library unloads it.
    {
        // No call to unload here; the end of the scope has to do it. Together with the first round
        // this brings both counts to 2.
        DynamicallyLinkedPluginLibrary library;
        juce::String error;
        ASSERT_TRUE (library.loadLibrary (module, error)) << error;
    }

    EXPECT_EQ (probe->pluginLoaded, 2);
    EXPECT_EQ (probe->pluginUnloading, 2);
}

//==============================================================================
TEST_F (SdkPluginLibraryTest, ModulesThatAreNoPluginsAreRefusedOrSkipped)
{
    // Twenty lines of 14 characters make 280 bytes, more than a 64-byte ELF header, so the loader
    // rejects the content and not the length. The empty file covers a file that is too short.
    auto textFile = folder.getChildFile ("bad.so");
    ASSERT_TRUE (textFile.replaceWithText (juce::String::repeatedString ("not a library\n", 20)));
    auto emptyFile = folder.getChildFile ("empty.so");
    ASSERT_TRUE (emptyFile.create().wasOk());

    // One module with the result load must return and the text its error must hold.
    struct Case
    {
        juce::File module;
        bool loads;
        juce::String reason;        ///< what the error must hold; empty: no error at all
    };

    const Case cases[] =
    {
        // Not a library: the system's reason, as the system gives it.
        { textFile,                                                 false, "Could not load dynamic library " + textFile.getFullPathName() + ": " + systemReasonFor (textFile) },
        { emptyFile,                                                false, "Could not load dynamic library " + emptyFile.getFullPathName() + ": " + systemReasonFor (emptyFile) },
        { folder.getChildFile ("missing.so"),                       false, "Could not load dynamic library " + folder.getChildFile ("missing.so").getFullPathName() + ": " + systemReasonFor (folder.getChildFile ("missing.so")) },
        // No entry point: skipped, without a word.
        { test::getTestPluginModule ("PalvoTestPluginWithoutEntry"), true, {} },
        // An entry point that gives no plug-in library: refused, naming the module.
        { test::getTestPluginModule ("PalvoTestPluginNullEntry"),    false, test::getTestPluginModule ("PalvoTestPluginNullEntry").getFullPathName() },
        { test::getTestPluginModule ("PalvoTestPluginForeignEntry"), false, test::getTestPluginModule ("PalvoTestPluginForeignEntry").getFullPathName() },
    };

    // Makes sure the expected reason is a real loader message; had the text file opened, the table
    // would hold "(it opens)" instead.
    EXPECT_TRUE (systemReasonFor (textFile).contains ("ELF")) << systemReasonFor (textFile);

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.module.getFullPathName().toStdString());
        // A test module that was not built would also fail to load, but for the wrong reason, so
        // every file except "missing.so" must exist.
        ASSERT_TRUE (c.module.getFileName() == "missing.so" || c.module.existsAsFile());
        const auto before = topLevel().getNumSubLibraries();

        juce::String error;
        // A module without an entry point counts as success here, although no library is added for
        // it.
        EXPECT_EQ (DynamicallyLinkedPluginLibrary::load (topLevel(), c.module, error), c.loads);

        // Three ways to compare: no reason means an empty error, the system's reasons must match
        // to the letter, and the refused entry points need only name the module's path.
        if (c.reason.isEmpty())
            EXPECT_EQ (error, "");
        else if (c.loads || c.reason.startsWith ("Could not load dynamic library"))
            EXPECT_EQ (error, c.reason);
        else
            EXPECT_TRUE (error.contains (c.reason)) << error;

        // Nothing is left behind: no library, and the module is not kept open.
        EXPECT_EQ (topLevel().getNumSubLibraries(), before);
        EXPECT_EQ (topLevel().findLibrary (c.module.getFileName()), nullptr);
        EXPECT_FALSE (isModuleMapped (c.module));
    }
}

TEST_F (SdkPluginLibraryTest, APluginLibraryWithAnOverlongNameIsRefusedBeforeItIsTold)
{
    const auto module = copyTestPlugin ("Long.so");
    test::TestPluginProbeHandle probe (module);
    ASSERT_NE (probe.get(), nullptr);
    // Must be set before load, which is when the name is looked at and the plug-in refused.
    probe->longLibraryName = true;

    juce::String error;
    EXPECT_FALSE (DynamicallyLinkedPluginLibrary::load (topLevel(), module, error));
    EXPECT_TRUE (error.contains (module.getFullPathName())) << error;
    EXPECT_EQ (topLevel().findLibrary ("Long.so"), nullptr);
    EXPECT_EQ (zek::findClass ("PluginTestDevice"), nullptr);
    // The refusal comes before pluginLoaded, so a plug-in that is turned away never hears of it
    // and has no unloading to expect.
    EXPECT_EQ (probe->pluginLoaded, 0);
}

TEST_F (SdkPluginLibraryTest, APluginIsFoundByItsWholeModuleFileName)
{
    // The longer name is loaded first: a look-up by prefix would find it.
    const auto longer = copyTestPlugin ("GeometryLayers-x.so");
    const auto exact = copyTestPlugin ("GeometryLayers.so");

    for (auto& module : { longer, exact })
    {
        juce::String error;
        ASSERT_TRUE (DynamicallyLinkedPluginLibrary::load (topLevel(), module, error)) << error;
    }

    // The name is given without ".so", and the whole of it must match: "GeometryLayers" must not
    // find "GeometryLayers-x.so", although that one was loaded first.
    auto* found = DynamicallyLinkedPluginLibrary::findPluginLibrary ("GeometryLayers");
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->getFilePath(), exact);
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginLibrary ("GeometryLayers-x")->getFilePath(), longer);

    // In turn: other case, extension included, only a prefix, a library that is no plug-in, and no
    // name at all.
    for (auto* name : { "geometrylayers", "GeometryLayers.so", "Geometry", "PalvoSDK", "" })
        EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginLibrary (name), nullptr) << name;

    juce::String prefix;
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::getGeometryLayersPlugin (prefix), found);
    EXPECT_EQ (prefix, "GeometryLayers/");
    // The prefix is written even when no such plug-in is loaded, so a caller cannot tell from the
    // prefix whether one was found.
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::getTextureLayersPlugin (prefix), nullptr);
    EXPECT_EQ (prefix, "TextureLayers/");

    // By library name the file's extension is part of the name, and any library answers.
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginCategory ("GeometryLayers", false), found);
    // With true the name is compared with library names, and the module's library is called
    // "GeometryLayers.so", so the short name finds nothing.
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginCategory ("GeometryLayers", true), nullptr);
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginCategory ("GeometryLayers.so", true), found);
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginCategory ("PalvoSDK", true), topLevel().findLibrary ("PalvoSDK"));
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::findPluginCategory ("PalvoSDK", false), nullptr);
}

//==============================================================================
TEST_F (SdkPluginLibraryTest, PluginFilesAreTheModulesOfTheFolderWithoutDebugBuilds)
{
    // Each name tests one rule. A leading dot, another extension or a "-debug" ending keeps a file
    // out. "library.so.1" fails because its last extension is ".1", while "debug.so" has no hyphen
    // and "x-debug.so.so" has "-debug.so" before its last extension, so both stay.
    for (auto* name : { "effects.so", "effects-debug.so", "Effects-Debug.so", "a.so", ".hidden.so",
                        "notes.txt", "library.so.1", "upper.SO", "debug.so", "x-debug.so.so" })
        ASSERT_TRUE (folder.getChildFile (name).create().wasOk()) << name;

    // A folder with a module's name and a module in a subfolder must both be left out: only files
    // directly in the folder count.
    ASSERT_TRUE (folder.getChildFile ("folder.so").createDirectory().wasOk());
    ASSERT_TRUE (folder.getChildFile ("Sub").getChildFile ("inner.so").create().wasOk());

    juce::StringArray names;

    for (auto& file : DynamicallyLinkedPluginLibrary::findPluginFiles (folder))
    {
        EXPECT_EQ (file.getParentDirectory(), folder);
        names.add (file.getFileName());
    }

    // The extension is matched in any case, as "upper.SO" shows, but the debug ending is not, as
    // "Effects-Debug.so" shows. The names come sorted by character code, so the capital E stands
    // before the small a.
    EXPECT_EQ (joinedLines (names), "Effects-Debug.so | a.so | debug.so | effects.so | upper.SO | x-debug.so.so");
    EXPECT_TRUE (DynamicallyLinkedPluginLibrary::findPluginFiles (folder.getChildFile ("absent")).isEmpty());
}

TEST_F (SdkPluginLibraryTest, PluginsComeFromThePluginsFolderWhenThereIsOne)
{
    // Without a "Plugins" entry the folder itself is the answer.
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::getPluginFolder (folder), folder);

    // A file named "Plugins" is no folder.
    ASSERT_TRUE (folder.getChildFile ("Plugins").create().wasOk());
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::getPluginFolder (folder), folder);

    // The file has to go first, since a folder of the same name cannot be created beside it.
    ASSERT_TRUE (folder.getChildFile ("Plugins").deleteFile());
    ASSERT_TRUE (folder.getChildFile ("Plugins").createDirectory().wasOk());
    EXPECT_EQ (DynamicallyLinkedPluginLibrary::getPluginFolder (folder), folder.getChildFile ("Plugins"));
}

} // namespace
} // namespace palvo
