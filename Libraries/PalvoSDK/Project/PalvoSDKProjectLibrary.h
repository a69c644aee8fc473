#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Project": first its sub-libraries "Pipeline" (the pipeline's classes)
    and "Stage" (the stage's), then Project, ProjectDocument and ProjectCreationWizard, in that order.
    Its destructor removes its own classes in the reverse order, then the sub-libraries, "Stage"
    first. */
class PalvoSDKProjectLibrary : public zek::Library
{
public:
    PalvoSDKProjectLibrary();
    ~PalvoSDKProjectLibrary() override;

    juce::String getLibraryName() const override    { return "Project"; }
};

} // namespace palvo
