#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/**
    An empty widget that fills a gap in a layout: either it takes the room left (it stretches both
    ways in its parent, and several stretching spacers share that room equally), or it keeps a fixed
    size. Its component lets every mouse click through to what lies under it.

    No variables of its own. Message thread only.
*/
class SpacerWidget : public LegacyWidget
{
public:
    /** A spacer that stretches horizontally and vertically in its parent. */
    SpacerWidget();
    /** A spacer of a fixed width and height (both limits of each dimension set to the value). */
    SpacerWidget (int width, int height);
    /** A square spacer of a fixed size. */
    explicit SpacerWidget (int size);

    /** 1 x 1: a stretching spacer asks for no room of its own. */
    void computeDefaultSize (int& width, int& height) override;
};

/** The meta-class "SpacerWidget": base "LegacyWidget", no variables of its own. Its instances stretch. */
class SpacerWidgetClass : public zek::CppClassOf<SpacerWidget, SpacerWidgetClass>
{
public:
    SpacerWidgetClass() : CppClassOf ({ "LegacyWidget" }) {}
};

} // namespace flox
