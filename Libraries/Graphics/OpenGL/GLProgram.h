#pragma once

#include "Graphics/OpenGL/GLProgramUniform.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Network/SuccessStatus.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zek
{
class ExecutionContext;
class MemoryBlockDescription;
}

namespace graphics
{

class GLFunctionTable;
class GLGraphicsContext;
class GLShader;
struct ShaderInterfaceDescription;

//==============================================================================
/** How a program's fragment outputs reach the frame buffer. */
enum class FragmentOutputBinding
{
    /** Each used output at the colour attachment the context's shader interface gives it. */
    attachments,
    /** Dual-source blending: of the used outputs, the one the interface gives the lowest index is the
        first source (colour 0, index 0) and the next the second source (colour 0, index 1), which the
        blending factors' SRC1 terms read; any further output is left unbound. */
    dualSource
};

//==============================================================================
/**
    What to link into one program: the identities of its three shader chains, the vertex attributes
    it reads, its transform-feedback varyings, the fragment outputs it writes and its compiled
    stages. The first five fields make the program key (computeKey).
*/
struct GLProgramDescription
{
    juce::uint64 vertexHash = 0;
    /** 0 without a geometry stage. */
    juce::uint64 geometryHash = 0;
    /** 0 without a fragment stage. */
    juce::uint64 fragmentHash = 0;
    std::set<juce::String> usedAttributes;
    /** Transform-feedback outputs in buffer order; may be empty. */
    juce::StringArray feedbackVaryings;
    /** GL_INTERLEAVED_ATTRIBS or GL_SEPARATE_ATTRIBS. */
    juce::int32 feedbackBufferMode = GL_INTERLEAVED_ATTRIBS;
    std::set<juce::String> usedOutputs;
    /** Where usedOutputs are bound; dual-source programs have a key of their own. */
    FragmentOutputBinding outputBinding = FragmentOutputBinding::attachments;
    /** The compiled stages to attach, not owned. */
    std::set<GLShader*> shaders;

    /** FNV-1a 64 of each of the vertex, geometry and fragment hashes, the varying count, each
        varying's string hash and the buffer mode (eight bytes each, least significant first), in
        that order, combined into one seed; a dual-source program combines a last value 1. */
    juce::uint64 computeKey() const noexcept;

    /** An order for map keys: by shader set first, then by the hashes, the varyings and the mode. */
    bool operator< (const GLProgramDescription& other) const;
};

//==============================================================================
/**
    One linked OpenGL program of one graphics context. The program cache creates it and links it
    either from compiled shaders or from a program binary in a ".shdr" file; after a successful link
    it knows its active attributes, uniforms (with their setters), sampler units, transform-feedback
    varyings and the declared fragment outputs it writes.

    Used on the thread that has its context current, like every program and shader of the context;
    no lock. Nothing is thrown: results and statuses say what went wrong. The destructor releases
    the GL object, so a program must die with its context current (the cache clears first).
*/
class GLProgram : public zek::NameableObject
{
public:
    /** No GL object; link status error "program not yet created", validation status error
        "program not yet validated". */
    GLProgram();
    ~GLProgram() override;

    /** Links in context (its native context current on the calling thread) from the description's
        shaders (binaryFile empty) or from the program binary in binaryFile. Binds the context's
        declared attributes and outputs that the description uses and its varyings first. True when
        the program linked and its attributes and uniforms could be listed; otherwise the link
        status says why and the program holds no GL object. A binary that cannot be believed (a
        length that does not fit the file, a format the driver does not list) or that the driver
        refuses gives a link status that names the file. */
    bool link (GLGraphicsContext& context, const GLProgramDescription& description, const juce::File& binaryFile);

    /** The program is not handed to the driver's validation: the status becomes a warning
        "skipped (Release)". True unless the validation status is an error. */
    bool validate (zek::ExecutionContext& executionContext, GLFunctionTable& table);

    /** True when the program is the current program of table's context. */
    bool isBound (GLFunctionTable& table);

    /** Detaches the shaders and deletes the GL object, when there is one, and empties the lists.
        Name, statuses and link time stay. */
    void release();

