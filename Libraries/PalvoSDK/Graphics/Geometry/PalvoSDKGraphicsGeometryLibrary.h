#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Geometry" of the Graphics library: the geometries, their vertex modifiers and their shader interface. Its destructor removes
    what it registered in the reverse order. */
class PalvoSDKGraphicsGeometryLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsGeometryLibrary();
    ~PalvoSDKGraphicsGeometryLibrary() override;

    juce::String getLibraryName() const override    { return "Geometry"; }
};

} // namespace palvo
