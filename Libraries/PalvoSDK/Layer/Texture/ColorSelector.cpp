/*
 * Registers the abstract base of colour selectors as a kind of element, pairing it with its
 * interface shader and no variables.
 */
#include "PalvoSDK/Layer/Texture/ColorSelector.h"

#include "PalvoSDK/StaticClass.h"

#include "ColorSelector.pglsl.h"

namespace palvo
{

ColorSelector::ColorSelector() = default;
ColorSelector::~ColorSelector() = default;

PALVO_DEFINE_STATIC_CLASS (ColorSelector)

ColorSelectorClass::ColorSelectorClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (ColorSelector), { "Element", true, {}, {} })
{
}

} // namespace palvo
