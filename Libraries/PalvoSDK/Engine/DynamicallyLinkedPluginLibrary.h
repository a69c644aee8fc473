#pragma once

#include "Zek/Core/Library.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <functional>

namespace graphics { class GraphicsContext; }
namespace zek { class MemoryBlockDescription; }

namespace palvo
{

/** The class library of an engine plug-in: a library with the hooks the engine calls, all doing
    nothing here. A plug-in module returns one from its entry point "createPluginLibrary"; a plug-in
    linked into the program is added with DynamicallyLinkedPluginLibrary::addStaticPlugin. */
class PluginLibrary : public zek::Library
{
public:
    /** Right after the plug-in's library was made, before it is added. */
    virtual void pluginLoaded() {}
    /** Before its classes go and it is removed (its classes are already undeclared). */
    virtual void pluginUnloading() {}
    /** A rendering service has made its graphics context and standard resources (its thread). */
    virtual void graphicsContextCreated (graphics::GraphicsContext& /*context*/) {}
    /** A rendering service shuts down; the context still exists (its thread). */
    virtual void graphicsContextDestroying (graphics::GraphicsContext& /*context*/) {}
    /** Adds the plug-in's memory blocks to the report node "Plugins". */
    virtual void reportMemory (zek::MemoryBlockDescription& /*plugins*/) {}
};

/**
    One plug-in module file (".so") of the engine: a library named after the file (name with
    extension) whose one sub-library is the plug-in's own, made by the module's exported C function
    "createPluginLibrary" (no arguments, returning a new zek::Object that is a PluginLibrary; the
    engine takes it over).

    The module runs in the program's own process and uses the program's classes: a plug-in links no
    library of the project (a second copy would keep a class registry of its own), and a program that
    loads plug-ins exports its symbols (CMake ENABLE_EXPORTS).

    Loading and unloading run on the thread that starts and stops the program; the graphics-context
    hooks on the rendering service's thread. No locks. Objects of a plug-in's classes must be gone
    before its module is unloaded: their code goes with it.
*/
class DynamicallyLinkedPluginLibrary : public PluginLibrary
{
public:
    DynamicallyLinkedPluginLibrary();
    explicit DynamicallyLinkedPluginLibrary (const juce::File& moduleFile);
    /** Unloads the module (see unload). */
    ~DynamicallyLinkedPluginLibrary() override;

    juce::String getLibraryName() const override    { return filePath.getFileName(); }
    const juce::File& getFilePath() const noexcept  { return filePath; }

    /** The plug-in's library while it is loaded, else null. */
    PluginLibrary* getPluginLibrary();
    /** Whether the module is open. */
    bool isModuleLoaded() const noexcept            { return moduleHandle.getNativeHandle() != nullptr; }

    /** Passed on to the plug-in's library while it is loaded (pluginLoaded and pluginUnloading are not:
        the plug-in's own are called as it is adopted and let go). */
    void graphicsContextCreated (graphics::GraphicsContext& context) override;
    void graphicsContextDestroying (graphics::GraphicsContext& context) override;
    void reportMemory (zek::MemoryBlockDescription& plugins) override;

    //==============================================================================
    /** Loads the module at path into a new library and adds it to receiver (the top-level library
        declares the plug-in's classes then). A module without "createPluginLibrary" is let go and
        nothing is added. False, with error set, when the module does not open or its entry point gives
        no plug-in library; error stays empty on success. */
    static bool load (zek::Library& receiver, const juce::File& path, juce::String& error);

    /** Opens the module at path and adopts the plug-in library it makes (its pluginLoaded runs first).
        True also when the module has no entry point (then it is closed again and nothing is adopted);
        false with error for a module that does not open ("Could not load dynamic library " + path +
        ": " + the system's reason) or an entry point that returns no plug-in library (naming the
        file). */
    bool loadLibrary (const juce::File& path, juce::String& error);

    /** When the module is loaded: the plug-in's classes are undeclared and its pluginUnloading runs;
        then the sub-libraries are removed (last first) and the module is closed. */
    void unload();

    //==============================================================================
    /** Takes every plug-in out of library: each module library (last first) is unloaded and removed,
        then each other PluginLibrary has its classes undeclared, is told, and is removed. Other
        sub-libraries stay. */
    static void unloadPlugins (zek::Library& library);

    /** Tells every PluginLibrary among the top-level library's sub-libraries, in order, that a
        rendering service made its graphics context (on that service's thread). */
    static void notifyPluginsContextCreated (graphics::GraphicsContext& context);
    /** Tells them, in order, that the graphics context is about to go (it still exists). */
    static void notifyPluginsContextDestroying (graphics::GraphicsContext& context);
    /** Lets every PluginLibrary among the top-level library's sub-libraries add its blocks to the
        memory-report node "Plugins". */
    static void reportPluginsMemory (zek::MemoryBlockDescription& plugins);

    using PluginFactory = std::function<std::unique_ptr<PluginLibrary>()>;
    /** Adds a plug-in linked into the program: makes its library, runs its pluginLoaded and adds it to
        receiver. Returns it, or null when the factory made none. */
    static PluginLibrary* addStaticPlugin (zek::Library& receiver, const PluginFactory& factory);

    /** The first module library among the top-level library's sub-libraries whose file name without
        extension is exactly name; null when none (or no top-level library). */
    static DynamicallyLinkedPluginLibrary* findPluginLibrary (const juce::String& name);
    /** With byLibraryName, the top-level library's sub-library of that library name; without it,
        findPluginLibrary (name). Null when there is no top-level library. */
    static zek::Library* findPluginCategory (const juce::String& name, bool byLibraryName);
    /** The plug-in "GeometryLayers" (by module file name); categoryPrefix becomes "GeometryLayers/". */
    static zek::Library* getGeometryLayersPlugin (juce::String& categoryPrefix);
    /** The plug-in "TextureLayers" (by module file name); categoryPrefix becomes "TextureLayers/". */
    static zek::Library* getTextureLayersPlugin (juce::String& categoryPrefix);

    //==============================================================================
    /** Where an engine program looks for plug-ins: the folder "Plugins" in executableFolder when it
        exists, else executableFolder itself. */
    static juce::File getPluginFolder (const juce::File& executableFolder);
    /** The plug-in modules of folder, sorted by file name: its files (not hidden, not in sub-folders)
        matching "*.so" (the extension in any case, as the toolkit matches patterns), without those
        whose name without extension ends with "-debug" (there case matters: "effects-Debug.so" is
        kept). */
    static juce::Array<juce::File> findPluginFiles (const juce::File& folder);

    /** The longest library name accepted from a plug-in: a module whose library is named longer
        fails to load. */
    static constexpr int maxPluginNameLength = 256;

    static zek::Class* getStaticClass() noexcept;

private:
    juce::File filePath;
    juce::DynamicLibrary moduleHandle;
    zek::ObjectWeakPointer pluginLibrary;

    /** Frees the module; the plug-in's objects must be gone. */
    void closeModule();
};

/** The meta-class "DynamicallyLinkedPluginLibrary" (base "Library", nothing of its own). */
class DynamicallyLinkedPluginLibraryClass : public zek::CppClassOf<DynamicallyLinkedPluginLibrary, DynamicallyLinkedPluginLibraryClass>
{ public: DynamicallyLinkedPluginLibraryClass(); };

} // namespace palvo
