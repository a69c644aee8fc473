#pragma once

#include "Zek/Core/Library.h"

namespace graphics { class GraphicsContext; }
namespace zek { class MemoryBlockDescription; }

namespace palvo
{

/** The class library of an engine plug-in: a library with the hooks the engine calls, all doing
    nothing here. */
class PluginLibrary : public zek::Library
{
public:
    /** Right after the plug-in's library was made, before it is added. */
    virtual void pluginLoaded() {}
    /** Before its classes go and it is removed. */
    virtual void pluginUnloading() {}
    virtual void graphicsContextCreated (graphics::GraphicsContext& /*context*/) {}
    virtual void graphicsContextDestroying (graphics::GraphicsContext& /*context*/) {}
    /** Adds the plug-in's memory blocks to the report node "Plugins". */
    virtual void reportMemory (zek::MemoryBlockDescription& /*plugins*/) {}
};

/**
    One plug-in module file of the engine: a library named after the file (name with extension) whose
    one sub-library is the plug-in's own. This form names the file only; loading modules is the
    engine program's work.
*/
class DynamicallyLinkedPluginLibrary : public PluginLibrary
{
public:
    DynamicallyLinkedPluginLibrary() = default;
    explicit DynamicallyLinkedPluginLibrary (const juce::File& moduleFile) : filePath (moduleFile) {}

    juce::String getLibraryName() const override    { return filePath.getFileName(); }
    const juce::File& getFilePath() const noexcept  { return filePath; }

    static zek::Class* getStaticClass() noexcept;

private:
    juce::File filePath;
};

/** The meta-class "DynamicallyLinkedPluginLibrary" (base "Library", nothing of its own). */
class DynamicallyLinkedPluginLibraryClass : public zek::CppClassOf<DynamicallyLinkedPluginLibrary, DynamicallyLinkedPluginLibraryClass>
{ public: DynamicallyLinkedPluginLibraryClass(); };

} // namespace palvo
