/*
 * Builds an OpenGL program, either by linking shader stages or by loading a binary written
 * earlier, and then asks the driver which attributes, uniforms, feedback varyings and outputs it
 * has. Linking first releases the former program, then fixes locations and feedback before the
 * link, because OpenGL applies them only at that moment. The lists filled afterwards serve lookups
 * such as the texture unit of a sampler, and the memory description. Linking, saving a binary and
 * deleting the program need its context current on the calling thread. Binaries are read and
 * written through one scratch buffer per thread.
 */
#include "Graphics/OpenGL/GLProgram.h"

#include "Graphics/OpenGL/GLDebugOutput.h"
#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/GLShader.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/OpenGL/ShaderHashing.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <algorithm>
#include <vector>

namespace graphics
{

namespace
{
    /** A text of GL's filled into a buffer of capacity bytes, the last one kept 0. */
    juce::String textOf (const std::vector<char>& buffer)
    {
        // The text is measured up to its first 0, not by the buffer's size: callers reuse one
        // buffer for many names, and after a longer name the rest of it may still lie behind a
        // shorter one.
        return juce::String::fromUTF8 (buffer.data(), (int) std::strlen (buffer.data()));
    }

    /** Whether the context's configuration and driver let programs keep their binaries. */
    bool binariesAllowed (GLGraphicsContext& context, GLFunctionTable& table)
    {
        return context.getConfiguration().useShaderCache.getValue()
            && table.isSupported (GLFunctionTable::arbGetProgramBinary);
    }
}

//==============================================================================
juce::uint64 GLProgramDescription::computeKey() const noexcept
{
    // The values and their order make up the key, so changing either would separate programs from
    // the binaries stored under their old keys. The shader pointers stay out, as an address means
    // nothing in another run.
    juce::uint64 seed = 0;
    shaderhash::combineValue (seed, vertexHash);
    shaderhash::combineValue (seed, geometryHash);
    shaderhash::combineValue (seed, fragmentHash);
    // The count goes in ahead of the names, so that lists of different lengths already differ
    // before a name is hashed.
    shaderhash::combineValue (seed, (juce::uint64) feedbackVaryings.size());

    for (auto& varying : feedbackVaryings)
        shaderhash::combineValue (seed, shaderhash::hashText (varying));

    // Passing through 32 unsigned bits keeps a mode with its top bit set from being sign-extended
    // to 64 bits.
    shaderhash::combineValue (seed, (juce::uint64) (juce::uint32) feedbackBufferMode);

    // Programs bound as before keep their keys, and with them their binaries on disk.
    if (outputBinding == FragmentOutputBinding::dualSource)
        shaderhash::combineValue (seed, (juce::uint64) 1);

    return seed;
}

bool GLProgramDescription::operator< (const GLProgramDescription& other) const
{
    // Compares field by field, the first difference deciding, which gives the strict order a
    // sorted container needs. The shaders are pointers, so the order holds within one run and must
    // not be stored.
    if (shaders != other.shaders)
        return shaders < other.shaders;

    if (vertexHash != other.vertexHash)     return vertexHash < other.vertexHash;
    if (geometryHash != other.geometryHash) return geometryHash < other.geometryHash;
    if (fragmentHash != other.fragmentHash) return fragmentHash < other.fragmentHash;
    if (outputBinding != other.outputBinding) return outputBinding < other.outputBinding;

    // The buffer mode breaks the tie between equal lists of varyings; otherwise the lists
    // themselves decide, name by name, and a list that is the beginning of a longer one comes
    // first.
    if (feedbackVaryings == other.feedbackVaryings)
        return feedbackBufferMode < other.feedbackBufferMode;

    return std::lexicographical_compare (feedbackVaryings.begin(), feedbackVaryings.end(),
                                         other.feedbackVaryings.begin(), other.feedbackVaryings.end());
}

//==============================================================================
GLProgram::GLProgram()
    : linkStatus (zek::SuccessState::error, "program not yet created"),
      validationStatus (zek::SuccessState::error, "program not yet validated")
{
}

GLProgram::~GLProgram()
{
    release();
}

// Null before the first link, when no context is known yet, and when the context has no function
// table current on this thread; callers must test for it.
GLFunctionTable* GLProgram::getTable() const
{
    return context != nullptr ? currentFunctionTable (*context) : nullptr;
}

// Makes the program from the description's shaders when binaryFile is the empty File, else from
// that file. On false the program is released and linkStatus tells why, since release() leaves the
// status alone. The shaders must stay alive as long as the program holds them.
bool GLProgram::link (GLGraphicsContext& graphicsContext, const GLProgramDescription& description,
                      const juce::File& binaryFile)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // The former program must go before context is replaced: its name belongs to the old context
    // and is deleted through that context's table.
    release();
    context = &graphicsContext;

