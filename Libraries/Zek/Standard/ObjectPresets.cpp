#include "Zek/Standard/ObjectPresets.h"

namespace zek
{

ObjectPresets::ObjectPresets()
{
    presets.setParent (this);
}

void ObjectPresets::getPresets (std::vector<Preset*>& result) const
{
    for (int i = 0; i < presets.getNumElements(); ++i)
        if (auto* preset = presets.getTypedElement (i))
            result.push_back (preset);
}

Preset* ObjectPresets::findPreset (const juce::String& name) const
{
    for (int i = 0; i < presets.getNumElements(); ++i)
        if (auto* preset = presets.getTypedElement (i))
            if (preset->name.getValue() == name)
                return preset;

    return nullptr;
}

void ObjectPresets::makeUniquePresetName (juce::String& name) const
{
    juce::StringArray names;

    for (int i = 0; i < presets.getNumElements(); ++i)
        if (auto* preset = presets.getTypedElement (i))
            names.add (preset->name.getValue());

    // When every number is taken the name is left as it came (the search would otherwise leave its
    // last, taken, candidate in it): the list then holds two presets of that name, and findPreset
    // resolves it to the first.
    auto candidate = name;

    if (makeUniqueName (candidate, names))
        name = candidate;
}

ObjectPresetsClass::ObjectPresetsClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (ObjectPresets, presets, "OwnedVector(Preset)", false) } })
{
}

} // namespace zek
