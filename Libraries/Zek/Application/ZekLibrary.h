#pragma once

#include "Zek/Application/ZekCoreLibrary.h"

namespace zek
{

/** The library "Zek": Core, Atomic, Pointer, Container, Standard and Network, in this order. */
class ZekLibrary : public Library
{
public:
    ZekLibrary();
    ~ZekLibrary() override;
    juce::String getLibraryName() const override    { return "Zek"; }
};

//==============================================================================
/** Creates the class registry, the top-level library and the library "Zek" (declaring all its classes).
    Returns the top-level library. Can run again after shutdownObjectModel(). */
TopLevelLibrary& initializeObjectModel();

/** Deletes the top-level library (and with it every library still in it), then the registry. */
void shutdownObjectModel();

} // namespace zek
