#pragma once

#include "PalvoSDK/File/CompositeFile.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class ElementPresetLibrary;

//==============================================================================
/** A preset library folder (".presets") in the data tree: `includeInPresetLibraries` (Boolean) and
    `numPresets` (read-only). The two built-in libraries always take part. */
class ElementPresetLibraryFile : public CompositeFile
{
public:
    ElementPresetLibraryFile();
    explicit ElementPresetLibraryFile (const juce::File& path);

    zek::Boolean includeInPresetLibraries;
    zek::PositiveInteger numPresets;

    /** The library built for this file, or null. Not a declared variable. */
    zek::WeakPointer<ElementPresetLibrary> library;

    /** Whether the folder is "Standard Pack/Presets/Default.presets" or ".../Advanced Presets.presets". */
    bool isBuiltIn() const;
    /** Joins the libraries when the file takes part (the built-in ones always do); user interface only. */
    void joinPresetLibraries();
    /** Counts the ".preset" files of the folder into `numPresets`. */
    void refreshNumPresets();

    /** The names of the entries of the library's folder (CompositeFile::listFolderEntries). */
    void listChildNames (juce::StringArray& names) override;
    /** File::createForNativeFile of the child path of name. */
    File* createChildFile (const juce::String& name) override;

    /** Attached to a space: joins the libraries (joinPresetLibraries). */
    void attachVariables() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ElementPresetLibraryFile". */
class ElementPresetLibraryFileClass : public zek::CppClassOf<ElementPresetLibraryFile, ElementPresetLibraryFileClass>
{ public: ElementPresetLibraryFileClass(); };

} // namespace palvo
