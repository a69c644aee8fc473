/*
 * Turns the shader chains of a draw into a GL program in use, going through caches from the
 * cheapest answer to the dearest. A draw is first looked up by instance hash; a miss computes a
 * program key from the stage hashes, and only a miss on that key too generates and compiles
 * stages. Failures are kept in the same caches as successes, so a repeated draw does not repeat
 * the work. start() must come before any draw, because the source library is both the input of
 * every stage and the mark of a started engine. shutdown() empties the caches from the instances
 * down to the stages and drops that library last.
 */
#include "Graphics/OpenGL/ShaderEngine.h"

#include "Graphics/Context/ShaderInterfaceDescription.h"
#include "Graphics/OpenGL/CreateSignatureShaderChainVisitor.h"
#include "Graphics/OpenGL/GLDebugOutput.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/InstanceHashShaderChainVisitor.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderHashShaderChainVisitor.h"
#include "Graphics/OpenGL/ShaderHashing.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/State.h"
#include "Zek/Standard/BufferArray.h"
#include "Zek/Standard/BufferWithLayout.h"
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
    // Gives back one count instead of deleting, so an object that is still referenced elsewhere
    // outlives its cache entry.
    object->releaseReference();
}

size_t ShaderKeyHash::operator() (juce::uint64 key) const noexcept
{
    // Where size_t has 32 bits the cast keeps the low half; keys that then collide merely share a
    // bucket, since the map compares the full 64-bit keys.
    return (size_t) shaderhash::hashOf (key);
}

void ShaderEngineCaches::reset (ShaderMap& map)
{
    // The order matters: with entries still in the map, rehash could not go below the bucket count
    // that they need.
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
    // Gives the new maps the bucket request that they get again after each shutdown.
    ShaderEngineCaches::reset (caches.vertexShaders);
    ShaderEngineCaches::reset (caches.geometryShaders);
    ShaderEngineCaches::reset (caches.fragmentShaders);
    caches.resetInstances();
}

ShaderEngine::~ShaderEngine()
{
    // shutdown() uses the owner's context through a reference, so the owner must still be usable
    // when its engine is destroyed.
    if (isStarted())
        shutdown();
}

bool ShaderEngine::start (zek::ExecutionContext& contextToReport)
{
    // The cached stages keep signatures that point into the source library: a second start (a
    // context initialised twice) drops them with the library they came from.
    if (isStarted())
        shutdown();

    // Only the address is kept, and later draws report through it: the object must live for as
    // long as the engine is used.
    executionContext = &contextToReport;
    const zek::ScopedExecutionSection section (contextToReport, "Initialize Palvo Shader Engine");

    // From here on isStarted() is true, also when the program cache below fails and start()
    // returns false.
    sourceLibrary = std::make_unique<pglsl::SourceLibrary> (contextToReport);

    if (auto* topLevel = zek::TopLevelLibrary::getInstance())
        loadSources (*topLevel);

    // Whether or not the common source compiles, the engine goes on: sources that need it fail on
    // their own, with the compiler's messages.
    const auto& commonName = context.getShaderInterface().commonSourceName;
    // Selected after loadSources(), when the library already holds the texts of the classes; an
    // empty name selects nothing.
    if (commonName.isNotEmpty())
        sourceLibrary->setCommonSource (commonName.toStdString());

    // A default-constructed File means that setProgramFolder() gave no folder. The folder is read
    // only here, so a change waits for the next start.
    if (programFolder != juce::File())
        return caches.programs.initialize (contextToReport, context, programFolder);

    return caches.programs.initialize (contextToReport, context);
}

