#include "Flox/Core/SizeDependency.h"

namespace flox
{

SizeDependency::SizeDependency (juce::int64 initialValue)
    : Enumeration (SizeDependencyClass::getInstance(), initialValue)
{
}

SizeDependencyClass::SizeDependencyClass()
{
    reserveElements (3);
    addElement ("noSizeDependency", {}, SizeDependency::noSizeDependency);
    addElement ("widthDependsOnHeight", {}, SizeDependency::widthDependsOnHeight);
    addElement ("heightDependsOnWidth", {}, SizeDependency::heightDependsOnWidth);
}

} // namespace flox
