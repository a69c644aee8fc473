#pragma once

#include "Graphics/OpenGL/GLProgramCache.h"
#include "Graphics/OpenGL/PglslProgramInstance.h"
#include "Graphics/OpenGL/PglslShader.h"
#include "Graphics/OpenGL/ShaderStructure.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <set>
#include <unordered_map>

namespace pglsl
{
class SourceLibrary;
}

namespace zek
{
class BufferArray;
class Class;
class ExecutionContext;
class Library;
class MemoryBlockDescription;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;

//==============================================================================
/** Gives a cache's counted reference on an object back. */
struct ReleaseObjectReference
{
    void operator() (zek::Object* object) const;
};

/** FNV-1a over the eight bytes of a 64-bit key, least significant first. */
struct ShaderKeyHash
{
    size_t operator() (juce::uint64 key) const noexcept;
};

/** An instance hash is already a hash. */
struct InstanceKeyHash
{
    size_t operator() (juce::uint64 key) const noexcept     { return (size_t) key; }
};

/** What a shader engine keeps between draws; all of it goes when the engine shuts down. */
struct ShaderEngineCaches
{
    using ShaderReference = std::unique_ptr<PglslShader, ReleaseObjectReference>;
    using ShaderMap = std::unordered_map<juce::uint64, ShaderReference, ShaderKeyHash>;
    using InstanceReference = std::unique_ptr<PglslProgramInstance, ReleaseObjectReference>;

    /** Compiled stages by shader hash; failed ones stay. */
    ShaderMap vertexShaders, geometryShaders, fragmentShaders;
    /** The shader structure of each class met by a chain. */
    ShaderStructureCache structures;
    /** Linked programs by program key, with their binaries on disk. */
    GLProgramCache programs;
    /** One instance per instance hash; those without program stay. */
    std::unordered_map<juce::uint64, InstanceReference, InstanceKeyHash> instances;

    /** Empties the maps and gives them back their first bucket count. */
    static void reset (ShaderMap& map);
    void resetInstances();
};

//==============================================================================
/**
    The shader engine of one graphics context: it loads the pglsl sources that the registered
    classes carry ("shaderSourceCode", "shaderInclude...") into a source library, and turns the shader
    chains of a draw into a bound program, keeping compiled stages by shader hash, linked programs by
    key (and on disk) and prepared uniform bindings by instance hash.

    The context creates it with itself, starts it inside "Initialize OpenGL Graphics" and shuts it
    down in its destructor. Every operation runs on the thread on which the context is current; no
    lock. Each context has its own engine; only the classes' attributes are shared.
*/
class ShaderEngine
{
public:
    /** The class attribute ("dualSourceBlending", a Boolean) of a fragment shader whose two outputs
        are the two sources of dual-source blending. */
    static constexpr const char* dualSourceAttribute = "dualSourceBlending";

    explicit ShaderEngine (GLGraphicsContext& context);
    /** Shuts down when still started. */
    ~ShaderEngine();

    /** Remembers executionContext, then in its section "Initialize Palvo Shader Engine" loads the
        sources of every class of the top-level library (each class's includes, then its own source
        unless its base has the same text; then the sub-libraries), selects the context's common
        source and prepares the program cache. A name given twice keeps its first text, reported by
        the library as "Shader name conflict: ". An engine already started shuts down first. True
        unless the program cache cannot start. */
    bool start (zek::ExecutionContext& executionContext);

    /** Stops using any program, releases every instance, program and shader (their GL objects with
        them) and the source library. Needs the context current for the GL objects to go. */
    void shutdown();

    bool isStarted() const noexcept                     { return sourceLibrary != nullptr; }

    /** Puts the program of a draw's shader chains in use on the calling thread's native context and
        sets its uniforms from the roots. The program instance of the draw's instance hash is reused;
        a new one needs a program, from the program cache or linked from the stages, each found by
        its shader hash or generated from its chain's signature (in the section "Compiling Shader: "
        and the signature's text, with a dump of a stage that warns or fails). Geometry, fragment,
        feedbackOutputs and globals may be null. False when no program can be had for the draw (a
        failure is reported once, then the same draw fails silently) or a uniform could not be set.
        A fragment root whose class has the boolean attribute dualSourceAttribute set gets a program
        bound for dual-source blending (FragmentOutputBinding::dualSource). */
    bool bindShaderChain (zek::Object* vertexRoot, zek::Object* geometryRoot, zek::Object* fragmentRoot,
                          zek::BufferArray* feedbackOutputs, zek::Object* globals);

    /** Forgets the prepared bindings of every draw; compiled shaders, programs and structures stay. */
    void releaseInstances();

    /** Replaces the "shaderSourceCode" attribute of cls and starts again, so that every cache is
        rebuilt from the reloaded sources. A class without that attribute is reported as the error
        "updateSourceCode fail due to missing shaderSourceCode parameter" and nothing changes. */
    void updateSourceCode (zek::Class& cls, const juce::String& text);

    /** Fills the context's node "Shader and Program": a child "Shader" (the compiled stages) when there
        are any, a child "Program" when programs are linked, and the rows "Structure in cache" and
        "Program Instances in cache". */
    void describeMemory (zek::MemoryBlockDescription& node) const;

    /** Null while the engine is not started. */
    pglsl::SourceLibrary* getSourceLibrary() const noexcept     { return sourceLibrary.get(); }
    ShaderEngineCaches& getCaches() noexcept                    { return caches; }

    /** Where the failed stages' dumps go; the program's logs folder unless set. */
    void setDumpFolder (const juce::File& folder)               { dumpFolder = folder; }
    const juce::File& getDumpFolder() const noexcept            { return dumpFolder; }
    /** The folder of the program binaries, for the next start; empty (the default) uses the program's
        data folder "shaders". */
    void setProgramFolder (const juce::File& folder)            { programFolder = folder; }

private:
    GLGraphicsContext& context;
    std::unique_ptr<pglsl::SourceLibrary> sourceLibrary;
    zek::ExecutionContext* executionContext = nullptr;
    ShaderEngineCaches caches;
    juce::File dumpFolder, programFolder;

    void loadSources (zek::Library& library);
    PglslProgramInstance* getProgramInstance (GLFunctionTable& table, zek::Object& vertexRoot, zek::Object* geometryRoot,
                                              zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals);
    GLProgram* buildProgram (GLFunctionTable& table, zek::Object& vertexRoot, zek::Object* geometryRoot,
                             zek::Object* fragmentRoot, zek::BufferArray* feedbackOutputs, zek::Object* globals);
    PglslShader* getOrCompileShader (GLFunctionTable& table, ShaderEngineCaches::ShaderMap& map, int stage,
                                     bool feedsGeometryStage, juce::uint64 hash, zek::Object& root, zek::Object* globals);
    /** The member names of the struct that is the parameter (or, with result, the result) type of the
        main function of root's struct; empty when either is missing. */
    std::set<juce::String> getMainStructMembers (zek::Object& root, bool result);

    JUCE_DECLARE_NON_COPYABLE (ShaderEngine)
};

} // namespace graphics