    auto* table = getTable();
    if (table == nullptr)
    {
        linkStatus.setError ("No OpenGL context is current");
        return false;
    }

    auto& gl = table->gl();
    identifier = gl.CreateProgram();

    const auto& shaderInterface = graphicsContext.getShaderInterface();
    // A negative index leaves the choice of location to the driver, and attributes the shaders do
    // not use are passed over. The call must come before the link to have an effect.
    for (auto& attribute : shaderInterface.vertexAttributes)
        if (attribute.index >= 0 && description.usedAttributes.count (attribute.name) != 0)
            gl.BindAttribLocation (identifier, (GLuint) attribute.index, attribute.name.toRawUTF8());

    bindFragmentOutputs (*table, shaderInterface, description);

    if (! description.feedbackVaryings.isEmpty())
    {
        // These pointers borrow the text of the description's strings, so they are good only while
        // the description is unchanged, which covers the call below.
        std::vector<const char*> names;
        for (auto& varying : description.feedbackVaryings)
            names.push_back (varying.toRawUTF8());

        gl.TransformFeedbackVaryings (identifier, (GLsizei) names.size(), names.data(),
                                      (GLenum) description.feedbackBufferMode);
    }

    if (binaryFile == juce::File())
    {
        juce::StringArray shaderNames;
        for (auto* shader : description.shaders)
        {
            gl.AttachShader (identifier, shader->getIdentifier());
            shaderNames.add (shader->name.get());
        }

        name.setValue (shaderNames.joinIntoString (", "));
        // Kept so that release() can detach the shaders and listFragmentOutputs() can look for a
        // fragment stage. A program loaded from a binary has no shaders here.
        shaders = description.shaders;

        // The hint counts at the next link only, so it has to be set first; it asks the driver to
        // keep the binary ready for saveToShaderFile().
        if (binariesAllowed (graphicsContext, *table))
            gl.ProgramParameteri (identifier, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);

        gl.LinkProgram (identifier);
    }
    else if (! loadBinary (*table, binaryFile))
    {
        // loadBinary() has already written the reason to linkStatus; what remains is to delete the
        // name created above.
        release();
        return false;
    }

    // One check serves both ways in: glProgramBinary sets the link status just as glLinkProgram
    // does.
    GLint status = 0;
    gl.GetProgramiv (identifier, GL_LINK_STATUS, &status);
    const bool linked = status == GL_TRUE;
    // The log must be read while the program exists, as a failed link releases it further down.
    auto message = getInfoLog (*table);
    if (! linked && binaryFile != juce::File())
    {
        // The driver refuses a binary it did not write (other driver, damaged file) often without a
        // word: the file is named, as for one of the wrong length.
        message = "The driver refused the program binary in " + binaryFile.getFullPathName()
                + (message.isNotEmpty() ? ": " + message : juce::String());
    }
    const zek::SuccessStatus outcome (linked, message);
    // A successful link keeps the driver's log as its message too, so warnings are not lost. The
    // status is written before the uniforms are listed, because listUniforms() may replace it with
    // an error of its own.
    linkStatus.set (outcome.getState(), outcome.getMessage());

