#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Tool": the tools' classes, registered in this order: Bank, the link
    classes (LinkModifier, LinkSource, DeviceLinkSource, LinkTarget, DeviceLinkTarget, Link, LinkBank),
    FramePerSecond, CountAndRate; then its sub-libraries "Function" and "Animation". Its destructor
    removes them in the reverse order. */
class PalvoSDKToolLibrary : public zek::Library
{
public:
    PalvoSDKToolLibrary();
    ~PalvoSDKToolLibrary() override;

    juce::String getLibraryName() const override    { return "Tool"; }
};

} // namespace palvo
