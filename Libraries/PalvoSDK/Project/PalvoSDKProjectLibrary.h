#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Project": first its sub-library "Pipeline" (the pipeline's classes),
    then Project and ProjectDocument and the stage's elements, in that order. Its destructor removes
    its own classes in the reverse order, then the sub-library. */
class PalvoSDKProjectLibrary : public zek::Library
{
public:
    PalvoSDKProjectLibrary();
    ~PalvoSDKProjectLibrary() override;

    juce::String getLibraryName() const override    { return "Project"; }
};

} // namespace palvo
