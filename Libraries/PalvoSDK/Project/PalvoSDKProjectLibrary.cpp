#include "PalvoSDK/Project/PalvoSDKProjectLibrary.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Project/Pipeline/Channel.h"
#include "PalvoSDK/Project/Pipeline/Channel3d.h"
#include "PalvoSDK/Project/Pipeline/ContentArea.h"
#include "PalvoSDK/Project/Pipeline/ContentMap.h"
#include "PalvoSDK/Project/Pipeline/Mapping.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Pipeline/ProcessorCompo.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Stage/ColorStoredPixelLocator.h"
#include "PalvoSDK/Project/Stage/FixtureType.h"
#include "PalvoSDK/Project/Stage/FixtureTypeSelection.h"
#include "PalvoSDK/Project/Stage/LocatorDetection.h"
#include "PalvoSDK/Project/Stage/LocatorIdentifier.h"
#include "PalvoSDK/Project/Stage/MapperPoint.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/PointLocator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageDisplay.h"
#include "PalvoSDK/Project/Stage/StageDisplaySelection.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/TrackerIdentifier.h"
#include "PalvoSDK/Project/Stage/TrackingSystem.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/Project/VideoOutput.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. The pipeline's content maps, areas,
        mappings and processor compositions follow the project's own classes. */
    const zek::LibraryRegistration projectRegistrations[] =
    {
        zek::registerClass<PipelineParametersClass>           ("PipelineParameters"),
        zek::registerClass<PipelineClass>                     ("Pipeline"),
        zek::registerClass<VideoOutputClass>                  ("VideoOutput"),
        zek::registerClass<ProjectClass>                      ("Project"),
        zek::registerClass<ProjectDocumentClass>              ("ProjectDocument"),
        zek::registerClass<ContentAreaClass>                  ("ContentArea"),
        zek::registerClass<ContentMapVideoRasterizerClass>    ("ContentMapVideoRasterizer"),
        zek::registerClass<ContentMapClass>                   ("ContentMap"),
        zek::registerClass<MappingClass>                      ("Mapping"),
        zek::registerClass<ProcessorCompoClass>               ("ProcessorCompo"),
        zek::registerClass<PipelineNodeTypeClass>             ("PipelineNodeType"),
        zek::registerClass<ChannelClass>                      ("Channel"),
        zek::registerClass<Channel3dClass>                    ("Channel3d"),
        zek::registerClass<StageElementClass>                 ("StageElement"),
        zek::registerClass<StageDisplayClass>                 ("StageDisplay"),
        zek::registerClass<FixtureTypeClass>                  ("FixtureType"),
        zek::registerClass<RootStageElementClass>             ("RootStageElement"),
        zek::registerClass<PixelLocatorClass>                 ("PixelLocator"),
        zek::registerClass<ColorStoredPixelLocatorClass>      ("ColorStoredPixelLocator"),
        zek::registerClass<MappingStageElementClass>          ("MappingStageElement"),
        zek::registerClass<VideoProjectorFrustumClass>        ("VideoProjectorFrustum"),
        zek::registerClass<VideoProjectorLuminanceClass>      ("VideoProjectorLuminance"),
        zek::registerClass<VideoProjectorClass>               ("VideoProjector"),
        zek::registerClass<Placement3dInvalidatorClass>       ("Placement3dInvalidator"),
        zek::registerClass<LocatorIdentifierClass>            ("LocatorIdentifier"),
        zek::registerClass<LocatorClass>                      ("Locator"),
        zek::registerClass<PointLocatorClass>                 ("PointLocator"),
        zek::registerClass<LocatorDetectionClass>             ("LocatorDetection"),
        zek::registerClass<MapperPointClass>                  ("MapperPoint"),
        zek::registerClass<TrackerIdentifierClass>            ("TrackerIdentifier"),
        zek::registerClass<TrackerDataClass>                  ("TrackerData"),
        zek::registerClass<TrackerDataHistoryClass>           ("TrackerDataHistory"),
        zek::registerClass<TrackerClass>                      ("Tracker"),
        zek::registerClass<TrackingSystemClass>               ("TrackingSystem"),
        zek::registerClass<StageDisplaySelectionClass>        ("StageDisplaySelection"),
        zek::registerClass<FixtureTypeSelectionClass>         ("FixtureTypeSelection"),
    };

    //==============================================================================
    // The pipeline renderers the engine asks for.

    /** The master scene of project, when it is a project holding a scene. */
    Scene* getMasterScene (zek::Object& project)
    {
        auto* withScene = dynamic_cast<Project*> (&project);
        return withScene != nullptr ? dynamic_cast<Scene*> (withScene->masterScene.get()) : nullptr;
    }

    std::unique_ptr<projectservices::PipelineRendering> createPipelineRenderer (graphics::GraphicsContext& context, zek::Object&,
                                                                                zek::Object& project)
    {
        if (dynamic_cast<Project*> (&project) == nullptr)
            return {};

        return std::make_unique<PipelineRenderer> (&context, getMasterScene (project));
    }

    projectservices::PipelineRendering* getPipelineRenderer (zek::Object& project)
    {
        auto* scene = getMasterScene (project);
        return scene != nullptr ? scene->getPipelineRenderer() : nullptr;
    }

    /** A moved placement marks its stage element in the stage of its pipeline, when there is one. */
    bool markPlacementMoved (zek::Object& placement)
    {
        auto* placed = dynamic_cast<Placement3d*> (&placement);
        auto* invalidator = placed != nullptr ? findStageInvalidator (*placed) : nullptr;

        if (invalidator == nullptr)
            return false;

        invalidator->markDirty (*placed);
        return true;
    }
}

PalvoSDKProjectLibrary::PalvoSDKProjectLibrary()
{
    addRegistrations (projectRegistrations);
    projectservices::createPipelineRenderer.install (&createPipelineRenderer);
    projectservices::getPipelineRenderer.install (&getPipelineRenderer);
    projectservices::placementMoved.install (&markPlacementMoved);
}

PalvoSDKProjectLibrary::~PalvoSDKProjectLibrary()
{
    projectservices::placementMoved.remove (&markPlacementMoved);
    projectservices::getPipelineRenderer.remove (&getPipelineRenderer);
    projectservices::createPipelineRenderer.remove (&createPipelineRenderer);
    removeRegistrations (projectRegistrations);
}

} // namespace palvo
