/*
 * Loads engine plug-ins from shared modules, hands the engine's hooks on to them and takes them
 * out again while their code is still in memory. Each module gets a wrapper library that owns the
 * open handle and holds the plug-in's own library as a sub-library, so a hook sent to the
 * top-level library's plug-ins reaches a module's plug-in through its wrapper and a linked-in
 * plug-in directly. Whatever the module created has to be gone before its handle is closed, and
 * the unloading and failure paths keep that order.
 */
#include "PalvoSDK/Engine/DynamicallyLinkedPluginLibrary.h"

#include "PalvoSDK/Engine/native/DynamicLibraryError.h"
#include "PalvoSDK/StaticClass.h"

#include <algorithm>

namespace palvo
{

namespace
{
    using CreatePluginLibraryFunction = zek::Object* (*)();

    /** Calls hook on every PluginLibrary among the top-level library's sub-libraries, in order. */
    template <class Hook>
    void forEachTopLevelPlugin (Hook&& hook)
    {
        auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

        if (topLevel == nullptr)
            return;

        // By index: a hook may add a library.
        for (int i = 0; i < topLevel->getNumSubLibraries(); ++i)
            if (auto* plugin = dynamic_cast<PluginLibrary*> (topLevel->getSubLibrary (i)))
                hook (*plugin);
    }
}

//==============================================================================
DynamicallyLinkedPluginLibrary::DynamicallyLinkedPluginLibrary() = default;

// Only stores the path: nothing is opened until loadLibrary, which replaces the path with its own.
DynamicallyLinkedPluginLibrary::DynamicallyLinkedPluginLibrary (const juce::File& moduleFile) : filePath (moduleFile) {}

DynamicallyLinkedPluginLibrary::~DynamicallyLinkedPluginLibrary()
{
    // Needed here rather than left to the members: moduleHandle is destroyed before the base
    // class, so the code would be freed while the base still held the plug-in's library.
    unload();
}

PluginLibrary* DynamicallyLinkedPluginLibrary::getPluginLibrary()
{
    // Null before a load and after closeModule, which is why the hooks below test it and do
    // nothing for an empty wrapper.
    return dynamic_cast<PluginLibrary*> (pluginLibrary.get());
}

void DynamicallyLinkedPluginLibrary::graphicsContextCreated (graphics::GraphicsContext& context)
{
    if (auto* plugin = getPluginLibrary())
        plugin->graphicsContextCreated (context);
}

void DynamicallyLinkedPluginLibrary::graphicsContextDestroying (graphics::GraphicsContext& context)
{
    if (auto* plugin = getPluginLibrary())
        plugin->graphicsContextDestroying (context);
}

void DynamicallyLinkedPluginLibrary::reportMemory (zek::MemoryBlockDescription& plugins)
{
    if (auto* plugin = getPluginLibrary())
        plugin->reportMemory (plugins);
}

//==============================================================================
bool DynamicallyLinkedPluginLibrary::load (zek::Library& receiver, const juce::File& path, juce::String& error)
{
    auto library = std::make_unique<DynamicallyLinkedPluginLibrary>();

    // True alone does not mean a plug-in was adopted, since a module without an entry point also
    // gives true; the sub-library count tells the two apart.
    if (! library->loadLibrary (path, error))
        return false;

    // Without an entry point nothing was adopted, and the empty wrapper goes.
    if (library->getNumSubLibraries() == 1)
        receiver.addLibrary (std::move (library));

    return true;
}

bool DynamicallyLinkedPluginLibrary::loadLibrary (const juce::File& path, juce::String& error)
{
    // A second load into the same wrapper would leave the first plug-in's code without an owner.
    jassert (! isModuleLoaded());
    // The assertion above is gone in release builds, so the earlier module is still taken down
    // properly here.
    unload();

    // Set before opening, so the wrapper's library name is the file's name by the time it is added
    // to a receiver.
    filePath = path;
    const auto fullPath = path.getFullPathName();

    if (! moduleHandle.open (fullPath))
    {
        error = "Could not load dynamic library " + fullPath + ": " + native::describeDynamicLibraryFailure (fullPath);
        return false;
    }

    auto create = reinterpret_cast<CreatePluginLibraryFunction> (moduleHandle.getFunction ("createPluginLibrary"));

    if (create == nullptr)
    {
        // Not an error: any shared library may lie in the plug-in folder. The error text stays
        // untouched.
        closeModule();
        return true;
    }

    // Owns the object until it is adopted, so the failure paths can delete it. A null result or an
    // object of another class both end as a null plugin below.
    std::unique_ptr<zek::Object> created (create());
    auto* plugin = dynamic_cast<PluginLibrary*> (created.get());

    // A name of exactly 256 characters passes, 257 fails. The check comes before pluginLoaded, so
    // a refused plug-in receives no hook at all.
    if (plugin != nullptr && plugin->getLibraryName().length() > maxPluginNameLength)
    {
        error = "Plugin library of " + fullPath + " has a name longer than " + juce::String (maxPluginNameLength) + " characters";
        // The object's destructor is code of the module, so it has to run before closeModule.
        created.reset();
        closeModule();
        return false;
    }

    pluginLibrary.set (plugin, true);

    if (plugin == nullptr)
    {
        // Whatever else it made is deleted while its code is still loaded.
        error = "Could not load plugin " + fullPath + ": createPluginLibrary returned no plugin library";
        created.reset();
        closeModule();
        return false;
    }

    // Ownership passes to the sub-library list two lines down. pluginLoaded runs in between, when
    // the wrapper still has no sub-library.
    created.release();
    plugin->pluginLoaded();
    addLibrary (std::unique_ptr<zek::Library> (plugin));
    return true;
}

void DynamicallyLinkedPluginLibrary::unload()
{
    if (! isModuleLoaded())
        return;

    if (auto* plugin = getPluginLibrary())
    {
        plugin->undeclare();
        plugin->pluginUnloading();
    }

    // The plug-in's library and classes are code of the module: they go before it is freed.
    while (getNumSubLibraries() > 0)
        removeSubLibrary (getSubLibrary (getNumSubLibraries() - 1));

    closeModule();
}

void DynamicallyLinkedPluginLibrary::closeModule()
{
    // Cleared with the handle, so getPluginLibrary gives null from now on, and a second unload
    // returns at once because the handle is null.
    pluginLibrary.set (nullptr, false);
    moduleHandle.close();
}

//==============================================================================
void DynamicallyLinkedPluginLibrary::unloadPlugins (zek::Library& library)
{
    // Last first, as libraries are taken apart: a later plug-in may build on an earlier one's classes.
    for (int i = library.getNumSubLibraries(); --i >= 0;)
    {
        // Unloading may remove more than one library, so the count is read again. With five
        // libraries, if handling index 4 leaves two, indices 3 and 2 are skipped and the loop goes
        // on at 1.
        if (i >= library.getNumSubLibraries())
            continue;

        if (auto* module = dynamic_cast<DynamicallyLinkedPluginLibrary*> (library.getSubLibrary (i)))
        {
            module->unload();
            library.removeSubLibrary (module);
        }
    }

    // A module wrapper is a PluginLibrary too and would match here, but its own pluginUnloading
    // does nothing and is not passed on. The first pass must therefore have taken the wrappers
    // out.
    for (int i = library.getNumSubLibraries(); --i >= 0;)
    {
        if (i >= library.getNumSubLibraries())
            continue;

        if (auto* plugin = dynamic_cast<PluginLibrary*> (library.getSubLibrary (i)))
        {
            plugin->undeclare();
            plugin->pluginUnloading();
            library.removeSubLibrary (plugin);
        }
    }
}

void DynamicallyLinkedPluginLibrary::notifyPluginsContextCreated (graphics::GraphicsContext& context)
{
    // Wrappers match the cast and forward the call; the plug-in inside one is not itself a
    // top-level sub-library, so it is not called a second time.
    forEachTopLevelPlugin ([&context] (PluginLibrary& plugin) { plugin.graphicsContextCreated (context); });
}

void DynamicallyLinkedPluginLibrary::notifyPluginsContextDestroying (graphics::GraphicsContext& context)
{
    forEachTopLevelPlugin ([&context] (PluginLibrary& plugin) { plugin.graphicsContextDestroying (context); });
}

void DynamicallyLinkedPluginLibrary::reportPluginsMemory (zek::MemoryBlockDescription& plugins)
{
    forEachTopLevelPlugin ([&plugins] (PluginLibrary& plugin) { plugin.reportMemory (plugins); });
}

PluginLibrary* DynamicallyLinkedPluginLibrary::addStaticPlugin (zek::Library& receiver, const PluginFactory& factory)
{
    // An empty factory is tested first, because calling an empty std::function throws.
    auto plugin = factory != nullptr ? factory() : nullptr;

    if (plugin == nullptr)
        return nullptr;

    // Taken before the move below, which leaves plugin null.
    auto* result = plugin.get();
    result->pluginLoaded();
    receiver.addLibrary (std::move (plugin));
    return result;
}

//==============================================================================
DynamicallyLinkedPluginLibrary* DynamicallyLinkedPluginLibrary::findPluginLibrary (const juce::String& name)
{
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

    if (topLevel == nullptr)
        return nullptr;

    // Case matters: "GeometryLayers" finds "GeometryLayers.so" but not "geometrylayers.so".
    // Plug-ins linked into the program are not found, as they have no module wrapper.
    for (int i = 0; i < topLevel->getNumSubLibraries(); ++i)
        if (auto* module = dynamic_cast<DynamicallyLinkedPluginLibrary*> (topLevel->getSubLibrary (i)))
            if (module->filePath.getFileNameWithoutExtension() == name)
                return module;

    return nullptr;
}

zek::Library* DynamicallyLinkedPluginLibrary::findPluginCategory (const juce::String& name, bool byLibraryName)
{
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

    if (topLevel == nullptr)
        return nullptr;

    // A wrapper's library name keeps the extension, so a module known as "TextureLayers" by file
    // name is called "TextureLayers.so" here.
    if (byLibraryName)
        return topLevel->findLibrary (name);

    // Gives the wrapper, not the plug-in's library inside it.
    return findPluginLibrary (name);
}

zek::Library* DynamicallyLinkedPluginLibrary::getGeometryLayersPlugin (juce::String& categoryPrefix)
{
    const juce::String name ("GeometryLayers");
    // Set even when the plug-in is not found, so the prefix alone does not show that it is loaded.
    categoryPrefix = name + "/";
    return findPluginCategory (name, false);
}

zek::Library* DynamicallyLinkedPluginLibrary::getTextureLayersPlugin (juce::String& categoryPrefix)
{
    const juce::String name ("TextureLayers");
    categoryPrefix = name + "/";
    return findPluginCategory (name, false);
}

//==============================================================================
juce::File DynamicallyLinkedPluginLibrary::getPluginFolder (const juce::File& executableFolder)
{
    auto plugins = executableFolder.getChildFile ("Plugins");
    // A plain file called "Plugins" does not count as the folder.
    return plugins.isDirectory() ? plugins : executableFolder;
}

juce::Array<juce::File> DynamicallyLinkedPluginLibrary::findPluginFiles (const juce::File& folder)
{
    // The sort below compares character codes, so capitals come first: "b.so", "a.so",
    // "a-debug.so" and "Z.so" give "Z.so", "a.so", "b.so".
    juce::Array<juce::File> result;

    for (auto& file : folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false, "*.so"))
        if (! file.getFileNameWithoutExtension().endsWith ("-debug"))
            result.add (file);

    // Directory order differs between file systems: load in an order that does not.
    std::sort (result.begin(), result.end(),
               [] (const juce::File& a, const juce::File& b) { return a.getFileName().compare (b.getFileName()) < 0; });
    return result;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (DynamicallyLinkedPluginLibrary)

DynamicallyLinkedPluginLibraryClass::DynamicallyLinkedPluginLibraryClass() : CppClassOf ({ "Library", false, {}, {} }) {}

} // namespace palvo
