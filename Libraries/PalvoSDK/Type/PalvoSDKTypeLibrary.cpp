/*
 * Publishes the media types of this SDK to the type system for as long as a library object exists.
 * A single static table lists every class and template generator together with its registered
 * name; the constructor hands the table over and the destructor takes the same table back. The
 * order of the rows carries the dependencies between the types, so a new type needs its header
 * included here and a row placed after the types it builds on. Code that uses these classes, such
 * as the constructors of the enumeration values, relies on the library being alive.
 */
#include "PalvoSDK/Type/PalvoSDKTypeLibrary.h"

#include "PalvoSDK/Type/Canvas2dPosition.h"
#include "PalvoSDK/Type/Canvas2dSize.h"
#include "PalvoSDK/Type/Canvas2dTangent.h"
#include "PalvoSDK/Type/CanvasValue.h"
#include "PalvoSDK/Type/CustomEnumeration.h"
#include "PalvoSDK/Type/DownSamplingFactors.h"
#include "PalvoSDK/Type/Ellipse.h"
#include "PalvoSDK/Type/EulerAngles.h"
#include "PalvoSDK/Type/Font.h"
#include "PalvoSDK/Type/ImageResolution.h"
#include "PalvoSDK/Type/Interval.h"
#include "PalvoSDK/Type/MediaEnumerations.h"
#include "PalvoSDK/Type/ObjectAndSpeed.h"
#include "PalvoSDK/Type/PalvoTask.h"
#include "PalvoSDK/Type/Position3d.h"
#include "PalvoSDK/Type/PowerOfTwoResolution.h"
#include "PalvoSDK/Type/Precision.h"
#include "PalvoSDK/Type/Quadrilateral.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "PalvoSDK/Type/Segment2d.h"
#include "PalvoSDK/Type/Segment3d.h"
#include "PalvoSDK/Type/Size2d.h"
#include "PalvoSDK/Type/Size3d.h"
#include "PalvoSDK/Type/Sphere.h"
#include "PalvoSDK/Type/VideoTimeBase.h"

