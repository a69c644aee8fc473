#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

//==============================================================================
/**
    The library "Container": the abstract container, owned vectors, string vectors, maps, selections
    and options, each followed by the generator of its typed form where there is one ("OwnedVector",
    "Map", "Selection", "Option"). It registers them in a fixed order and removes them in exactly the
    reverse order; each class handle is set while the library holds its class and null before and
    after. Built and destroyed by zek::ZekLibrary, after "Atomic" (the string vector's base needs
    "String").
*/
class ZekContainerLibrary : public Library
{
public:
    ZekContainerLibrary();
    ~ZekContainerLibrary() override;

    juce::String getLibraryName() const override    { return "Container"; }
};

} // namespace zek
