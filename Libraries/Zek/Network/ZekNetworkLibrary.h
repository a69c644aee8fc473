#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

//==============================================================================
/**
    The library "Network": the meta-classes of network addresses and ports, connections, clients,
    servers and the presence records and broadcaster. It registers them in a fixed order and removes
    them in exactly the reverse order; each class handle (XxxClass::getInstance()) is set while the
    library holds its class and null before and after. Built and destroyed by zek::ZekLibrary, after
    the library "Standard" (whose classes its variables use).
*/
class ZekNetworkLibrary : public Library
{
public:
    ZekNetworkLibrary();
    ~ZekNetworkLibrary() override;

    juce::String getLibraryName() const override    { return "Network"; }
};

} // namespace zek
