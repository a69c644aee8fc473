#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Widget" of the Graphics library: the graphics widgets and the helpers they edit points with. Its destructor removes
    what it registered in the reverse order. */
class PalvoSDKGraphicsWidgetLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsWidgetLibrary();
    ~PalvoSDKGraphicsWidgetLibrary() override;

    juce::String getLibraryName() const override    { return "Widget"; }
};

} // namespace palvo
