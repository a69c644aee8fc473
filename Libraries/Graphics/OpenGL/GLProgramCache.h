#pragma once

#include "Graphics/OpenGL/GLProgram.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <unordered_map>

namespace zek
{
class ExecutionContext;
class MemoryBlockDescription;
}

namespace graphics
{

class GLGraphicsContext;

//==============================================================================
/**
    The linked programs of one graphics context by 64-bit program key, and their binaries on disk:
    one "<key in hexadecimal>.shdr" file per program in a folder per driver under the data folder
    "shaders", so that a later run loads a program instead of generating, compiling and linking it.
    Files are read and written only when the context's configuration has useShaderCache on and the
    driver offers at least one program-binary format (Mesa offers none when its own shader cache is
    disabled).

    The cache never evicts: programs stay until clear, files until they fail to load. A program
    whose link failed stays under its key, so that it is not built again before clear.

    Used on the thread that renders with the context; no lock.
*/
class GLProgramCache
{
public:
    GLProgramCache();
    ~GLProgramCache();

    /** Stores the context and makes the driver's folder in the program's per-user data folder
        "shaders" (a folder that cannot be made means no file is found and every save fails).
        Always true. */
    bool initialize (zek::ExecutionContext& executionContext, GLGraphicsContext& context);
    /** The same with another folder in place of the data folder "shaders". */
    bool initialize (zek::ExecutionContext& executionContext, GLGraphicsContext& context, const juce::File& shadersFolder);

    /** The program of key, from memory or from its file (loaded in the section "Loading " + file
        name of the calling thread's execution context; a file that fails to load is deleted).
        found tells the caller not to build the program: it is true for a key whose program failed,
        which gives null. */
    GLProgram* findProgram (juce::uint64 key, const GLProgramDescription& description, bool& found);

    /** Links the description's compiled shaders into the program of key (replacing any) and, when
        binaries are allowed, writes its file; null when the link failed (the failure is kept). */
    GLProgram* createProgram (juce::uint64 key, const GLProgramDescription& description,
                              zek::ExecutionContext& executionContext);

    /** The cache file of key: "<key in lower-case hexadecimal, no leading zeros>.shdr" in the folder. */
    juce::File getCacheFile (juce::uint64 key) const;
    /** The folder of this context's driver. */
    const juce::File& getFolder() const noexcept                    { return folder; }

    /** Releases every program's GL object and forgets them; files stay. Needs the context current. */
    void clear();

    int getNumPrograms() const noexcept                             { return (int) programs.size(); }

    /** Adds one child per linked program (GLProgram::describeMemory), by key. */
    void describeMemory (zek::MemoryBlockDescription& node) const;

    /** vendor_renderer_version_shadingLanguage with spaces, dots, slashes and backslashes made '_'
        and every other character outside letters, digits and '_' dropped. */
    static juce::String getDriverFolderName (const juce::String& vendor, const juce::String& renderer,
                                             const juce::String& version, const juce::String& shadingLanguage);

private:
    /** Gives the cache's counted reference back. */
    struct ReleaseReference
    {
        void operator() (GLProgram* program) const;
    };
    using ProgramReference = std::unique_ptr<GLProgram, ReleaseReference>;

    GLGraphicsContext* context = nullptr;
    std::unordered_map<juce::uint64, ProgramReference> programs;
    juce::File folder;

    bool isAllowed() const;
    GLProgram* createAndLink (juce::uint64 key, const GLProgramDescription& description, const juce::File& binaryFile,
                              zek::ExecutionContext& executionContext);

    JUCE_DECLARE_NON_COPYABLE (GLProgramCache)
};

} // namespace graphics