namespace palvo
{

namespace
{
    /** In registration order: a class that derives from another of this library comes after it,
        and a template directly follows the plain class of its name. */
    const zek::LibraryRegistration typeRegistrations[] =
    {
        zek::registerClass<ImageResolutionPresetClass> ("ImageResolutionPreset"),
        zek::registerClass<ImageResolutionClass> ("ImageResolution"),
        zek::registerClass<InheritableImageResolutionClass> ("InheritableImageResolution"),
        zek::registerClass<Position3dClass> ("Position3d"),
        zek::registerClass<Anchor3dClass> ("Anchor3d"),
        zek::registerClass<Segment3dClass> ("Segment3d"),
        zek::registerClass<Precision2dClass> ("Precision2d"),
        zek::registerClass<Precision3dClass> ("Precision3d"),
        zek::registerClass<PalvoTaskClass> ("PalvoTask"),
        zek::registerClass<Size2dClass> ("Size2d"),
        zek::registerGenerator<Size2dClassGenerator> ("Size2d"),
        zek::registerClass<Size3dClass> ("Size3d"),
        zek::registerGenerator<Size3dClassGenerator> ("Size3d"),
        zek::registerClass<IntervalClass> ("Interval"),
        zek::registerGenerator<IntervalClassGenerator> ("Interval"),
        zek::registerClass<UniverseUnitClass> ("UniverseUnit"),
        zek::registerClass<CanvasUnitClass> ("CanvasUnit"),
        zek::registerClass<CanvasValueClass> ("CanvasValue"),
        zek::registerClass<HorizontalCanvasValueClass> ("HorizontalCanvasValue"),
        zek::registerClass<ClampedHorizontalCanvasValueClass> ("ClampedHorizontalCanvasValue"),
        zek::registerClass<VerticalCanvasValueClass> ("VerticalCanvasValue"),
        zek::registerClass<ClampedVerticalCanvasValueClass> ("ClampedVerticalCanvasValue"),
        zek::registerClass<Canvas2dPositionClass> ("Canvas2dPosition"),
        zek::registerClass<Canvas2dSizeClass> ("Canvas2dSize"),
        zek::registerClass<Canvas2dTangentClass> ("Canvas2dTangent"),
        zek::registerClass<Segment2dClass> ("Segment2d"),
        zek::registerClass<QuadrilateralClass> ("Quadrilateral"),
        zek::registerClass<QuadrilateralSidesClass> ("QuadrilateralSides"),
        zek::registerClass<MatrixEstimatorQuadrilateralClass> ("MatrixEstimatorQuadrilateral"),
        zek::registerClass<Direction3dClass> ("Direction3d"),
        zek::registerClass<EulerAnglesOrderClass> ("EulerAnglesOrder"),
        zek::registerClass<EulerAnglesClass> ("EulerAngles"),
        zek::registerClass<EllipseClass> ("Ellipse"),
        zek::registerClass<SphereClass> ("Sphere"),
        zek::registerClass<FontNameClass> ("FontName"),
        zek::registerClass<FontOptionsClass> ("FontOptions"),
        zek::registerClass<FontClass> ("Font"),
        zek::registerClass<DownSamplingFactorClass> ("DownSamplingFactor"),
        zek::registerClass<DownSamplingFactorsClass> ("DownSamplingFactors"),
        zek::registerClass<RenderingParametersClass> ("RenderingParameters"),
        zek::registerClass<FitModeClass> ("FitMode"),
        zek::registerClass<ObjectAndSpeedClass> ("ObjectAndSpeed"),
        zek::registerGenerator<ObjectAndSpeedClassGenerator> ("ObjectAndSpeed"),
        zek::registerClass<RealAndSpeedClass> ("RealAndSpeed"),
        zek::registerClass<Position3dAndSpeedClass> ("Position3dAndSpeed"),
        zek::registerClass<MetersAndSpeedClass> ("MetersAndSpeed"),
        zek::registerClass<AngleAndSpeedClass> ("AngleAndSpeed"),
        zek::registerClass<Rotation3dAndSpeedClass> ("Rotation3dAndSpeed"),
        zek::registerClass<VideoTimeBaseClass> ("VideoTimeBase"),
        zek::registerClass<PowerOfTwoIntegerClass> ("PowerOfTwoInteger"),
        zek::registerClass<PowerOfTwoResolutionClass> ("PowerOfTwoResolution"),
        zek::registerClass<CustomEnumerationElementClass> ("CustomEnumerationElement"),
        zek::registerClass<CustomEnumerationClass> ("CustomEnumeration"),
        zek::registerClass<CustomEnumerationDynamicVariableClass> ("CustomEnumerationDynamicVariable"),
        zek::registerClass<LogicalOperatorClass> ("LogicalOperator"),
    };
}

// Order matters in the table passed on here. ObjectAndSpeed shows why: its plain class comes
// first, then the generator registered under the same name, then RealAndSpeed and the other
// compiled pairs, whose descriptions name typed classes such as "ObjectAndSpeed(Real)". The part
// types Position3d and EulerAngles have rows further up. Size2d, Size3d and Interval also appear
// twice, once as a class and once as a generator, and those double entries are intended.
PalvoSDKTypeLibrary::PalvoSDKTypeLibrary()
{
    // The whole array is passed, so a new row is picked up without any change here or in the
    // destructor.
    addRegistrations (typeRegistrations);
}

// After this, getStaticClass() of the media enumerations gives null again, and isObjectAndSpeed
// has a null test for the same situation. Objects of these types should therefore be gone, or at
// least no longer need their class, before the library is destroyed.
PalvoSDKTypeLibrary::~PalvoSDKTypeLibrary()
{
    // Must name the same table as the constructor, so that what was added is what gets removed.
    // The destructor body runs before any base class destructor, so the library is still complete
    // at this point.
    removeRegistrations (typeRegistrations);
}

} // namespace palvo
