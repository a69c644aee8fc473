#pragma once

#include "PalvoSDK/File/File.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/StringVector.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/DefaultPreset.h"
#include "Zek/Standard/NativeDirectory.h"
#include "Zek/Standard/ObjectPresets.h"
#include "Zek/Standard/PresetSelector.h"

namespace palvo
{

// The element base lives in an inline namespace of its own (see Element.h).
class Element;

//==============================================================================
/** A preset of an element: its name and the element's values as a State (`state`). */
class ElementPreset : public zek::Preset
{
public:
    explicit ElementPreset (const juce::String& initialName = {});

    zek::StateObject state;

    /** Keeps the target's values (defaults and identifiers left out). */
    void storeFrom (zek::Object& target, bool isNewPreset) override;
    /** Loads the kept values into the target. */
    void applyTo (zek::Object& target, zek::TransactionScope* transaction) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The preset "Default" of an element: its class's default values. */
class ElementDefaultPreset : public zek::DefaultPreset
{
public:
    static zek::Class* getStaticClass() noexcept;
};

/** The presets of one element class: `presets` and the class, `elementClass`. */
class ElementPresets : public zek::Presets<Element>
{
public:
    ElementPresets();

    zek::ClassObject elementClass;

    bool applyTypedPreset (Element& element, zek::Preset& preset) override;
    zek::Preset* createTypedPreset (Element& element, const juce::String& name, zek::TransactionScope* transaction) override;

    static zek::Class* getStaticClass() noexcept;
};

/**
    The preset selector of an element: the chosen preset by library (`libraryName`) and name
    (`presetName`), and the element's `defaultPreset`. Its target is the element that holds it.
    This form knows the default preset only; the preset libraries come with the element's presets.
*/
class ElementPresetSelector : public zek::PresetSelector
{
public:
    ElementPresetSelector();

    zek::StringObject libraryName;
    zek::StringObject presetName;
    ElementDefaultPreset defaultPreset;

    void getPresetNames (juce::StringArray& names) override;
    void selectPreset (const juce::String& name, zek::Notify notify) override;
    void saveAsNewPreset() override {}
    void declareSelectionDependencies (zek::VariableDependenciesDeclarator& declarator) override;
    zek::Preset* getSelectedPreset() override;
    zek::Object* getTarget() override               { return getParent(); }
    void declareDependencies (zek::VariableDependenciesDeclarator&) override {}

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** A preset library folder (".presets") in the data tree: `includeInPresetLibraries` (Boolean) and
    `numPresets` (read-only). */
class ElementPresetLibraryFile : public CompositeFile
{
public:
    ElementPresetLibraryFile();

    zek::Boolean includeInPresetLibraries;
    zek::PositiveInteger numPresets;

    static zek::Class* getStaticClass() noexcept;
};

/** The presets of a library by element class. */
class ElementPresetsMap : public zek::Map<zek::ClassObject, ElementPresets>
{
public:
    juce::String getClassName() const override      { return "ElementPresetsMap"; }
    zek::Class* computeClass() override;
    static zek::Class* getStaticClass() noexcept;
};

/** A preset library: its `name`, `names`, its folder (`directory`), its file in the data tree
    (`file`) and its `presets` by element class. */
class ElementPresetLibrary : public zek::NameableObject
{
public:
    ElementPresetLibrary();

    zek::StringVector names;
    zek::NativeDirectory directory;
    zek::WeakPointer<ElementPresetLibraryFile> file;
    ElementPresetsMap presets;

    static zek::Class* getStaticClass() noexcept;
};

/** Every preset library: the user's (`userLibrary`), the others (`libraries`) and their files
    (`libraryFiles`). */
class ElementPresetLibraries : public zek::Object
{
public:
    ElementPresetLibraries();

    ElementPresetLibrary userLibrary;
    zek::OwnedVector<ElementPresetLibrary> libraries;
    zek::Selection<ElementPresetLibraryFile> libraryFiles;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
class ElementPresetClass : public zek::CppClassOf<ElementPreset, ElementPresetClass>
{ public: ElementPresetClass(); };
class ElementDefaultPresetClass : public zek::CppClassOf<ElementDefaultPreset, ElementDefaultPresetClass>
{ public: ElementDefaultPresetClass(); };
class ElementPresetsClass : public zek::CppClassOf<ElementPresets, ElementPresetsClass>
{ public: ElementPresetsClass(); };
class ElementPresetSelectorClass : public zek::CppClassOf<ElementPresetSelector, ElementPresetSelectorClass>
{ public: ElementPresetSelectorClass(); };
class ElementPresetLibraryFileClass : public zek::CppClassOf<ElementPresetLibraryFile, ElementPresetLibraryFileClass>
{ public: ElementPresetLibraryFileClass(); };
class ElementPresetsMapClass : public zek::CppClassOf<ElementPresetsMap, ElementPresetsMapClass>
{ public: ElementPresetsMapClass(); };
class ElementPresetLibraryClass : public zek::CppClassOf<ElementPresetLibrary, ElementPresetLibraryClass>
{ public: ElementPresetLibraryClass(); };
class ElementPresetLibrariesClass : public zek::CppClassOf<ElementPresetLibraries, ElementPresetLibrariesClass>
{ public: ElementPresetLibrariesClass(); };

} // namespace palvo