// Adds a library's own classes before it descends into its sub-libraries. As the first text of a
// name wins, a source of the outer library takes precedence over one of the same name further
// down.
void ShaderEngine::loadSources (zek::Library& library)
{
    for (int i = 0; i < library.getNumClasses(); ++i)
    {
        auto* cls = library.getClassAt (i);
        if (cls == nullptr)
            continue;

        // A class inherits its base's attributes: an include or a source that it holds unchanged
        // from its base belongs to the base, which added it already (else every derived class would
        // be reported as a name conflict).
        auto* base = cls->getDeclaredBaseClass();

        // Compared per file name: a derived class that replaces the text of one include adds that
        // one, while the includes it inherits unchanged are left out.
        for (const auto& [fileName, text] : pglsl::getShaderIncludes (*cls))
            if (base == nullptr || pglsl::getShaderIncludeSource (*base, fileName) != text)
                sourceLibrary->addSource (fileName.toStdString(), text.toStdString());

        // The includes are added by now, so a class that carries only includes still contributes
        // them.
        if (! cls->hasAttribute (sourceAttribute))
            continue;

        const auto text = cls->getStringAttribute (sourceAttribute, {});

        // If a base holds text A, a derived class that reads A through inheritance adds nothing,
        // while one with its own text B adds B under its own class name. The null test comes first
        // because a root class has no base to ask.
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

    // GL only marks a program for deletion while it is in use, so it is taken out of use before
    // the program cache is cleared.
    if (table != nullptr && table->getCurrentProgram() != 0)
        table->useProgram (0);

    // Users go before what they use: instances point to programs, and programs are linked from the
    // stages released below.
    caches.resetInstances();
    caches.structures.clear();
    caches.programs.clear();

    for (auto* map : { &caches.vertexShaders, &caches.fragmentShaders, &caches.geometryShaders })
    {
        // The GL objects need the function table, which the reset below does not receive, so they
        // are released here first. Without a table the maps are emptied all the same.
        if (table != nullptr)
            for (auto& entry : *map)
                entry.second->release (*table);

        ShaderEngineCaches::reset (*map);
    }

    // Goes last because the signatures of the stages point into it; from here on isStarted() is
    // false.
    sourceLibrary.reset();
}

void ShaderEngine::releaseInstances()
{
    // This also forgets the instances recorded without a program, so their draws go through
    // buildProgram() again. A stage that failed to compile stays in its map and fails again
    // without a new message.
    caches.resetInstances();
}

void ShaderEngine::updateSourceCode (zek::Class& cls, const juce::String& text)
{
    // Before the first start no context is remembered; the current one then serves here and
    // becomes the engine's own through start().
    auto& reports = executionContext != nullptr ? *executionContext : zek::getCurrentExecutionContext();

    if (! cls.hasAttribute (sourceAttribute))
    {
        reports.error ("updateSourceCode fail due to missing shaderSourceCode parameter");
        return;
    }

    // Set before the restart, because loadSources() reads the text back from the class's
    // attribute.
    cls.setAttribute (sourceAttribute, zek::makeState (text));
    shutdown();
    start (reports);
}

//==============================================================================
bool ShaderEngine::bindShaderChain (zek::Object* vertexRoot, zek::Object* geometryRoot, zek::Object* fragmentRoot,
                                    zek::BufferArray* feedbackOutputs, zek::Object* globals)
{
    auto* table = currentFunctionTable (context);

    // Guards the dereferences of the source library and of the execution context further down.
    // Only the vertex root is required; the other roots may be null.
    if (table == nullptr || vertexRoot == nullptr || ! isStarted())
        return false;

    auto* instance = getProgramInstance (*table, *vertexRoot, geometryRoot, fragmentRoot, feedbackOutputs, globals);

    if (instance == nullptr)
        return false;

    // Not null here: getProgramInstance() returns an instance only together with its program.
    auto* program = instance->getProgram();

    // The state cache knows the current program after its first query: a draw with the program
    // already in use makes no GL call for it.
    if (program->getIdentifier() != table->getCurrentProgram())
        table->useProgram (program->getIdentifier());

    // Comes after useProgram because plain GL uniform calls act on the program in use.
    const bool result = instance->bind (*table, vertexRoot, geometryRoot, fragmentRoot, globals);
    // Validation only reports; the returned value is that of setting the uniforms.
    program->validate (*executionContext, *table);
    return result;
}

PglslProgramInstance* ShaderEngine::getProgramInstance (GLFunctionTable& table, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                                        zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs,
                                                        zek::Object* globals)
{
    const auto hash = computeInstanceHash (context, *sourceLibrary, caches.structures, vertexRoot, geometryRoot,
                                           fragmentRoot, feedbackOutputs, globals);

    // An instance without a program is a remembered failure: it returns null at once, with no
    // rebuild and no message.
    if (auto found = caches.instances.find (hash); found != caches.instances.end())
        return found->second->getProgram() != nullptr ? found->second.get() : nullptr;

    // Recorded before the program is built: a draw whose program cannot be had fails silently from
    // now on, until the instances are released.
    auto* instance = new PglslProgramInstance();
    // The map's reference gives one count back when the entry goes, so that count is taken here
    // first.
    instance->addReference();
    caches.instances.emplace (hash, ShaderEngineCaches::InstanceReference (instance));

    auto* program = buildProgram (table, vertexRoot, geometryRoot, fragmentRoot, feedbackOutputs, globals);
    // Runs with a null program too, which leaves the entry as the failure mark that the lookup
    // above recognises.
    instance->initialize (program, &vertexRoot, geometryRoot, fragmentRoot, globals);
    return program != nullptr ? instance : nullptr;
}

// Goes from the class to its shader structure, to the signature of main and to the struct named
// there; a step that finds nothing gives an empty set, not an error. For a main that takes struct
// A and returns struct B, result false lists the members of A and true those of B. The set sorts
// the names, so their order of declaration does not show.
std::set<juce::String> ShaderEngine::getMainStructMembers (zek::Object& root, bool result)
{
    std::set<juce::String> names;
    auto* cls = root.getClass();
    auto* structure = cls != nullptr ? caches.structures.getStructure (*cls, *sourceLibrary) : nullptr;

    if (structure == nullptr || structure->structure == nullptr || structure->structure->findMain() == nullptr)
        return names;

    std::string parameterType, resultType;

    if (! structure->structure->getMainSignature (parameterType, resultType))
        return names;

    if (auto* type = sourceLibrary->findStruct (result ? resultType : parameterType))
        for (size_t i = 0; i < type->members.getNumVariables(); ++i)
            names.insert (juce::String (type->members.getVariableName (i)));

    return names;
}

GLProgram* ShaderEngine::buildProgram (GLFunctionTable& table, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                       zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals)
{
    // The description is filled from hashes and names alone, without generating any GLSL, so that
    // a program found in the cache costs no compilation.
    GLProgramDescription description;
    description.vertexHash = computeShaderHash (context, *sourceLibrary, caches.structures, vertexRoot);
    // Zero stands for a stage that the draw does not have.
    description.geometryHash = geometryRoot != nullptr ? computeShaderHash (context, *sourceLibrary, caches.structures, *geometryRoot) : 0;
    description.fragmentHash = fragmentRoot != nullptr ? computeShaderHash (context, *sourceLibrary, caches.structures, *fragmentRoot) : 0;
    description.usedAttributes = getMainStructMembers (vertexRoot, false);

    if (feedbackOutputs != nullptr)
    {
        // The array's order is kept, since GL captures varyings in the order given. A layout named
        // "position" becomes "var_position", which has to be an output of the linked stages; null
        // elements are skipped.
        for (int i = 0; i < feedbackOutputs->getNumElements(); ++i)
            if (auto* output = feedbackOutputs->getTypedElement (i))
                description.feedbackVaryings.add ("var_" + output->layout.name.getValue());

        // Interleaved writes all varyings into one buffer, separate gives each varying a buffer
        // binding of its own.
        description.feedbackBufferMode = feedbackOutputs->sharesOneBuffer() ? GL_INTERLEAVED_ATTRIBS : GL_SEPARATE_ATTRIBS;
    }

    if (fragmentRoot != nullptr)
    {
        description.usedOutputs = getMainStructMembers (*fragmentRoot, true);

        if (auto* cls = fragmentRoot->getClass(); cls != nullptr && cls->getBooleanAttribute (dualSourceAttribute, false))
            description.outputBinding = FragmentOutputBinding::dualSource;
    }

    auto key = description.computeKey();

    // The XOR gives the same description two different keys, one with constant folding and one
    // without, so a program built under one setting is not returned for the other.
    if (context.getConfiguration().shaderConstantFolding.getValue())
        key ^= 0x63368a1e;

    bool found = false;
    // The flag decides, not the pointer: a hit is returned as it is, even when it holds no
    // program.
    if (auto* program = caches.programs.findProgram (key, description, found); found)
        return program;

    auto* vertex = getOrCompileShader (table, caches.vertexShaders, 0, geometryRoot != nullptr, description.vertexHash,
                                       vertexRoot, globals);
    // The first stage that cannot be had ends the build. Stages compiled before it stay in their
    // maps, ready for other programs.
    if (vertex == nullptr)
        return nullptr;

    description.shaders.insert (vertex);

    if (geometryRoot != nullptr)
    {
        auto* geometry = getOrCompileShader (table, caches.geometryShaders, 1, false, description.geometryHash, *geometryRoot, globals);
        if (geometry == nullptr)
            return nullptr;

        description.shaders.insert (geometry);
    }

    if (fragmentRoot != nullptr)
    {
        auto* fragment = getOrCompileShader (table, caches.fragmentShaders, 2, false, description.fragmentHash, *fragmentRoot, globals);
        if (fragment == nullptr)
            return nullptr;

        description.shaders.insert (fragment);
    }

    // Stored under the key that was looked up above, so the next request for it ends at
    // findProgram().
    return caches.programs.createProgram (key, description, zek::getCurrentExecutionContext());
}

PglslShader* ShaderEngine::getOrCompileShader (GLFunctionTable& table, ShaderEngineCaches::ShaderMap& map, int stage,
                                               bool feedsGeometryStage, juce::uint64 hash, zek::Object& root,
                                               zek::Object* globals)
{
    // A stage that failed earlier is found here as well and gives null, without being generated or
    // reported again.
    if (auto found = map.find (hash); found != map.end())
        return found->second->getCompileStatus().isError() ? nullptr : found->second.get();

    auto signature = createSignature (context, *sourceLibrary, caches.structures, root, feedsGeometryStage, globals);

    if (signature == nullptr)
    {
        // Nothing is recorded: the next draw of these classes tries again.
        executionContext->error ("Could not create shader signature");
        return nullptr;
    }

    auto& reports = zek::getCurrentExecutionContext();
    // Taken now because generate() receives the signature by move, while the text is still needed
    // for the messages below.
    const auto signatureText = juce::String (signature->toString());
    const zek::ScopedExecutionSection section (reports, "Compiling Shader: " + signatureText);

    auto* shader = new PglslShader();
    shader->addReference();
    // Entered before generation, so a stage that fails is kept like one that succeeds.
    map.emplace (hash, ShaderEngineCaches::ShaderReference (shader));
    shader->generate (table, stage, *sourceLibrary, std::move (signature));

    const auto& status = shader->getCompileStatus();
    const auto message = status.getMessage();

    if (message.isNotEmpty())
    {
        const auto line = signatureText + ": " + message;

        if (status.isError())
            reports.error (line);
        else if (status.isWarning())
            reports.warning (line);
        else
            reports.information (line);
    }

    // Called whatever the outcome; the state passed along tells a failed stage from a good one.
    shader->dumpFailedShader ((int) status.getState(), dumpFolder);

    // An empty source means that no GLSL was produced, so there is no compiler log to pass on.
    if (shader->getSource().isNotEmpty())
        reportInfoLog (message, reports);

    // A stage with warnings is still usable; only an error withholds it.
    return status.isError() ? nullptr : shader;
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
            // The iteration order of an unordered map depends on its buckets and insertions;
            // sorting keeps the listing the same for the same set of stages.
            std::sort (keys.begin(), keys.end());

            for (auto key : keys)
            {
                auto block = std::make_unique<zek::MemoryBlockDescription> (juce::String(), 0);
                // Uses at() because the map is const here; the key was just read from it, so the
                // lookup cannot fail.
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

    node.addProperty ("Structure in cache", juce::String ((juce::int64) caches.structures.size()));
    // Counts the instances without a program too, and is written even when it is zero.
    node.addProperty ("Program Instances in cache", juce::String ((juce::int64) caches.instances.size()));
}

} // namespace graphics