    if (linked)
    {
        listAttributes (*table);

        // A program can link and still be unusable here, for instance with more samplers than
        // texture units; it is then treated as a failed link.
        if (! listUniforms (*table))
        {
            release();
            return false;
        }

        listFeedbackVaryings (*table);
        listFragmentOutputs (*table);
    }
    else
    {
        release();
    }

    // Milliseconds become seconds, so 250 ms is stored as 0.25. The time includes reading the file
    // and listing the contents; the early returns above leave the former value.
    linkTime.setValue ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    return linked;
}

// Reads a header of two 32-bit little-endian integers, format and length, then length bytes. The
// pointer returned belongs to this thread's scratch buffer: it must not be freed and holds only
// until the buffer is next used. Null means a bad length or a short read.
const void* GLProgram::readShaderFile (juce::InputStream& stream, GLenum& format, juce::int32& length)
{
    const auto fileSize = stream.getTotalLength();
    // Both tests are needed: the stream may be long enough in total yet already read past the
    // point where eight bytes remain. A stream of unknown length reports a negative total and is
    // refused as well.
    if (fileSize < 8 || stream.getNumBytesRemaining() < 8)
        return nullptr;

    // The order must match the writes in saveToShaderFile(). With a length of 1000 the file must
    // hold at least 1008 bytes.
    format = (GLenum) stream.readInt();
    length = stream.readInt();

    // The length is checked against the bytes that are there before anything is allocated for it.
    if (length <= 0 || length > maxBinaryLength || (juce::int64) length > fileSize - 8)
        return nullptr;

    auto& scratch = getScratchBuffer ((size_t) length);
    return stream.read (scratch.getData(), length) == length ? scratch.getData() : nullptr;
}

// Returns a buffer of at least the given size, shared by loading and saving on this thread. A
// second call may move or overwrite what the first one gave.
juce::MemoryBlock& GLProgram::getScratchBuffer (size_t bytes)
{
    // One per thread: contexts render on threads of their own, and a binary is read or written in
    // one go between two calls.
    thread_local juce::MemoryBlock scratch;

    // The buffer grows and does not shrink: after a request for 4000 bytes, one for 1000 still
    // finds 4000. Callers therefore have to keep the real length themselves and not ask the buffer
    // for it.
    if (scratch.getSize() < bytes)
        scratch.setSize (bytes, true);

    return scratch;
}

// True means that the driver was given the binary, not that it accepted it; link() finds that out
// from the link status. On false linkStatus holds the reason and the program still has to be
// released by the caller.
bool GLProgram::loadBinary (GLFunctionTable& table, const juce::File& binaryFile)
{
    juce::FileInputStream stream (binaryFile);
    if (! stream.openedOk())
    {
        linkStatus.setError ("Could not open file " + binaryFile.getFullPathName());
        return false;
    }

    GLenum format = 0;
    juce::int32 length = 0;
    const auto* binary = readShaderFile (stream, format, length);

    if (binary == nullptr)
    {
        linkStatus.setError ("Unexpected file length in " + binaryFile.getFullPathName());
        return false;
    }

    // A format the driver does not list would only raise a GL error: such a file is not believed.
    GLint formatCount = 0;
    // Without the extension the count stays 0, the list stays empty and the search below fails, so
    // the file is refused before glProgramBinary is reached.
    if (table.isSupported (GLFunctionTable::arbGetProgramBinary))
        table.gl().GetIntegerv (GL_NUM_PROGRAM_BINARY_FORMATS, &formatCount);
    std::vector<GLint> formats ((size_t) std::clamp (formatCount, 0, 256));
    if (! formats.empty())
        table.gl().GetIntegerv (GL_PROGRAM_BINARY_FORMATS, formats.data());
    if (std::find (formats.begin(), formats.end(), (GLint) format) == formats.end())
    {
        // Widened to 64 bits so that a format with its top bit set is not shown as a negative
        // number.
        linkStatus.setError ("Unknown program binary format " + juce::String ((juce::int64) format) + " in " + binaryFile.getFullPathName());
        return false;
    }

    // The shader names are not known on this path, so the file's name stands in for them.
    name.setValue (binaryFile.getFileName());
    table.gl().ProgramBinary (identifier, format, binary, length);
    return true;
}

