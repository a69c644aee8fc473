#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

//==============================================================================
/**
    The library "Pointer": the meta-classes of the weak, owned and shared pointers and of native
    handles, each pointer class followed by the generator of its typed form ("WeakPointer",
    "OwnedPointer", "SharedPointer"). It registers them in a fixed order and removes them in exactly
    the reverse order; each class handle (XxxClass::getInstance()) is set while the library holds its
    class and null before and after. Built and destroyed by zek::ZekLibrary.
*/
class ZekPointerLibrary : public Library
{
public:
    ZekPointerLibrary();
    ~ZekPointerLibrary() override;

    juce::String getLibraryName() const override    { return "Pointer"; }
};

} // namespace zek
