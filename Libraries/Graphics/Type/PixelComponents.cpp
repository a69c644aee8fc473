/*
 * Registers the four component sets of a colour render target by name, so that a stored value and
 * its name stand for the same choice; the object itself just holds the number.
 */
#include "Graphics/Type/PixelComponents.h"

namespace graphics
{

PixelComponents::PixelComponents (juce::int64 initialValue)
    : Enumeration (PixelComponentsClass::getInstance(), initialValue)
{
}

//==============================================================================
PixelComponentsClass::PixelComponentsClass()
{
    reserveElements (4);
    addElement ("color", {}, PixelComponents::color);
    addElement ("colorWithAlpha", {}, PixelComponents::colorWithAlpha);
    addElement ("grayscale", {}, PixelComponents::grayscale);
    addElement ("grayscaleWithAlpha", {}, PixelComponents::grayscaleWithAlpha);
}

} // namespace graphics
