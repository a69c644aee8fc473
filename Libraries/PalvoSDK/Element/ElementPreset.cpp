#include "PalvoSDK/Element/ElementPreset.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectExporter.h"

namespace palvo
{

ElementPreset::ElementPreset (const juce::String& initialName) : zek::Preset (initialName)
{
    state.setParent (this);
}

void ElementPreset::storeFrom (zek::Object& target, bool)
{
    zek::StateObject::setState (state, zek::StateObjectExporter::objectToState (target, zek::ObjectExporter::omitDefaultValues
                                                                                           | zek::ObjectExporter::omitUids, true),
                                true);
}

void ElementPreset::applyTo (zek::Object& target, zek::TransactionScope*)
{
    if (state.getState() != nullptr)
        zek::loadObjectFromState (target, zek::getCurrentExecutionContext(), state.getState(), false);
}

ElementPresets::ElementPresets()
{
    elementClass.setParent (this);
}

bool ElementPresets::applyTypedPreset (Element& element, zek::Preset& preset)
{
    preset.applyTo (element, nullptr);
    return true;
}

zek::Preset* ElementPresets::createTypedPreset (Element& element, const juce::String& name, zek::TransactionScope*)
{
    auto* preset = new ElementPreset (name);
    preset->storeFrom (element, true);
    presets.append (preset, true);
    return preset;
}

ElementPresetSelector::ElementPresetSelector()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &libraryName, &presetName, &defaultPreset })
        variable->setParent (this);
}

void ElementPresetSelector::getPresetNames (juce::StringArray& names)
{
    names.add (defaultPreset.name.get());
}

void ElementPresetSelector::selectPreset (const juce::String& name, zek::Notify notify)
{
    presetName.set (name, notify);
    modified.setValue (false, notify);
}

void ElementPresetSelector::declareSelectionDependencies (zek::VariableDependenciesDeclarator& declarator)
{
    declarator.declareDependency (libraryName);
    declarator.declareDependency (presetName);
}

zek::Preset* ElementPresetSelector::getSelectedPreset()
{
    return presetName.get() == defaultPreset.name.get() ? &defaultPreset : nullptr;
}

ElementPresetLibraryFile::ElementPresetLibraryFile()
{
    includeInPresetLibraries.setParent (this);
    numPresets.setParent (this);
}

zek::Class* ElementPresetsMap::computeClass()
{
    return ElementPresetsMapClass::getInstance();
}

ElementPresetLibrary::ElementPresetLibrary()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &names, &directory, &file, &presets })
        variable->setParent (this);
}

ElementPresetLibraries::ElementPresetLibraries()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &userLibrary, &libraries, &libraryFiles })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (ElementPreset)
PALVO_DEFINE_STATIC_CLASS (ElementDefaultPreset)
PALVO_DEFINE_STATIC_CLASS (ElementPresets)
PALVO_DEFINE_STATIC_CLASS (ElementPresetSelector)
PALVO_DEFINE_STATIC_CLASS (ElementPresetLibraryFile)
PALVO_DEFINE_STATIC_CLASS (ElementPresetsMap)
PALVO_DEFINE_STATIC_CLASS (ElementPresetLibrary)
PALVO_DEFINE_STATIC_CLASS (ElementPresetLibraries)

ElementPresetClass::ElementPresetClass()
    : CppClassOf ({ "Preset", false, {}, { ZEK_VARIABLE (ElementPreset, state, "State", false) } })
{
}

ElementDefaultPresetClass::ElementDefaultPresetClass() : CppClassOf ({ "Preset", false, {}, {} }) {}

ElementPresetsClass::ElementPresetsClass()
    : CppClassOf ({ "ObjectPresets", false, {}, { ZEK_VARIABLE (ElementPresets, elementClass, "ClassObject", false) } })
{
}

ElementPresetSelectorClass::ElementPresetSelectorClass()
    : CppClassOf ({ "PresetSelector", false, {},
                    { ZEK_VARIABLE (ElementPresetSelector, libraryName, "String", false),
                      ZEK_VARIABLE (ElementPresetSelector, presetName, "String", false),
                      ZEK_VARIABLE (ElementPresetSelector, defaultPreset, "ElementDefaultPreset", false) } })
{
}

ElementPresetLibraryFileClass::ElementPresetLibraryFileClass()
    : CppClassOf ({ "CompositeFile", false, {},
                    { ZEK_VARIABLE (ElementPresetLibraryFile, includeInPresetLibraries, "Boolean", false),
                      ZEK_VARIABLE (ElementPresetLibraryFile, numPresets, "PositiveInteger", true) } })
{
}

ElementPresetsMapClass::ElementPresetsMapClass() : CppClassOf ({ "Map({key=ClassObject, value=ElementPresets})", false, {}, {} }) {}

ElementPresetLibraryClass::ElementPresetLibraryClass()
    : CppClassOf ({ "NameableObject", false, {},
                    { ZEK_VARIABLE (ElementPresetLibrary, names, "StringVector", false),
                      ZEK_VARIABLE (ElementPresetLibrary, directory, "NativeDirectory", false),
                      ZEK_VARIABLE (ElementPresetLibrary, file, "WeakPointer(ElementPresetLibraryFile)", false),
                      ZEK_VARIABLE (ElementPresetLibrary, presets, "ElementPresetsMap", false) } })
{
}

ElementPresetLibrariesClass::ElementPresetLibrariesClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (ElementPresetLibraries, userLibrary, "ElementPresetLibrary", false),
                      ZEK_VARIABLE (ElementPresetLibraries, libraries, "OwnedVector(ElementPresetLibrary)", false),
                      ZEK_VARIABLE (ElementPresetLibraries, libraryFiles, "Selection(ElementPresetLibraryFile)", false) } })
{
}

} // namespace palvo
