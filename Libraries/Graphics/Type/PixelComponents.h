#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace graphics
{

//==============================================================================
/** Which components a colour render target has.
    A new value holds color. The values are stored in documents: never renumbered. */
class PixelComponents : public zek::Enumeration
{
public:
    enum : int { color = 0, colorWithAlpha, grayscale, grayscaleWithAlpha };
    explicit PixelComponents (juce::int64 initialValue = color);
};

/** The meta-class "PixelComponents"; its elements carry their names only (no captions). */
class PixelComponentsClass : public zek::EnumerationClassOf<PixelComponents, PixelComponentsClass>
{
public:
    PixelComponentsClass();
};

} // namespace graphics
