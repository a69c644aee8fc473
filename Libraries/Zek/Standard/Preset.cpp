/*
 * Gives a preset its name variable, parented to it in both constructors, and declares that
 * variable to the meta-class.
 */
#include "Zek/Standard/Preset.h"

namespace zek
{

Preset::Preset()
{
    name.setParent (this);
}

Preset::Preset (const juce::String& initialName)
    : name (initialName)
{
    name.setParent (this);
}

PresetClass::PresetClass()
    : CppClassOf ({ "Object", true, {}, { ZEK_VARIABLE (Preset, name, "String", false) } })
{
}

} // namespace zek
