#pragma once

#include "Zek/Core/Library.h"

namespace flox
{

/** The library "ValueWidget": the classes of the user-interface module ValueWidget. The library "Flox" adds it
    as one of its sub-libraries. */
class FloxValueWidgetLibrary : public zek::Library
{
public:
    FloxValueWidgetLibrary();
    ~FloxValueWidgetLibrary() override;

    juce::String getLibraryName() const override    { return "ValueWidget"; }
};

} // namespace flox
