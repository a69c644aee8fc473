#pragma once

#include "Zek/Core/Library.h"

namespace palvo
{

//==============================================================================
/**
    The sub-library "Widget" of the Graphics library: the graphics widgets and the helpers they edit
    points with. It registers, in this order: GraphicsWidget, ObjectHelper, the class generator
    "Helper", PointWithEdgeColorizer, PointHelper, Point2dHelper, Canvas2dPositionPointHelper,
    SegmentHelper, MoveQuadrilateralHelper, Move2dQuadrilateralHelper, PointVectorEditionHelper,
    TrajectoryEditionHelper, WidgetGraphicsOutputCallback and the enumeration MouseEventType. Its
    destructor removes them in the exact reverse order, each meta-class clearing its class handle.
*/
class PalvoSDKGraphicsWidgetLibrary : public zek::Library
{
public:
    PalvoSDKGraphicsWidgetLibrary();
    ~PalvoSDKGraphicsWidgetLibrary() override;

    juce::String getLibraryName() const override    { return "Widget"; }
};

} // namespace palvo