// Fills attributeNames so that its index is the attribute's location, with an empty string where
// no attribute lives.
void GLProgram::listAttributes (GLFunctionTable& table)
{
    auto& gl = table.gl();
    const auto maxAttributes = std::max (0, (int) table.getMaxVertexAttribs());
    attributeNames.clear();
    // All slots exist from the start, as locations may have gaps: with 16 slots and attributes at
    // 0 and 3, entries 1 and 2 stay empty and are skipped in the memory description.
    for (int i = 0; i < maxAttributes; ++i)
        attributeNames.add ({});

    GLint count = 0, maxLength = 0;
    gl.GetProgramiv (identifier, GL_ACTIVE_ATTRIBUTES, &count);
    if (count == 0)
        return;

    gl.GetProgramiv (identifier, GL_ACTIVE_ATTRIBUTE_MAX_LENGTH, &maxLength);
    if (maxLength <= 0)
        return;

    // One byte more than the longest name, and filled with 0, so that textOf() finds an end in any
    // case.
    std::vector<char> buffer ((size_t) maxLength + 1, 0);
    for (GLint index = 0; index < count; ++index)
    {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        gl.GetActiveAttrib (identifier, (GLuint) index, maxLength, &length, &size, &type, buffer.data());
        if (length == 0)
            continue;

        // The driver's enumeration index is not the location, which has to be asked by name.
        // Built-in inputs such as gl_VertexID have location -1 and are left out; a matrix appears
        // only at its first location.
        const auto location = gl.GetAttribLocation (identifier, buffer.data());
        if (location >= 0 && location < maxAttributes)
            attributeNames.set (location, textOf (buffer));
    }
}

