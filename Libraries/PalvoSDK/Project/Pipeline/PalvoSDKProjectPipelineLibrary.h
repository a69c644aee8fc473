#pragma once

#include "Zek/Core/Library.h"

#include <memory>

namespace palvo
{

//==============================================================================
/** The sub-library "Pipeline" of the module library "Project", its first: the pipeline's
    rasterizer records, video post-processors, mappings, content areas and maps, processor compos,
    pixelized textures, video outputs, the pipeline with its parameters and node types, its channels
    and their data, and the selections of both (see its registration table). Its destructor removes
    them in the reverse order, which leaves the static class of each null. */
class PalvoSDKProjectPipelineLibrary : public zek::Library
{
public:
    PalvoSDKProjectPipelineLibrary();
    ~PalvoSDKProjectPipelineLibrary() override;

    juce::String getLibraryName() const override    { return "Pipeline"; }
};

/** A new pipeline library, for the project library to add. */
std::unique_ptr<zek::Library> createPalvoSDKProjectPipelineLibrary();

} // namespace palvo
