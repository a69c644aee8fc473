/*
 * Ties a preset library folder to the shared list of libraries. The flag
 * `includeInPresetLibraries` decides membership: it is read once when the file is attached to the
 * tree, and from then on each change of it adds or removes the file. The two built-in folders are
 * recognised by the end of their path; their flag is switched on when they join and is locked
 * against editing.
 */
#include "PalvoSDK/File/ElementPresetLibraryFile.h"

#include "PalvoSDK/Element/ElementPreset.h"
#include "PalvoSDK/File/CompositeFile.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

namespace
{
    /** The library folders that ship with the engine, which always take part. */
    const char* const builtInLibraryPaths[] = { "Standard Pack/Presets/Default.presets", "Standard Pack/Presets/Advanced Presets.presets" };
}

ElementPresetLibraryFile::ElementPresetLibraryFile()
{
    includeInPresetLibraries.setParent (this);
    numPresets.setParent (this);
}

ElementPresetLibraryFile::ElementPresetLibraryFile (const juce::File& path) : CompositeFile (path)
{
    includeInPresetLibraries.setParent (this);
    numPresets.setParent (this);
}

bool ElementPresetLibraryFile::isBuiltIn() const
{
    const auto path = nativeFile.getFile().getFullPathName().replaceCharacter ('\\', '/');

    // The "/" put in front makes the first folder match as a whole: "/x/Standard
    // Pack/Presets/Default.presets" is built in, "/x/My Standard Pack/Presets/Default.presets" is
    // not.
    for (auto* builtIn : builtInLibraryPaths)
        if (path.endsWith (juce::String ("/") + builtIn))
            return true;

    return false;
}

void ElementPresetLibraryFile::joinPresetLibraries()
{
    // Runs before the flag is read below, so a built-in library stored with the flag off still
    // joins.
    if (isBuiltIn() && ! includeInPresetLibraries.getValue())
        includeInPresetLibraries.setValue (true);

    if (includeInPresetLibraries.getValue())
        if (auto* libraries = ElementPresetLibraries::find())
            libraries->libraryFiles.add (this, true, true);
}

void ElementPresetLibraryFile::listChildNames (juce::StringArray& names)
{
    names.addArray (getEntryNames (listFolderEntries (nativeFile.getFile())));
}

File* ElementPresetLibraryFile::createChildFile (const juce::String& name)
{
    return createForNativeFile (getChildNativeFile (name)).release();
}

void ElementPresetLibraryFile::attachVariables()
{
    // The base attaches first; joining relies on the flag having its stored value by then.
    CompositeFile::attachVariables();
    joinPresetLibraries();
}

void ElementPresetLibraryFile::refreshNumPresets()
{
    const auto count = nativeFile.getFile().findChildFiles (juce::File::findFiles, false, juce::String ("*") + ElementPresetLibrary::presetFileExtension).size();

    // Written on a difference alone, so an equal count sets off no change.
    if (numPresets.getValue() != count)
        numPresets.setValue (count);
}

void ElementPresetLibraryFile::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Before the file is attached the flag is merely stored; attachVariables acts on it later.
    if (&variable == &includeInPresetLibraries && isAttached())
        if (auto* libraries = ElementPresetLibraries::find())
        {
            if (includeInPresetLibraries.getValue())
                libraries->libraryFiles.add (this, true, true);
            else
                libraries->libraryFiles.remove (this, true);
        }

    CompositeFile::variableChanged (variable, changedObject);
}

bool ElementPresetLibraryFile::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &includeInPresetLibraries && isBuiltIn())
        return false;

    return CompositeFile::isVariableEditable (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (ElementPresetLibraryFile)

ElementPresetLibraryFileClass::ElementPresetLibraryFileClass()
    : CppClassOf ({ "CompositeFile", false, {},
                    { ZEK_VARIABLE (ElementPresetLibraryFile, includeInPresetLibraries, "Boolean", false),
                      ZEK_VARIABLE (ElementPresetLibraryFile, numPresets, "PositiveInteger", true) } })
{
}

} // namespace palvo
