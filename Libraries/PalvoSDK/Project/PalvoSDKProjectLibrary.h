#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The SDK's module library "Project": the project pipeline and the stage, as far as they are
    built: PipelineParameters, Pipeline, VideoOutput, Project and ProjectDocument, then the content
    areas, maps, mappings and processor compos of the pipeline, its node types and channels, and the
    stage's elements, in that order. Its destructor removes them in the reverse order. */
class PalvoSDKProjectLibrary : public zek::Library
{
public:
    PalvoSDKProjectLibrary();
    ~PalvoSDKProjectLibrary() override;

    juce::String getLibraryName() const override    { return "Project"; }
};

} // namespace palvo
