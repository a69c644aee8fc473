#pragma once

#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/DefaultPreset.h"
#include "Zek/Standard/NativeDirectory.h"
#include "Zek/Standard/ObjectPresets.h"
#include "Zek/Standard/PresetSelector.h"

namespace palvo
{

class Element;
class ElementPresetLibraryFile;

//==============================================================================
/** Whether variable index of element's class goes into presets: it is declared below Element's own
    variables, is not read-only and does not carry `excludeFromPresets`. */
bool isPresetableVariable (Element& element, int index);

/** Whether presets can be made of the class: its attribute `canHavePresets`, true when absent. */
bool canHavePresets (zek::Class* cls);

//==============================================================================
/** A preset of an element: its name and the element's preset-able values as a State (`state`; void
    for an empty preset), stored without defaults and identifiers. */
class ElementPreset : public zek::Preset
{
public:
    explicit ElementPreset (const juce::String& initialName = {});

    zek::StateObject state;

    /** Keeps the element's preset-able values (and its standalone-player tools under "tools"), then
        has the library that holds the preset write its class file. */
    void storeFrom (zek::Object& target, bool isNewPreset) override;
    /** Loads each kept value over the class default of its variable and copies it onto the
        variable; every variable is recorded in the transaction first when one is given. */
    void applyTo (zek::Object& target, zek::TransactionScope* transaction) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The preset "Default" of an element: applying it puts every preset-able variable back to its
    class default. Stores nothing. */
class ElementDefaultPreset : public zek::DefaultPreset
{
public:
    void applyTo (zek::Object& target, zek::TransactionScope* transaction) override;

    static zek::Class* getStaticClass() noexcept;
};

class ElementPresetLibrary;

/** The presets of one element class: `presets` and the class, `elementClass`. A change inside one of
    its presets is reported as a change of the list. */
class ElementPresets : public zek::Presets<Element>
{
public:
    ElementPresets();
    explicit ElementPresets (zek::Class* cls);

    zek::ClassObject elementClass;

    bool applyTypedPreset (Element& element, zek::Preset& preset) override;
    /** A new preset named name at the end of the list, storing element's values (which writes the
        library's class file). The transaction, when given, records the list first. */
    zek::Preset* createTypedPreset (Element& element, const juce::String& name, zek::TransactionScope* transaction) override;
    zek::Preset* createFromObject (Element& element, const juce::String& name, zek::TransactionScope* transaction)
    {
        return createTypedPreset (element, name, transaction);
    }

    /** Whether every entry of preset that names a preset-able variable of element loads into a copy
        of that variable; false for a preset without state. */
    bool isCompatibleWith (Element& element, zek::Preset& preset);
    /** False when the nearest library above is not editable. */
    bool isWritable() const override;
    bool isEditable() const                         { return isWritable(); }

    /** "Friendly (Spaced Identifier)" of the element class; the name of Object without one. */
    juce::String getName() const override;
    /** A stored `elementClass` may also be a string holding the class name. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;

    /** The nearest library above, or null. */
    ElementPresetLibrary* findLibrary() const;

    static zek::Class* getStaticClass() noexcept;
};

/**
    The preset selector of an element (its `preset`): the chosen preset by library (`libraryName`,
    "User Presets" for the user library, "Default" for the built-in list) and name (`presetName`),
    and the element's `defaultPreset`. A preset path is "<library>/<name>", or a bare name of the
    library "Default".

    Everything that reaches the preset libraries (listing, selection by path, saving, the reaction to
    changed names) works only on the service named "userinterface" and does nothing elsewhere.
*/
class ElementPresetSelector : public zek::PresetSelector
{
public:
    ElementPresetSelector();

    zek::StringObject libraryName;
    zek::StringObject presetName;
    ElementDefaultPreset defaultPreset;

    /** The element that owns the selector (its parent, or the parent's parent); null with the error
        "ElementPresetSelector::getElement() do not findParentOfClass Element: bad karma". */
    Element* getElement() const;
    /** The selected preset; the selector's own `defaultPreset` for a new selector. */
    zek::Preset* getCurrentPreset() const           { return currentPreset.get(); }
    /** `presetName`, else the current preset's name, else empty. */
    juce::String getCurrentPresetName() const;
    /** False while the default preset is current. */
    bool canUpdateCurrentPreset() const             { return currentPreset.get() != &defaultPreset; }