    /** The texture unit of the sampler uniform at location; -1 when it has none. */
    juce::int64 getUnitForLocation (GLint location) const;

    /** The driver's info log of the program; empty when there is none. */
    juce::String getInfoLog (GLFunctionTable& table) const;

    /** Reports a non-empty link message to executionContext (as information, warning or error),
        then line by line through the info-log reporter. */
    void reportLinkStatus (zek::ExecutionContext& executionContext) const;

    /** Writes the program's binary to file as a ".shdr" file (format, length, bytes): first to a
        file beside it (its name followed by ".partial"), which replaces file once written whole.
        False, with the error reported to executionContext, when the driver gives no binary or the
        file cannot be created ("saveToShaderFile failure: unable to create file") or written whole
        ("saveToShaderFile write failure: disk full?", and nothing is left of the attempt). */
    bool saveToShaderFile (zek::ExecutionContext& executionContext, const juce::File& file);

    /** Identifier = the name, 1024 bytes; the stages, times, statuses, attributes, uniforms,
        varyings, outputs and the GL name as rows. */
    void describeMemory (zek::MemoryBlockDescription& node) const;

    GLuint getIdentifier() const noexcept                           { return identifier; }
    GLGraphicsContext* getContext() const noexcept                  { return context; }
    const zek::SuccessStatus& getLinkStatus() const noexcept        { return linkStatus; }
    const zek::SuccessStatus& getValidationStatus() const noexcept  { return validationStatus; }
    double getLinkTime() const noexcept                             { return linkTime.getValue(); }
    const std::set<GLShader*>& getShaders() const noexcept          { return shaders; }
    /** Indexed by attribute location, up to the context's maximum; empty where none is bound. */
    const juce::StringArray& getAttributeNames() const noexcept     { return attributeNames; }
    std::vector<GLProgramUniform>& getUniforms() noexcept           { return uniforms; }
    const std::vector<GLProgramUniform>& getUniforms() const noexcept { return uniforms; }
    const std::map<GLint, juce::uint64>& getSamplerUnits() const noexcept { return samplerUnits; }
    const juce::StringArray& getFeedbackVaryings() const noexcept   { return feedbackVaryings; }
    const juce::StringArray& getFragmentOutputs() const noexcept    { return fragmentOutputs; }

    /** The largest program binary a ".shdr" file may hold (256 MiB): a length field above it is not
        believed, whatever the file's size. */
    static constexpr juce::int64 maxBinaryLength = 256 << 20;

    /** Reads a ".shdr" file from stream (whose total length is the file's size): the binary's
        format, its length and its bytes, which stay in the calling thread's scratch buffer until
        the next binary. Null when the length is not positive, above maxBinaryLength or beyond the
        end of the file (checked before anything is allocated), or the bytes cannot all be read.
        Any thread. */
    static const void* readShaderFile (juce::InputStream& stream, GLenum& format, juce::int32& length);

    /** The calling thread's scratch buffer for program binaries, grown to at least bytes (new bytes
        zero) and never shrunk. Each rendering thread has its own. */
    static juce::MemoryBlock& getScratchBuffer (size_t bytes);

private:
    GLGraphicsContext* context = nullptr;
    GLuint identifier = 0;
    zek::SuccessStatus linkStatus, validationStatus;
    zek::Seconds linkTime;
    std::map<GLint, juce::uint64> samplerUnits;
    std::set<GLShader*> shaders;
    juce::StringArray attributeNames;
    std::vector<GLProgramUniform> uniforms;
    juce::StringArray feedbackVaryings;
    juce::StringArray fragmentOutputs;

    GLFunctionTable* getTable() const;
    bool loadBinary (GLFunctionTable& table, const juce::File& binaryFile);
    void listAttributes (GLFunctionTable& table);
    bool listUniforms (GLFunctionTable& table);
    void listFeedbackVaryings (GLFunctionTable& table);
    void bindFragmentOutputs (GLFunctionTable& table, const ShaderInterfaceDescription& shaderInterface,
                              const GLProgramDescription& description);
    void listFragmentOutputs (GLFunctionTable& table);

    JUCE_DECLARE_NON_COPYABLE (GLProgram)
};

} // namespace graphics
