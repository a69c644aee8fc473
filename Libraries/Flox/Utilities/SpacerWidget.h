#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/** An empty widget that takes the room left in a layout: it stretches both ways in its parent. */
class SpacerWidget : public LegacyWidget
{
public:
    SpacerWidget();

    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "SpacerWidget": base "LegacyWidget", no variables of its own. */
class SpacerWidgetClass : public zek::CppClassOf<SpacerWidget, SpacerWidgetClass>
{
public:
    SpacerWidgetClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox
