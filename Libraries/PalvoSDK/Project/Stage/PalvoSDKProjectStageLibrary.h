#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/** The sub-library "Stage" of the module library "Project", its second: the stage's rendering
    options, elements, groups and root, displays, surfaces and their shaders, LED screens, mapping
    elements, video projectors, fixtures, locators, trackers and selections (see its registration
    table). It declares nothing itself. Its destructor removes its classes in the reverse order. */
class PalvoSDKProjectStageLibrary : public zek::Library
{
public:
    PalvoSDKProjectStageLibrary();
    ~PalvoSDKProjectStageLibrary() override;

    juce::String getLibraryName() const override    { return "Stage"; }
};

/** A new stage library, for the project library to add. */
std::unique_ptr<zek::Library> createPalvoSDKProjectStageLibrary();

} // namespace palvo
