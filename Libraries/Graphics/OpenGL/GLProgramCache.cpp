/*
 * Keeps the linked programs of one graphics context, keyed by a 64-bit hash, and mirrors them as
 * program binaries on disk where the configuration and driver allow it. After initialize, a caller
 * asks findProgram first, which looks in memory and then on disk, and turns to createProgram when
 * nothing was found. Both link through createAndLink, which stores the program before linking it,
 * so failed links stay known too. The programs hold GL objects, so the context must be current
 * when they are linked or cleared.
 */
#include "Graphics/OpenGL/GLProgramCache.h"

#include "Graphics/OpenGL/GLFunctionTable.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/OpenGL/NativeGraphicsContextScope.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Zek/Application/Program.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Standard/MemoryBlockDescription.h"

#include <algorithm>

namespace graphics
{

// Gives back the reference that createAndLink took, so a program someone else still references
// outlives its entry.
void GLProgramCache::ReleaseReference::operator() (GLProgram* program) const
{
    program->releaseReference();
}

GLProgramCache::GLProgramCache() = default;

GLProgramCache::~GLProgramCache()
{
    clear();
}

// Turns the driver's strings into one folder name: spaces, dots and slashes become underscores,
// and what is left outside letters, digits and underscores is dropped. "A (R)", "B/C", "4.6" and
// "4.60" give "A_R_B_C_4_6_4_60".
juce::String GLProgramCache::getDriverFolderName (const juce::String& vendor, const juce::String& renderer,
                                                  const juce::String& version, const juce::String& shadingLanguage)
{
    const auto joined = (vendor + "_" + renderer + "_" + version + "_" + shadingLanguage)
                            .replaceCharacters (" ./\\", "____");

    return joined.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789");
}

bool GLProgramCache::initialize (zek::ExecutionContext& executionContext, GLGraphicsContext& graphicsContext)
{
    juce::File shadersFolder;
    if (auto* program = zek::Program::getInstance())
        shadersFolder = program->getDataDirectory ("shaders", true);
    else
        shadersFolder = zek::Program::getDataRoot (true).getChildFile ("shaders");

    return initialize (executionContext, graphicsContext, shadersFolder);
}

bool GLProgramCache::initialize (zek::ExecutionContext&, GLGraphicsContext& graphicsContext, const juce::File& shadersFolder)
{
    context = &graphicsContext;
    auto& properties = graphicsContext.getProperties();
    // A program binary is only good for the driver that made it, so a changed driver string leads
    // to a different folder and the old files are not picked up.
    folder = shadersFolder.getChildFile (getDriverFolderName (properties.vendorName.get(), properties.renderName.get(),
                                                              properties.renderVersion.get(),
                                                              properties.shadingLanguageVersion.get()));

    // A folder that cannot be made is not an error here: its files are simply never found, and
    // every save says it could not create its file.
    shadersFolder.createDirectory();
    folder.createDirectory();
    return true;
}

juce::File GLProgramCache::getCacheFile (juce::uint64 key) const
{
    // The cast keeps the bits, so keys above the signed range still get their plain hexadecimal
    // name; key 255 gives "ff.shdr".
    return folder.getChildFile (juce::String::toHexString ((juce::int64) key) + ".shdr");
}

bool GLProgramCache::isAllowed() const
{
    if (context == nullptr || ! context->getConfiguration().useShaderCache.getValue())
        return false;

    auto* table = currentFunctionTable (*context);
    return table != nullptr && table->isSupported (GLFunctionTable::arbGetProgramBinary);
}

// Returns null when the link fails, but leaves the failed program in its slot; a caller that wants
// to try again must erase it.
GLProgram* GLProgramCache::createAndLink (juce::uint64 key, const GLProgramDescription& description,
                                          const juce::File& binaryFile, zek::ExecutionContext& executionContext)
{
    auto* program = new GLProgram();
    program->addReference();
    auto& slot = programs[key];
    slot.reset (program);

    const bool linked = program->link (*context, description, binaryFile);
    program->reportLinkStatus (executionContext);
    return linked ? program : nullptr;
}

// Null with found true means the program is known and its link failed, so building it again is
// pointless. Null with found false means the caller should call createProgram.
GLProgram* GLProgramCache::findProgram (juce::uint64 key, const GLProgramDescription& description, bool& found)
{
    GLProgram* candidate = nullptr;
    found = false;

    if (auto existing = programs.find (key); existing != programs.end())
    {
        found = true;
        candidate = existing->second.get();
    }
    else
    {
        if (context == nullptr || ! isAllowed())
            return nullptr;

        const auto file = getCacheFile (key);
        if (file.existsAsFile())
        {
            auto& executionContext = zek::getCurrentExecutionContext();
            {
                const zek::ScopedExecutionSection section (executionContext, "Loading " + file.getFileName());
                candidate = createAndLink (key, description, file, executionContext);
            }

            if (candidate != nullptr)
            {
                found = true;
            }
            else
            {
                // The failed load is forgotten so that the caller builds the program afresh under
                // the same key.
                programs.erase (key);
                // Without this, the next lookup of the key would load the same unusable binary
                // again.
                file.deleteFile();
            }
        }
    }

    return candidate != nullptr && ! candidate->getLinkStatus().isError() ? candidate : nullptr;
}

// A failed link returns null and stays in the map, where findProgram reports it as found.
GLProgram* GLProgramCache::createProgram (juce::uint64 key, const GLProgramDescription& description,
                                          zek::ExecutionContext& executionContext)
{
    if (context == nullptr)
        return nullptr;

    const zek::ScopedExecutionSection section (executionContext, "Creating shader chain " + juce::String ((juce::int64) programs.size() + 1));

    auto* program = createAndLink (key, description, {}, executionContext);

    if (program != nullptr && isAllowed())
    {
        const auto file = getCacheFile (key);
        const zek::ScopedExecutionSection saving (executionContext, "Save cache file " + file.getFileName());
        // Removed first so that a failed save does not leave an earlier binary under this key. The
        // result of the save is not checked, because the linked program is usable without its
        // file.
        file.deleteFile();
        program->saveToShaderFile (executionContext, file);
    }

    return program;
}

void GLProgramCache::describeMemory (zek::MemoryBlockDescription& node) const
{
    std::vector<juce::uint64> keys;
    // Entries without a GL object, such as failed links, are left out.
    for (auto& entry : programs)
        if (entry.second != nullptr && entry.second->getIdentifier() != 0)
            keys.push_back (entry.first);

    // Sorting makes the order of the rows depend on the keys alone.
    std::sort (keys.begin(), keys.end());

    for (auto key : keys)
    {
        auto block = std::make_unique<zek::MemoryBlockDescription> (juce::String(), 0);
        programs.at (key)->describeMemory (*block);
        node.addChild (std::move (block));
    }
}

void GLProgramCache::clear()
{
    // The GL objects are deleted explicitly, since dropping the cache's reference would not delete
    // them while another holder remains.
    for (auto& entry : programs)
        entry.second->release();

    programs.clear();
}

} // namespace graphics