// Lists the active uniforms and gives each sampler location a texture unit. A program without
// uniforms succeeds; false comes with an error in linkStatus, and link() then releases the
// program.
bool GLProgram::listUniforms (GLFunctionTable& table)
{
    auto& gl = table.gl();
    uniforms.clear();
    samplerUnits.clear();

    GLint count = 0, maxLength = 0;
    gl.GetProgramiv (identifier, GL_ACTIVE_UNIFORMS, &count);
    if (count <= 0)
        return true;

    gl.GetProgramiv (identifier, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    if (maxLength <= 0)
    {
        linkStatus.setError ("Unexpected empty uniform name");
        return false;
    }

    // Sized once by the driver's count, so entry and driver index agree; a uniform reported
    // without a name keeps its default entry instead of shifting the others.
    uniforms.resize ((size_t) count);
    std::vector<char> buffer ((size_t) maxLength + 1, 0);

    for (GLint index = 0; index < count; ++index)
    {
        auto& uniform = uniforms[(size_t) index];
        GLsizei length = 0;
        gl.GetActiveUniform (identifier, (GLuint) index, maxLength, &length, &uniform.size, &uniform.type, buffer.data());
        if (length == 0)
            continue;

        uniform.name = textOf (buffer);
        uniform.setter = getUniformSetter (uniform.type);
        uniform.valueClass = getUniformValueClass (uniform.type);
        // The location has to be known before the sampler test, which uses it as the key. The
        // map's size before the insertion is the unit given, so the first sampler gets 0 and the
        // next 1. Uniforms inside a uniform block have location -1.
        uniform.location = gl.GetUniformLocation (identifier, buffer.data());

        // An array of samplers takes one unit: units follow the driver's enumeration order.
        if (isSamplerType (uniform.type) || isBufferSamplerType (uniform.type))
            samplerUnits[uniform.location] = (juce::uint64) samplerUnits.size();
    }

    // Since units are numbered from 0 without gaps, the count alone shows whether they fit. With a
    // limit of 16, a seventeenth sampler fails with "17/16" in the message.
    const auto limit = (juce::int64) table.getMaxTextureUnits();
    if ((juce::int64) samplerUnits.size() > limit)
    {
        linkStatus.setError ("This shader require too many sampler uniforms " + juce::String ((juce::int64) samplerUnits.size())
                             + "/" + juce::String (limit));
        return false;
    }

    return true;
}

void GLProgram::listFeedbackVaryings (GLFunctionTable& table)
{
    auto& gl = table.gl();
    feedbackVaryings.clear();

    GLint count = 0, maxLength = 0;
    gl.GetProgramiv (identifier, GL_TRANSFORM_FEEDBACK_VARYINGS, &count);
    if (count <= 0)
        return;

    gl.GetProgramiv (identifier, GL_TRANSFORM_FEEDBACK_VARYING_MAX_LENGTH, &maxLength);
    if (maxLength <= 0)
        return;

    std::vector<char> buffer ((size_t) maxLength + 1, 0);
    for (GLint index = 0; index < count; ++index)
    {
        GLsizei length = 0, size = 0;
        GLenum type = 0;
        // Emptied for each varying, so that the name before it is not taken over if the driver
        // writes nothing.
        buffer[0] = 0;
        gl.GetTransformFeedbackVarying (identifier, (GLuint) index, maxLength, &length, &size, &type, buffer.data());
        // A nameless varying still takes a place, which keeps the position in the list equal to
        // the driver's index for those after it.
        feedbackVaryings.add (length != 0 ? textOf (buffer) : juce::String());
    }
}

// Must run before the link, as output locations count only from the next one. With attachments
// each used output goes to the colour number of its index; otherwise the first two used outputs
// become the two sources of colour 0.
void GLProgram::bindFragmentOutputs (GLFunctionTable& table, const ShaderInterfaceDescription& shaderInterface,
                                     const GLProgramDescription& description)
{
    auto& gl = table.gl();

    if (description.outputBinding == FragmentOutputBinding::attachments)
    {
        for (auto& output : shaderInterface.fragmentOutputs)
            if (output.index >= 0 && description.usedOutputs.count (output.name) != 0)
                gl.BindFragDataLocation (identifier, (GLuint) output.index, output.name.toRawUTF8());

        return;
    }

    // Both sources of dual-source blending go to colour 0: the second at index 1, or the blending
    // factors' SRC1 terms read an undefined value (some drivers happen to take attachment 1).
    std::vector<const ShaderInterfaceDescription::Entry*> used;
    for (auto& output : shaderInterface.fragmentOutputs)
        if (output.index >= 0 && description.usedOutputs.count (output.name) != 0)
            used.push_back (&output);

    // The sources follow the order of their indices, not their values: used outputs with indices 0
    // and 2 become source 0 and source 1. The stable sort leaves outputs of equal index in the
    // order of the interface.
    std::stable_sort (used.begin(), used.end(), [] (auto* a, auto* b) { return a->index < b->index; });

    // Blending knows two sources, so a third used output is left unbound here. With a single
    // output only source 0 is set.
    for (size_t source = 0; source < std::min<size_t> (used.size(), 2); ++source)
        gl.BindFragDataLocationIndexed (identifier, 0, (GLuint) source, used[source]->name.toRawUTF8());
}

void GLProgram::listFragmentOutputs (GLFunctionTable& table)
{
    fragmentOutputs.clear();

    // Without a fragment stage among the shaders the list stays empty; this includes programs
    // loaded from a binary, which keep no shaders.
    const auto fragment = std::find_if (shaders.begin(), shaders.end(),
                                        [] (GLShader* s) { return s->getStageType() == GL_FRAGMENT_SHADER; });
    if (fragment == shaders.end() || context == nullptr)
        return;

    // Goes through the interface's outputs and keeps those the driver knows, -1 being its answer
    // for the others. The list follows the interface's order, not the colour numbers.
    for (auto& output : context->getShaderInterface().fragmentOutputs)
        if (table.gl().GetFragDataLocation (identifier, output.name.toRawUTF8()) != -1)
            fragmentOutputs.add (output.name);
}

//==============================================================================
bool GLProgram::validate (zek::ExecutionContext&, GLFunctionTable&)
{
    // The driver's validation stalls the pipeline; it is left to debugging builds of the driver.
    // Every draw asks: the status is written once.
    static const juce::String skipped ("skipped (Release)");

    // The first call replaces the constructor's "not yet validated" error with a warning; later
    // calls find it in place and write nothing.
    if (! validationStatus.isWarning() || validationStatus.getMessage() != skipped)
        validationStatus.set (zek::SuccessState::warning, skipped);

    // A warning does not count as an error, so drawing may go on.
    return ! validationStatus.isError();
}

bool GLProgram::isBound (GLFunctionTable& table)
{
    // The test for 0 matters because 0 also stands for no program in use: without it an unlinked
    // program would appear bound whenever nothing is.
    return identifier != 0 && table.getCurrentProgram() == identifier;
}

// Deletes the program and empties the lists; a second call finds identifier 0 and does no harm.
// The name, context, link time and both statuses stay, so the reason for a failed link can still
// be read. The shaders are dereferenced here, so they must still exist.
void GLProgram::release()
{
    if (identifier != 0)
    {
        if (auto* table = getTable())
        {
            auto& gl = table->gl();
            for (auto* shader : shaders)
                if (shader->getIdentifier() != 0)
                    gl.DetachShader (identifier, shader->getIdentifier());

            // OpenGL only marks a program for deletion while it is in use. Unbinding it through
            // the table also keeps the table's record from naming a deleted program, whose number
            // the driver may hand out again.
            if (table->getCurrentProgram() == identifier)
                table->useProgram (0);

            gl.DeleteProgram (identifier);
        }
        else
        {
            // Without the context current the name cannot be deleted here; it goes with the context.
            jassertfalse;
        }

        shaders.clear();
        identifier = 0;
    }

    attributeNames.clear();
    uniforms.clear();
    samplerUnits.clear();
    feedbackVaryings.clear();
    fragmentOutputs.clear();
}

// Gives the texture unit for a sampler's location, or -1 when no sampler lives there. Unit 0 is a
// valid answer, so callers must test for negative values and not for 0.
juce::int64 GLProgram::getUnitForLocation (GLint location) const
{
    const auto found = samplerUnits.find (location);
    return found != samplerUnits.end() ? (juce::int64) found->second : -1;
}

juce::String GLProgram::getInfoLog (GLFunctionTable& table) const
{
    // The length the driver reports includes the closing 0; the buffer has one byte more and its
    // last is set again after the call, so the text ends even if the driver fills it.
    GLint length = 0;
    table.gl().GetProgramiv (identifier, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0)
        return {};

    std::vector<char> buffer ((size_t) length + 1, 0);
    table.gl().GetProgramInfoLog (identifier, length, nullptr, buffer.data());
    buffer.back() = 0;
    return textOf (buffer);
}

void GLProgram::reportLinkStatus (zek::ExecutionContext& executionContext) const
{
    // No message means nothing to tell, as after a link without remarks; a successful link with a
    // driver's log is reported.
    if (linkStatus.getMessage().isEmpty())
        return;

    zek::reportStatus (executionContext, linkStatus);
    reportInfoLog (linkStatus.getMessage(), executionContext);
}

// Writes the driver's binary in the layout readShaderFile() expects. It needs a linked program and
// its context current on this thread, and reports each failure to the execution context.
bool GLProgram::saveToShaderFile (zek::ExecutionContext& executionContext, const juce::File& file)
{
    auto* table = getTable();
    GLint length = 0;
    // Without a table or program the length stays 0, so the one test below also covers these cases
    // and table is not null after it.
    if (table != nullptr && identifier != 0)
        table->gl().GetProgramiv (identifier, GL_PROGRAM_BINARY_LENGTH, &length);

    if (length <= 0)
    {
        executionContext.error ("saveToShaderFile failure: bad binary length");
        return false;
    }

    auto& scratch = getScratchBuffer ((size_t) length);
    GLsizei written = 0;
    GLenum format = 0;
    table->gl().GetProgramBinary (identifier, length, &written, &format, scratch.getData());

    // Written beside the file under another name, and put in its place only once whole: a write that
    // fails part-way (a full disk) leaves nothing that a later load would take for a binary.
    const auto partial = file.getSiblingFile (file.getFileName() + ".partial");
    // The binary plus the header of two 4-byte integers: 1000 bytes of binary make a file of 1008.
    const auto expectedSize = (juce::int64) length + 8;
    bool complete = false;
    {
        // The inner block closes the stream before the file is measured and moved. An existing
        // file is opened for appending, so the position is set to 0 and the rest cut off, or
        // leftovers of an earlier attempt would stay in it.
        juce::FileOutputStream stream (partial, 32768);
        if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed())
        {
            executionContext.error ("saveToShaderFile failure: unable to create file");
            return false;
        }

        complete = stream.writeInt ((int) format) && stream.writeInt (length)
                && stream.write (scratch.getData(), (size_t) length);
        // Flushed before the status is asked, since a write into the stream's buffer can succeed
        // while the disk refuses the bytes later.
        stream.flush();
        complete = complete && stream.getStatus().wasOk();
    }

    // The stream does not tell every short write: the size on disk does.
    if (! complete || partial.getSize() != expectedSize || ! partial.moveFileTo (file))
    {
        // Reached as well when the move fails. The move is the last condition, so it is tried only
        // with a complete file of the right size.
        partial.deleteFile();
        executionContext.error ("saveToShaderFile write failure: disk full?");
        return false;
    }

    return true;
}

