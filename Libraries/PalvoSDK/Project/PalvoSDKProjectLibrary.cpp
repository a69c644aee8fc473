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
#include "PalvoSDK/Project/ProjectCreationWizard.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Stage/MappingStageElement.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/Project/Stage/RootStageElement.h"
#include "PalvoSDK/Project/Stage/StageElement.h"
#include "PalvoSDK/Project/Stage/VideoProjector.h"
#include "PalvoSDK/ProjectServices.h"
#include "PalvoSDK/Project/VideoOutput.h"

namespace palvo
{

namespace
{
    /** In registration order; removal walks it backwards. The pipeline's content maps, areas,
        mappings and processor compositions come before the project's own three classes. */
    const zek::LibraryRegistration projectRegistrations[] =
    {
        zek::registerClass<PipelineParametersClass>           ("PipelineParameters"),
        zek::registerClass<PipelineClass>                     ("Pipeline"),
        zek::registerClass<VideoOutputClass>                  ("VideoOutput"),
        zek::registerClass<ContentAreaClass>                  ("ContentArea"),
        zek::registerClass<ContentMapVideoRasterizerClass>    ("ContentMapVideoRasterizer"),
        zek::registerClass<ContentMapClass>                   ("ContentMap"),
        zek::registerClass<MappingClass>                      ("Mapping"),
        zek::registerClass<ProcessorCompoClass>               ("ProcessorCompo"),
        zek::registerClass<PipelineNodeTypeClass>             ("PipelineNodeType"),
        zek::registerClass<ChannelClass>                      ("Channel"),
        zek::registerClass<Channel3dClass>                    ("Channel3d"),
        zek::registerClass<StageElementClass>                 ("StageElement"),
        zek::registerClass<RootStageElementClass>             ("RootStageElement"),
        zek::registerClass<MappingStageElementClass>          ("MappingStageElement"),
        zek::registerClass<VideoProjectorClass>               ("VideoProjector"),
        zek::registerClass<Placement3dInvalidatorClass>       ("Placement3dInvalidator"),

        // The project's own classes come last.
        zek::registerClass<ProjectClass>                      ("Project"),
        zek::registerClass<ProjectDocumentClass>              ("ProjectDocument"),
        zek::registerClass<ProjectCreationWizardClass>        ("ProjectCreationWizard"),
    };

    //==============================================================================
    // The pipeline renderers the engine asks for.

    /** The master scene of project, when it is a project. */
    Scene* getMasterScene (zek::Object& project)
    {
        auto* asProject = dynamic_cast<Project*> (&project);
        return asProject != nullptr ? &asProject->masterScene : nullptr;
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
