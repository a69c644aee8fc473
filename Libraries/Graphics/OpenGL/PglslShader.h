#pragma once

#include "Graphics/OpenGL/GLShader.h"

#include <memory>

namespace pglsl
{
class ShaderSignature;
class SourceLibrary;
}

namespace graphics
{

//==============================================================================
/**
    One stage of one shader chain, generated from the chain's signature by the pglsl compiler and
    compiled as a GL shader. A stage whose outcome is not a clean success leaves a dump for the
    developer: the generated GLSL with a short header in "<root struct><n>.pglsl" (n counting the
    dumps of that struct in this process, from 1), copied to "LastFailedShader.pglsl" beside it.

    The shader engine creates one per stage and shader hash, calls generate once and dumpFailedShader
    once, and keeps it until it clears its caches (releasing the GL object first). Used on the thread
    that renders with the context; the dump counters are shared by every context under a lock.
    Nothing is thrown.
*/
class PglslShader : public GLShader
{
public:
    /** No signature, processing time 0, otherwise as a new GLShader. */
    PglslShader();
    ~PglslShader() override;

    /** Takes the signature, names the shader after its text, generates the GLSL of stage (1 geometry,
        2 fragment, any other vertex) from the sources of library and compiles it in the context of
        table. True when both succeed. When the generation fails, the status is the error "Error in
        shader code generation" and the source stays empty (the compiler's own reports went to the
        library's execution context). */
    bool generate (GLFunctionTable& table, int stage, pglsl::SourceLibrary& library,
                   std::unique_ptr<pglsl::ShaderSignature> signature);

    /** Writes the dump into folder when state (0 success, 1 warning, 2 error) is not 0 and the shader
        has a source, and reports the error "Last Failed Shader generated" to the calling thread's
        execution context (also when the file cannot be written: no folder, an empty folder path, no
        rights). The folder is not created. */
    void dumpFailedShader (int state, const juce::File& folder);

    /** The rows of GLShader::describeMemory, then "Processing Time" (seconds, 6 decimals) and one row
        "Argument <name>" per value of the signature's root. */
    void describeMemory (zek::MemoryBlockDescription& node) const;

    /** Null before generate. */
    const pglsl::ShaderSignature* getSignature() const noexcept     { return signature.get(); }
    /** Seconds that the GLSL generation took; 0 until it succeeded. */
    double getProcessingTime() const noexcept                       { return processingTime.getValue(); }

    /** GL_GEOMETRY_SHADER for 1, GL_FRAGMENT_SHADER for 2, GL_VERTEX_SHADER for any other stage. */
    static GLenum stageTypeOf (int stage) noexcept;

    /** The folder that the shader engine gives dumpFailedShader: the running program's logs folder,
        or no folder without a program. */
    static juce::File getDefaultDumpFolder();

    /** The dump file name a key gets next: key, the key's next count, ".pglsl". Counts are kept for
        the process's life; any thread. */
    static juce::String takeNextDumpFileName (const juce::String& key);

private:
    std::unique_ptr<pglsl::ShaderSignature> signature;
    zek::Seconds processingTime;

    JUCE_DECLARE_NON_COPYABLE (PglslShader)
};

} // namespace graphics