void GLProgram::describeMemory (zek::MemoryBlockDescription& node) const
{
    node.identifier.setValue (name.get());
    // A fixed figure, not measured from the driver.
    node.sizeInBytes.setValue (1024);

    for (auto* shader : shaders)
        node.addProperty (shader->getStageName(), shader->name.get());

    node.addProperty ("Link Time", juce::String (linkTime.getValue(), 6));
    node.addProperty ("Status", getStatusStateName (linkStatus));
    node.addProperty ("Message", linkStatus.getMessage());
    node.addProperty ("Validation Status", getStatusStateName (validationStatus));
    node.addProperty ("Validation Message", validationStatus.getMessage());

    // The position in the list is the attribute's location; the empty entries are unused
    // locations.
    for (int location = 0; location < attributeNames.size(); ++location)
        if (attributeNames[location].isNotEmpty())
            node.addProperty ("Attribute " + attributeNames[location], juce::String (location));

    for (auto& uniform : uniforms)
        node.addProperty ("Uniform " + getUniformDescription (uniform), juce::String (uniform.location));

    for (int index = 0; index < feedbackVaryings.size(); ++index)
        node.addProperty ("Feedback " + feedbackVaryings[index], juce::String (index));

    // The number shown is the place in the list of active outputs, which need not be the colour
    // number the output is bound to.
    for (int index = 0; index < fragmentOutputs.size(); ++index)
        node.addProperty ("Fragment " + fragmentOutputs[index], juce::String (index));

    node.addProperty ("OpenGL ID", juce::String (identifier));
}

} // namespace graphics
