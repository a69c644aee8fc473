#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Project": the project pipeline and the stage, as far as they are
    built: PipelineParameters, Pipeline and VideoOutput, the content areas, maps, mappings and
    processor compos of the pipeline, its node types and channels, and the stage's elements, then
    the project's own Project, ProjectDocument and ProjectCreationWizard, in that order. Its
    destructor removes them in the reverse order. */
class PalvoSDKProjectLibrary : public zek::Library
{
public:
    PalvoSDKProjectLibrary();
    ~PalvoSDKProjectLibrary() override;

    juce::String getLibraryName() const override    { return "Project"; }
};

} // namespace palvo
