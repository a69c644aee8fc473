#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"

namespace palvo
{

//==============================================================================
/**
    An element that tells how much a colour is selected, a value from a colour: its snippet
    implements `compute` of the interface "ColorSelector.pglsl" (a vec4 colour to a float), which the
    shaders of the elements holding a selector call. Abstract ("Element"), with no variables; the
    kinds of selectors come from libraries that derive from it. Rendering thread, like every element.
*/
class ColorSelector : public Element
{
public:
    ColorSelector();
    ~ColorSelector() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "ColorSelector": abstract, base "Element", the interface snippet. */
class ColorSelectorClass : public ShaderClassOf<ColorSelector, ColorSelectorClass>
{ public: ColorSelectorClass(); };

} // namespace palvo
