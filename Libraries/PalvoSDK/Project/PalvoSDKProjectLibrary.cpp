/*
 * Fills the library with its sub-libraries and classes, and lends three functions to the engine
 * through the projectservices hooks: one builds a pipeline renderer for a project, one finds the
 * renderer its master scene holds, and one marks a moved placement as dirty. The hooked functions
 * receive plain zek::Object references and find the real type with dynamic_cast, so an object of
 * another class yields null or false. The hooks are installed after registration and removed
 * before it is undone, so they are in place only while the classes are registered.
 */
#include "PalvoSDK/Project/PalvoSDKProjectLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Project/Pipeline/PalvoSDKProjectPipelineLibrary.h"
#include "PalvoSDK/Project/Pipeline/PipelineRenderer.h"
#include "PalvoSDK/Project/Project.h"
#include "PalvoSDK/Project/ProjectCreationWizard.h"
#include "PalvoSDK/Project/ProjectDocument.h"
#include "PalvoSDK/Project/Stage/PalvoSDKProjectStageLibrary.h"
#include "PalvoSDK/Project/Stage/Placement3dInvalidator.h"
#include "PalvoSDK/ProjectServices.h"

namespace palvo
{

namespace
{
    /** The sub-libraries, in adding order, before the classes below; removal walks it backwards,
        after them. */
    const SubLibraryRegistration projectSubLibraries[] =
    {
        { "Pipeline", &createPalvoSDKProjectPipelineLibrary },
        { "Stage", &createPalvoSDKProjectStageLibrary },
    };

    /** In registration order; removal walks it backwards. */
    const zek::LibraryRegistration projectRegistrations[] =
    {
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
        // The pointer leads to a member of the project, so it is valid only as long as the project
        // lives.
        return asProject != nullptr ? &asProject->masterScene : nullptr;
    }

    std::unique_ptr<projectservices::PipelineRendering> createPipelineRenderer (graphics::GraphicsContext& context, zek::Object&,
                                                                                zek::Object& project)
    {
        // Past this check getMasterScene cannot return null, so the renderer below is given a
        // scene.
        if (dynamic_cast<Project*> (&project) == nullptr)
            return {};

        return std::make_unique<PipelineRenderer> (&context, getMasterScene (project));
    }

    projectservices::PipelineRendering* getPipelineRenderer (zek::Object& project)
    {
        // Null has two causes here: the object is not a project, or its master scene has no
        // renderer at the moment. The scene keeps the renderer; callers only borrow it.
        auto* scene = getMasterScene (project);
        return scene != nullptr ? scene->getPipelineRenderer() : nullptr;
    }

    /** A moved placement marks its stage element in the stage of its pipeline, when there is one. */
    bool markPlacementMoved (zek::Object& placement)
    {
        auto* placed = dynamic_cast<Placement3d*> (&placement);
        auto* invalidator = placed != nullptr ? findStageInvalidator (*placed) : nullptr;

        // Reached with null both for an object that is not a Placement3d and for a placement
        // without a stage invalidator; false tells the caller that nothing was marked.
        if (invalidator == nullptr)
            return false;

        invalidator->markDirty (*placed);
        return true;
    }
}

PalvoSDKProjectLibrary::PalvoSDKProjectLibrary()
{
    addSubLibraries (*this, projectSubLibraries);
    addRegistrations (projectRegistrations);
    projectservices::createPipelineRenderer.install (&createPipelineRenderer);
    projectservices::getPipelineRenderer.install (&getPipelineRenderer);
    projectservices::placementMoved.install (&markPlacementMoved);
}

PalvoSDKProjectLibrary::~PalvoSDKProjectLibrary()
{
    // The hooks go first, so that the engine cannot reach these functions while the classes they
    // work with are being unregistered.
    projectservices::placementMoved.remove (&markPlacementMoved);
    projectservices::getPipelineRenderer.remove (&getPipelineRenderer);
    projectservices::createPipelineRenderer.remove (&createPipelineRenderer);
    removeRegistrations (projectRegistrations);
    removeSubLibraries (*this, projectSubLibraries);
}

} // namespace palvo
