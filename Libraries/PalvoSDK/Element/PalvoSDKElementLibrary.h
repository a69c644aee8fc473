#pragma once

#include "PalvoSDK/Element/ElementSelection.h"
#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The SDK's module library "Element": the element module's twenty classes and two generators, in
    this order: ElementPreset, ElementDefaultPreset, ElementPresets, ElementPresetSelector,
    ElementPresetLibraryFile, ElementPresetsMap, ElementPresetLibrary, ElementPresetLibraries,
    ElementBaker, Element, AnnotatedElement, ElementSelection, Tool, ExposableTool, ControlTool,
    DescriptionTool, ElementReferenceLocation, ElementReferencerDynamicVariableVector,
    ElementAddress, the generator "ElementAddress", ElementReferencer, the generator "Referencer".
    Its destructor removes them in the reverse order.
*/
class PalvoSDKElementLibrary : public zek::Library
{
public:
    PalvoSDKElementLibrary();
    ~PalvoSDKElementLibrary() override;

    juce::String getLibraryName() const override    { return "Element"; }
};

} // namespace palvo
