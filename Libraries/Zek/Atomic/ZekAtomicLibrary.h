#pragma once

#include "Zek/Core/Library.h"

namespace zek
{

//==============================================================================
/**
    The library "Atomic": the meta-classes of the atomic values (nothing, triggers, booleans,
    enumerations, numbers, integers, reals and units, texts and nameable objects) and the generator of
    parameterised enumerations. It registers them in a fixed order and removes them in exactly the
    reverse order; each class handle (XxxClass::getInstance()) is set while the library holds its class
    and null before and after. Built and destroyed by zek::ZekLibrary, on the thread that starts and
    stops the object model.
*/
class ZekAtomicLibrary : public Library
{
public:
    ZekAtomicLibrary();
    ~ZekAtomicLibrary() override;

    juce::String getLibraryName() const override    { return "Atomic"; }
};

} // namespace zek
