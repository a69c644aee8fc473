/*
 * Generates the source of one shader stage from a signature, compiles it, and can write the source
 * with its status to a dump file. generate stores the signature, name, source and processing time
 * before it compiles; dumpFailedShader and describeMemory read that state, so they have little to
 * tell before it has run. The dump counters are shared by all shaders of the process and guarded
 * by a lock.
 */
#include "Graphics/OpenGL/PglslShader.h"

#include "Pglsl/Compiler/Emission.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"
#include "Zek/Standard/Time.h"

#include <map>
#include <sstream>

namespace graphics
{

namespace
{
    // Carriage returns are dropped from the texts of a dump: its own lines end in "\r\n", the
    // generated source's lines in "\n".
    juce::String withoutCarriageReturns (const juce::String& text)
    {
        return text.removeCharacters ("\r");
    }
}

//==============================================================================
PglslShader::PglslShader() = default;
PglslShader::~PglslShader() = default;

GLenum PglslShader::stageTypeOf (int stage) noexcept
{
    switch (stage)
    {
        case 1:  return GL_GEOMETRY_SHADER;
        case 2:  return GL_FRAGMENT_SHADER;
        default: return GL_VERTEX_SHADER;
    }
}

bool PglslShader::generate (GLFunctionTable& table, int stage, pglsl::SourceLibrary& library,
                            std::unique_ptr<pglsl::ShaderSignature> newSignature)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Taken over before the test, so a null argument also drops the signature of an earlier call,
    // while this method leaves the former name and source in place.
    signature = std::move (newSignature);

    if (signature == nullptr)
    {
        setCompileStatus (zek::SuccessState::error, "Error in shader code generation");
        return false;
    }

    name.setValue (juce::String (signature->toString()));

    std::ostringstream text;

    if (! pglsl::emitShaderStage (library, *signature, stage, text))
    {
        setCompileStatus (zek::SuccessState::error, "Error in shader code generation");
        return false;
    }

    setSource (juce::String::fromUTF8 (text.str().c_str(), (int) text.str().size()));
    // Seconds from milliseconds: 1250 ms gives 1.25. The clock is read before compile, so the time
    // covers generation only, and a failed generation leaves the former value.
    processingTime.setValue ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
    return compile (table, stageTypeOf (stage));
}

//==============================================================================
juce::String PglslShader::takeNextDumpFileName (const juce::String& key)
{
    // Every context renders on its own thread, and each may dump.
    static juce::CriticalSection lock;
    // Numbers run per key and start at 1: the first two dumps for "Glow" are "Glow1.pglsl" and
    // "Glow2.pglsl". They last as long as the process, so a new run starts again at 1 and replaces
    // files of the same name in the same folder.
    static std::map<juce::String, juce::uint64> counters;

    juce::uint64 count = 0;
    {
        const juce::ScopedLock sl (lock);
        count = ++counters[key];
    }

    return key + juce::String (count) + ".pglsl";
}

juce::File PglslShader::getDefaultDumpFolder()
{
    if (auto* program = zek::Program::getInstance())
        return program->getLogsDirectory();

    // An empty file stands for no folder, for which dumpFailedShader writes nothing.
    return {};
}

void PglslShader::dumpFailedShader (int state, const juce::File& folder)
{
    const auto text = getSource();

    if (text.isEmpty() || state == 0)
        return;

    // Stays empty when the signature has no root type; the file is then named by its number alone.
    juce::String key;
    if (signature != nullptr && signature->root != nullptr && signature->root->type != nullptr)
        key = juce::String (signature->root->type->name);

    // Struct names are identifiers; the name is still made a plain file name, never a path.
    const auto fileName = juce::File::createLegalFileName (takeNextDumpFileName (key));
    bool written = false;
    juce::File dumpFile;

    if (folder != juce::File())
    {
        dumpFile = folder.getChildFile (fileName);
        juce::FileOutputStream stream (dumpFile, 32768);

        // A JUCE file stream opens an existing file at its end, so it is moved to the start and
        // cut off there. Otherwise the new dump would be appended to the old one.
        if (stream.openedOk() && stream.setPosition (0) && stream.truncate().wasOk())
        {
            const auto& status = getCompileStatus();
            juce::String header;
            header << withoutCarriageReturns (text) << "\r\n"
                   << "\r\n"
                   << "// Signature: " << name.get() << "\r\n"
                   << "// Compilation Date: " << zek::Time::getCurrentTime().toString() << "\r\n"
                   << "// Compilation Status: " << withoutCarriageReturns (getStatusStateName (status)) << "\r\n"
                   << "// Processing Time: " << processingTime.toString() << "\r\n";

            if (status.getMessage().isNotEmpty())
                header << "==================================\r\n\r\n" << withoutCarriageReturns (status.getMessage()) << "\r\n";

            // The null line ending makes JUCE write the text as it was built, which keeps both
            // kinds of line end.
            written = stream.writeText (header, false, false, nullptr);
            // Text may still sit in the stream's buffer, so it is flushed before the status is
            // read; a write error could otherwise go unnoticed.
            stream.flush();
            written = written && stream.getStatus().wasOk();
        }
    }

    // Reported also when there was no folder or the file could not be written.
    zek::getCurrentExecutionContext().error ("Last Failed Shader generated");

    // The stream's block has ended, so the file is closed before it is copied. After a failed
    // write the copy of the previous dump stays.
    if (written)
        dumpFile.copyFileTo (folder.getChildFile ("LastFailedShader.pglsl"));
}

//==============================================================================
void PglslShader::describeMemory (zek::MemoryBlockDescription& node) const
{
    GLShader::describeMemory (node);
    node.addProperty ("Processing Time", juce::String (processingTime.getValue(), 6));

    if (signature == nullptr || signature->root == nullptr)
        return;

    for (const auto& value : signature->root->values)
        if (value != nullptr)
            node.addProperty ("Argument " + juce::String (value->name), juce::String (value->toString()));
}

} // namespace graphics