    /** The paths of the presets of the element's class: each library's in order, then the user's,
        "Default" in front when there is any; nothing at all when there is none. */
    void listPresetPaths (juce::StringArray& out);
    /** Selects the preset at path and, with apply, applies it: one undoable step "Set preset '<name>'
        on <element>" that also records the names. An unknown path changes nothing. While the selector
        is being loaded or copied only the current preset is re-targeted. */
    void setPreset (const juce::String& path, bool apply);
    /** False for the cue transports' triggers and positions, which playing changes. */
    bool isModifyingChange (zek::Object& changedObject) const;
    /** Declares every preset-able variable of the element. */
    void declareWatchedVariables (zek::VariableDependenciesDeclarator& declarator);

    /** The name (proposed: the current preset's name and " 2") and library (when more than the user
        library is editable) are asked through the current execution context; the element's values
        become a new preset there, made unique by number up to 9999. */
    void saveAsNewPreset() override;

    // The selector interface of the editors.
    void getPresetNames (juce::StringArray& names) override     { listPresetPaths (names); }
    void selectPreset (const juce::String& path, zek::Notify) override { setPreset (path, true); }
    void declareSelectionDependencies (zek::VariableDependenciesDeclarator& declarator) override;
    zek::Preset* getSelectedPreset() override       { return getCurrentPreset(); }
    juce::String getSelectedPresetName() override   { return getCurrentPresetName(); }
    bool isRelevantChange (zek::Object&, zek::Object& changedObject) override { return isModifyingChange (changedObject); }
    zek::Object* getTarget() override;
    void declareDependencies (zek::VariableDependenciesDeclarator& declarator) override { declareWatchedVariables (declarator); }
    bool canOverridePreset() override               { return canUpdateCurrentPreset(); }

