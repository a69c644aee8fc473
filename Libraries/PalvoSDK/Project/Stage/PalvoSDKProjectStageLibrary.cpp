/*
 * Makes the stage classes known to the class system for as long as a library object exists. One
 * table lists the meta-classes with their names; the constructor adds its entries and the
 * destructor removes the same ones, so both ends stay in step when the table changes. The order of
 * the table matters: a class must come after its base, as StageElement comes before StageDisplay,
 * and StageDisplay before LedScreen and MappingStageElement. The factory at the end hands the
 * library out under its general type.
 */
#include "PalvoSDK/Project/Stage/PalvoSDKProjectStageLibrary.h"

#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/FixtureStageElement.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/GroupStageElement.h"
#include "PalvoSDK/Project/Stage/LedScreen.h"
#include "PalvoSDK/Project/Stage/Locator.h"
#include "PalvoSDK/Project/Stage/LocatorDetection.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/MapperPoint.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/PixelLocator.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageDisplayColorizer.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/StageRenderingMode.h"
#include "PalvoSDK/Project/Stage/StageRenderingOptions.h"
#include "PalvoSDK/Project/Stage/Surface.h"
#include "PalvoSDK/Project/Stage/Surface3dMappingFragmentColorShader.h"
#include "PalvoSDK/Project/Stage/SurfaceLightShader.h"
#include "PalvoSDK/Project/Stage/Tracker.h"
#include "PalvoSDK/Project/Stage/TrackerData.h"
#include "PalvoSDK/Project/Stage/TrackerDataHistory.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/Project/Stage/VideoProjectorFrustum.h"
#include "PalvoSDK/Project/Stage/VideoProjectorLuminance.h"

namespace palvo
{

namespace
{
    /** The module's classes in registration order, each base before the classes that derive from
        it; removal walks it backwards. */
    const zek::LibraryRegistration projectStageRegistrations[] =
    {
        zek::registerClass<StageRenderingModeClass>                        ("StageRenderingMode"),
        zek::registerClass<StageRenderingOptionsClass>                     ("StageRenderingOptions"),
        zek::registerClass<StageElementClass>                              ("StageElement"),
        zek::registerClass<Placement3dInvalidatorClass>                    ("Placement3dInvalidator"),
        zek::registerClass<StageDisplayClass>                              ("StageDisplay"),
        zek::registerClass<StageDisplayColorizerClass>                     ("StageDisplayColorizer"),
        zek::registerClass<SurfaceLightShaderClass>                        ("SurfaceLightShader"),
        zek::registerClass<FixtureTypeClass>                               ("FixtureType"),
        zek::registerClass<FixtureStageElementClass>                       ("FixtureStageElement"),
        zek::registerClass<GroupStageElementClass>                         ("GroupStageElement"),
        zek::registerClass<RootStageElementClass>                          ("RootStageElement"),
        zek::registerClass<PixelLocatorClass>                           ("PixelLocator"),
        zek::registerClass<ColorStoredPixelLocatorClass>                ("ColorStoredPixelLocator"),
        zek::registerClass<LedScreenClass>                                 ("LedScreen"),
        zek::registerClass<SurfaceClass>                                   ("Surface"),
        zek::registerClass<Surface3dMappingFragmentColorShaderClass>       ("Surface3dMappingFragmentColorShader"),
        zek::registerClass<MappingStageElementClass>                       ("MappingStageElement"),
        zek::registerClass<VideoProjectorFrustumClass>                  ("VideoProjectorFrustum"),
        zek::registerClass<VideoProjectorLuminanceClass>                ("VideoProjectorLuminance"),
        zek::registerClass<VideoProjectorClass>                            ("VideoProjector"),
        zek::registerClass<LocatorIdentifierClass>                      ("LocatorIdentifier"),
        zek::registerClass<LocatorClass>                                ("Locator"),
        zek::registerClass<PointLocatorClass>                           ("PointLocator"),
        zek::registerClass<LocatorDetectionClass>                       ("LocatorDetection"),
        zek::registerClass<MapperPointClass>                            ("MapperPoint"),
        zek::registerClass<TrackerIdentifierClass>                      ("TrackerIdentifier"),
        zek::registerClass<TrackerDataClass>                            ("TrackerData"),
        zek::registerClass<TrackerDataHistoryClass>                     ("TrackerDataHistory"),
        zek::registerClass<TrackerClass>                                ("Tracker"),
        zek::registerClass<TrackingSystemClass>                         ("TrackingSystem"),
        zek::registerClass<StageDisplaySelectionClass>                  ("StageDisplaySelection"),
        zek::registerClass<FixtureTypeSelectionClass>                   ("FixtureTypeSelection"),
    };
}

// Construction is what registers the classes, so a library object must exist before they are
// looked up by name. A new class of this module needs an entry in the table, placed after its
// base: a new kind of Locator, for instance, goes below the Locator entry.
PalvoSDKProjectStageLibrary::PalvoSDKProjectStageLibrary()
{
    // The whole table is added for each object built, so two library objects alive together would
    // add the same names twice.
    addRegistrations (projectStageRegistrations);
}

// Undoes the constructor with the same table, so no separate list has to be kept for removal. This
// body runs before the zek::Library part is destroyed, so that part is still whole while the
// entries are taken out.
PalvoSDKProjectStageLibrary::~PalvoSDKProjectStageLibrary()
{
    // Going backwards matters for the same reason as the order of adding: MappingStageElement
    // leaves before StageDisplay, and StageDisplay before StageElement, so no class is left
    // registered without its base.
    removeRegistrations (projectStageRegistrations);
}

// The caller owns the result and decides how long the classes stay registered: dropping the
// pointer destroys the library and removes them. Keep it for as long as the stage classes are in
// use.
std::unique_ptr<zek::Library> createPalvoSDKProjectStageLibrary()
{
    // The pointer is converted to the base type on return, so later deletion goes through
    // zek::Library. Its destructor must be virtual for the removal above to run.
    return std::make_unique<PalvoSDKProjectStageLibrary>();
}

} // namespace palvo
