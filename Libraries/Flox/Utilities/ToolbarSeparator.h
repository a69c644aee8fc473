#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/** A thin vertical line between groups of toolbar buttons. */
class ToolbarSeparator : public LegacyWidget
{
public:
    ToolbarSeparator() = default;

    void paint (juce::Graphics& g) override;
    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "ToolbarSeparator": base "LegacyWidget", no variables of its own. */
class ToolbarSeparatorClass : public zek::CppClassOf<ToolbarSeparator, ToolbarSeparatorClass>
{
public:
    ToolbarSeparatorClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox
