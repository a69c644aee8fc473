#include "Graphics/OpenGL/ShaderEngine.h"

#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <algorithm>

namespace graphics
{

namespace
{
    // Every map starts with this many buckets and goes back to it when emptied.
    constexpr size_t initialBuckets = 8;
    const char* const sourceAttribute = "shaderSourceCode";
}

//==============================================================================
void ReleaseObjectReference::operator() (zek::Object* object) const
{
    object->releaseReference();
}

size_t ShaderKeyHash::operator() (juce::uint64 key) const noexcept
{
    juce::uint64 hash = 0xcbf29ce484222325ull;

    for (int i = 0; i < 8; ++i)
    {
        hash ^= (key >> (8 * i)) & 0xff;
        hash *= 0x100000001b3ull;
    }

    return (size_t) hash;
}

void ShaderEngineCaches::reset (ShaderMap& map)
{
    map.clear();
    map.rehash (initialBuckets);
}

void ShaderEngineCaches::resetInstances()
{
    instances.clear();
    instances.rehash (initialBuckets);
}

//==============================================================================
ShaderEngine::ShaderEngine (GLGraphicsContext& owner)
    : context (owner), dumpFolder (PglslShader::getDefaultDumpFolder())
{
    ShaderEngineCaches::reset (caches.vertexShaders);
    ShaderEngineCaches::reset (caches.geometryShaders);
    ShaderEngineCaches::reset (caches.fragmentShaders);
    caches.resetInstances();
}

ShaderEngine::~ShaderEngine()
{
    if (isStarted())
        shutdown();
}

bool ShaderEngine::start (zek::ExecutionContext& contextToReport)
{
    executionContext = &contextToReport;
    const zek::ScopedExecutionSection section (contextToReport, "Initialize Palvo Shader Engine");

    sourceLibrary = std::make_unique<pglsl::SourceLibrary> (contextToReport);

    if (auto* topLevel = zek::TopLevelLibrary::getInstance())
        loadSources (*topLevel);

    // Whether or not the common source compiles, the engine goes on: sources that need it fail on
    // their own, with the compiler's messages.
    const auto& commonName = context.getShaderInterface().commonSourceName;
    if (commonName.isNotEmpty())
        sourceLibrary->setCommonSource (commonName.toStdString());

    if (programFolder != juce::File())
        return caches.programs.initialize (contextToReport, context, programFolder);

    return caches.programs.initialize (contextToReport, context);
}

void ShaderEngine::loadSources (zek::Library& library)
{
    for (int i = 0; i < library.getNumClasses(); ++i)
    {
        auto* cls = library.getClassAt (i);
        if (cls == nullptr)
            continue;

        for (const auto& [fileName, text] : pglsl::getShaderIncludes (*cls))
            sourceLibrary->addSource (fileName.toStdString(), text.toStdString());

        if (! cls->hasAttribute (sourceAttribute))
            continue;

        // A class that inherits its base's text unchanged adds no file: the text belongs to the base.
        const auto text = cls->getStringAttribute (sourceAttribute, {});
        auto* base = cls->getDeclaredBaseClass();

        if (base == nullptr || ! base->hasAttribute (sourceAttribute) || base->getStringAttribute (sourceAttribute, {}) != text)
            sourceLibrary->addSource ((cls->getClassExpressionText() + ".pglsl").toStdString(), text.toStdString());
    }

    for (int i = 0; i < library.getNumSubLibraries(); ++i)
        if (auto* subLibrary = library.getSubLibrary (i))
            loadSources (*subLibrary);
}

void ShaderEngine::shutdown()
{
    auto* table = currentFunctionTable (context);

    if (table != nullptr && table->getCurrentProgram() != 0)
        table->useProgram (0);

    caches.resetInstances();
    caches.programs.clear();

    for (auto* map : { &caches.vertexShaders, &caches.fragmentShaders, &caches.geometryShaders })
    {
        if (table != nullptr)
            for (auto& entry : *map)
                entry.second->release (*table);

        ShaderEngineCaches::reset (*map);
    }

    sourceLibrary.reset();
}

void ShaderEngine::releaseInstances()
{
    caches.resetInstances();
}

void ShaderEngine::updateSourceCode (zek::Class& cls, const juce::String& text)
{
    auto& reports = executionContext != nullptr ? *executionContext : zek::getCurrentExecutionContext();

    if (! cls.hasAttribute (sourceAttribute))
    {
        reports.error ("updateSourceCode fail due to missing shaderSourceCode parameter");
        return;
    }

    cls.setAttribute (sourceAttribute, zek::makeState (text));
    shutdown();
    start (reports);
}

//==============================================================================
void ShaderEngine::describeMemory (zek::MemoryBlockDescription& node) const
{
    if (! caches.vertexShaders.empty() || ! caches.geometryShaders.empty() || ! caches.fragmentShaders.empty())
    {
        // The node has no size of its own: the stages' sizes add up in it, by hash within a stage.
        auto shaders = std::make_unique<zek::MemoryBlockDescription> ("Shader", 0);

        for (auto* map : { &caches.vertexShaders, &caches.geometryShaders, &caches.fragmentShaders })
        {
            std::vector<juce::uint64> keys;
            for (auto& entry : *map)
                keys.push_back (entry.first);
            std::sort (keys.begin(), keys.end());

            for (auto key : keys)
            {
                auto block = std::make_unique<zek::MemoryBlockDescription> (juce::String(), 0);
                map->at (key)->describeMemory (*block);
                shaders->addChild (std::move (block));
            }
        }

        node.addChild (std::move (shaders));
    }

    if (caches.programs.getNumPrograms() > 0)
    {
        auto programs = std::make_unique<zek::MemoryBlockDescription> ("Program", 0);
        caches.programs.describeMemory (*programs);
        node.addChild (std::move (programs));
    }

    node.addProperty ("Structure in cache", juce::String (0));
    node.addProperty ("Program Instances in cache", juce::String ((juce::int64) caches.instances.size()));
}

} // namespace graphics
