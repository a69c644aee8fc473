#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** The unit of margins and size limits: pixels, or a share of a reference size (the parent's size
    or the area a layout offers).
    A new value holds pixels. The values are stored in descriptions and sent to peers: never
    renumbered. */
class UICoordinatesUnit : public zek::Enumeration
{
public:
    enum : int { pixels = 0, percent = 1 };
    explicit UICoordinatesUnit (juce::int64 initialValue = pixels);
};

/** The meta-class "UICoordinatesUnit"; its elements carry their names only (no captions, no description). */
class UICoordinatesUnitClass : public zek::EnumerationClassOf<UICoordinatesUnit, UICoordinatesUnitClass>
{
public:
    UICoordinatesUnitClass();
};

} // namespace flox