    /** Older documents: "name" is skipped; "currentPreset" held the two names as a pair. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** A change of the names from outside selects and applies the preset they name (user-interface
        service only). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    bool areChangesAtomic() const override          { return true; }

    static zek::Class* getStaticClass() noexcept;

private:
    mutable zek::WeakPointer<zek::Preset> currentPreset;
    bool internalChange = false;

    void setCurrentPreset (zek::Preset* preset);
};

/** The presets of a library by element class. */
class ElementPresetsMap : public zek::Map<zek::ClassObject, ElementPresets>
{
public:
    juce::String getClassName() const override      { return "ElementPresetsMap"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/**
    A preset library: a folder (`directory`) holding one State text file per element class, named
    with the class's identifier and ".preset". Its `name` follows the folder (without extension),
    `names` lists the classes with a file (scanned on first use), `file` is its folder in the data
    tree (none for the user library) and `presets` the lists already read. A class's file is read
    when its presets are first asked for and written whenever they change; a library whose file is
    not editable writes nothing. A class file that could not be read is never written over.
    User-interface service only.
*/
class ElementPresetLibrary : public zek::NameableObject
{
public:
    /** The user library: no folder yet, no file. */
    ElementPresetLibrary();
    /** The library of a library folder of the data tree. */
    explicit ElementPresetLibrary (ElementPresetLibraryFile& libraryFile);
    /** The library of a folder. */
    explicit ElementPresetLibrary (const juce::File& folder);

    zek::StringVector names;
    zek::NativeDirectory directory;
    zek::WeakPointer<ElementPresetLibraryFile> file;
    ElementPresetsMap presets;

    /** Preset files larger than this are not read. */
    static constexpr juce::int64 maxPresetFileSize = 16 * 1024 * 1024;
    /** The extension of the class files of a library's folder. */
    static constexpr const char* presetFileExtension = ".preset";

    juce::File getFolder() const                    { return directory.getFile(); }
    /** The file of a class in the folder: its identifier and ".preset". */
    juce::File getClassFile (zek::Class& cls) const;

    /** Scans the folder when `names` is empty. */
    void refreshNames();
    /** Empties `names` and scans again. */
    void resetNames();
    bool hasPresetsFor (zek::Class* cls);
    /** The class's presets, reading its file on first use; null when the folder has none or it
        cannot be read (reported into context). */
    ElementPresets* getPresets (zek::ExecutionContext& context, zek::Class* cls);
    /** getPresets, else a new empty list for the class. */
    ElementPresets* getOrCreatePresets (zek::Class* cls);
    void collectPresets (zek::ExecutionContext& context, zek::Class* cls, std::vector<zek::Preset*>& out);
    void listPresetNames (zek::ExecutionContext& context, zek::Class* cls, juce::StringArray& out);
    /** Writes one class's file (nothing when not editable or without a class); a file that could not
        be read is left as it is and reported. */
    void savePresets (ElementPresets& list, bool resetNamesAfter);
    void saveAll();
    /** Reads every class file of the folder. */
    void loadAll (zek::ExecutionContext& context);
    /** Forgets the class's presets and deletes its file. */
    void deletePresets (zek::Class* cls);
    /** Adds a list read elsewhere: inserted, or its presets appended to the list of its class. */
    void mergePresets (ElementPresets& list);
    /** True for the user library, else while the file's `editable` is active. */
    bool isEditable() const;
    /** The file's name; "User Presets" for the user library. */
    juce::String getName() const override;

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

    /** Loads a preset file's State into a new list owned by owner (may be null); null when it does
        not load (reported into context). The bytes of preset files come from outside: the State
        reader bounds them, this only checks what it makes of them. */
    static ElementPresets* readPresets (zek::ExecutionContext& context, const zek::StatePtr& state, zek::Object* owner);
    /** Reads the State text of a preset file (at most maxPresetFileSize bytes) into a new list owned
        by owner, as readPresets; null when it does not parse or load. */
    static ElementPresets* readPresetsText (zek::ExecutionContext& context, const juce::String& text,
                                            const juce::String& streamName, zek::Object* owner);

private:
    /** Identifiers of the classes whose file failed to read: never written over. */
    juce::StringArray unreadable;

    void setUp();
    ElementPresets* readClassFile (zek::ExecutionContext& context, zek::Class& cls);
};

/**
    Every preset library: the user's (`userLibrary`, in "user-presets" of the user directory), the
    others (`libraries`, built from `libraryFiles` with a built-in library first) and their files.
    One lives as a variable of the service named "userinterface"; find() reaches it from that
    service's thread only.
*/
class ElementPresetLibraries : public zek::Object
{
public:
    ElementPresetLibraries();

    ElementPresetLibrary userLibrary;
    zek::OwnedVector<ElementPresetLibrary> libraries;
    zek::Selection<ElementPresetLibraryFile> libraryFiles;

    /** The libraries of the calling thread's "userinterface" service, or null on any other thread. */
    static ElementPresetLibraries* find();

    /** The folder under which "user-presets" lives; ~/.config/Palvo unless set. */
    juce::File getUserDirectory() const;
    void setUserDirectory (const juce::File& directory);

    /** The user library for "user", else the first library of that exact name, else null. */
    ElementPresetLibrary* findLibrary (const juce::String& name);
    /** Builds `libraries` again from `libraryFiles`. */
    void rebuildLibraries();
    void loadAllLibraries (zek::ExecutionContext& context);
    void saveAllLibraries();
    bool hasPresetsFor (zek::Class* cls);
    /** Per library with presets for cls: "", its name, its preset names; then the user library's. */
    void listWithHeadings (zek::Class* cls, juce::StringArray& out);
    /** The presets already read of the libraries (not the user's) whose name contains text. */
    void searchPresets (const juce::String& text, std::vector<zek::Preset*>& out, zek::Class* cls = nullptr);
    /** The user library's list for the class of the selector's element, made when missing. */
    ElementPresets* getUserPresetsFor (ElementPresetSelector& selector);

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    juce::File userDirectory;
    bool reordering = false;

    void moveBuiltInLibraryToFront();
};

//==============================================================================
/** The meta-class "ElementPreset". */
class ElementPresetClass : public zek::CppClassOf<ElementPreset, ElementPresetClass>
{ public: ElementPresetClass(); };
/** The meta-class "ElementDefaultPreset". */
class ElementDefaultPresetClass : public zek::CppClassOf<ElementDefaultPreset, ElementDefaultPresetClass>
{ public: ElementDefaultPresetClass(); };
/** The meta-class "ElementPresets". */
class ElementPresetsClass : public zek::CppClassOf<ElementPresets, ElementPresetsClass>
{ public: ElementPresetsClass(); };
/** The meta-class "ElementPresetSelector". */
class ElementPresetSelectorClass : public zek::CppClassOf<ElementPresetSelector, ElementPresetSelectorClass>
{ public: ElementPresetSelectorClass(); };
/** The meta-class "ElementPresetsMap". */
class ElementPresetsMapClass : public zek::CppClassOf<ElementPresetsMap, ElementPresetsMapClass>
{ public: ElementPresetsMapClass(); };
/** The meta-class "ElementPresetLibrary". */
class ElementPresetLibraryClass : public zek::CppClassOf<ElementPresetLibrary, ElementPresetLibraryClass>
{ public: ElementPresetLibraryClass(); };
/** The meta-class "ElementPresetLibraries". */
class ElementPresetLibrariesClass : public zek::CppClassOf<ElementPresetLibraries, ElementPresetLibrariesClass>
{ public: ElementPresetLibrariesClass(); };

} // namespace palvo
