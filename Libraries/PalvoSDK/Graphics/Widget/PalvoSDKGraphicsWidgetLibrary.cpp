/*
 * Keeps every meta-class of the widget helpers, their class generator and one enumeration in a
 * single static table that constructor and destructor share. The constructor hands the table to
 * addRegistrations, the destructor hands the same one to removeRegistrations, so a row added here
 * takes part in both. Meta-classes give their base by name, so a row belongs below the row of its
 * base.
 */
#include "PalvoSDK/Graphics/Widget/PalvoSDKGraphicsWidgetLibrary.h"

#include "PalvoSDK/Graphics/Widget/Canvas2dPositionPointHelper.h"
#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"
#include "PalvoSDK/Graphics/Widget/HelperClassGenerator.h"
#include "PalvoSDK/Graphics/Widget/MouseEventType.h"
#include "PalvoSDK/Graphics/Widget/MoveQuadrilateralHelper.h"
#include "PalvoSDK/Graphics/Widget/ObjectHelper.h"
#include "PalvoSDK/Graphics/Widget/PointHelper.h"
#include "PalvoSDK/Graphics/Widget/PointVectorEditionHelper.h"
#include "PalvoSDK/Graphics/Widget/PointWithEdgeColorizer.h"
#include "PalvoSDK/Graphics/Widget/SegmentHelper.h"
#include "PalvoSDK/Graphics/Widget/WidgetGraphicsOutputCallback.h"

namespace palvo
{

namespace
{
    /** In registration order: the widget base, then the helpers built on it (object helpers with
        their class generator, point helpers and their colorizer, the declared-only helpers), then
        the output callback and the button enumeration. Removal walks it backwards. */
    const zek::LibraryRegistration widgetRegistrations[] =
    {
        zek::registerClass<GraphicsWidgetClass>                 ("GraphicsWidget"),
        zek::registerClass<ObjectHelperClass>                   ("ObjectHelper"),
        zek::registerGenerator<HelperClassGenerator>            ("Helper"),
        zek::registerClass<PointWithEdgeColorizerClass>         ("PointWithEdgeColorizer"),
        zek::registerClass<PointHelperClass>                    ("PointHelper"),
        zek::registerClass<Point2dHelperClass>                  ("Point2dHelper"),
        zek::registerClass<Canvas2dPositionPointHelperClass>    ("Canvas2dPositionPointHelper"),
        zek::registerClass<SegmentHelperClass>                  ("SegmentHelper"),
        zek::registerClass<MoveQuadrilateralHelperClass>        ("MoveQuadrilateralHelper"),
        zek::registerClass<Move2dQuadrilateralHelperClass>      ("Move2dQuadrilateralHelper"),
        zek::registerClass<PointVectorEditionHelperClass>       ("PointVectorEditionHelper"),
        zek::registerClass<TrajectoryEditionHelperClass>        ("TrajectoryEditionHelper"),
        zek::registerClass<WidgetGraphicsOutputCallbackClass>   ("WidgetGraphicsOutputCallback"),
        zek::registerClass<MouseEventTypeClass>                 ("MouseEventType"),
    };
}

PalvoSDKGraphicsWidgetLibrary::PalvoSDKGraphicsWidgetLibrary()
{
    // "TrajectoryEditionHelper" names "PointVectorEditionHelper" as its base, which names
    // "Helper(Element)", a class made by the generator "Helper"; that is why the generator's row
    // precedes both.
    addRegistrations (widgetRegistrations);
}

PalvoSDKGraphicsWidgetLibrary::~PalvoSDKGraphicsWidgetLibrary()
{
    // Going backwards takes derived classes out before their bases: "Point2dHelper" leaves before
    // "PointHelper", and that one before "ObjectHelper".
    removeRegistrations (widgetRegistrations);
}

} // namespace palvo
