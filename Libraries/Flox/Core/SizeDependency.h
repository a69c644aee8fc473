#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace flox
{

//==============================================================================
/** Whether one dimension of a widget follows from the other (text that wraps, images that keep
    their aspect ratio).
    A new value holds noSizeDependency. The values are stored in descriptions and sent to peers: never
    renumbered. */
class SizeDependency : public zek::Enumeration
{
public:
    enum : int { noSizeDependency = 0, widthDependsOnHeight = 1, heightDependsOnWidth = 2 };
    explicit SizeDependency (juce::int64 initialValue = noSizeDependency);
};

/** The meta-class "SizeDependency"; its elements carry their names only (no captions, no description). */
class SizeDependencyClass : public zek::EnumerationClassOf<SizeDependency, SizeDependencyClass>
{
public:
    SizeDependencyClass();
};

} // namespace flox
