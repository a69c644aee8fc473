#pragma once

#include "Zek/Core/CoreMetaClasses.h"

namespace zek
{

/** The library "Core": the object, meta-class, library, object-space and converter classes.
    The meta-classes "ObjectSpace" (Zek/Pointer/ObjectSpace.h) and "ObjectConverter"
    (Zek/Core/ObjectConverter.h) are registered by this library too. */
class ZekCoreLibrary : public Library
{
public:
    ZekCoreLibrary();
    ~ZekCoreLibrary() override;
    juce::String getLibraryName() const override    { return "Core"; }
};

} // namespace zek
