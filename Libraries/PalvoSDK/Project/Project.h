#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Layer/Scene.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Atomic/Duration.h"

namespace palvo
{

//==============================================================================
/**
    A whole show: the content of a project document (".project", its class attribute
    "documentExtension"). It holds its `pipeline` and its `masterScene` (shown as "Show") as members,
    both with the project as parent from construction on; it is the time base of everything below it
    (the pipeline parameters' `timeBase`).

    Each frame it runs the pre-pass over its master scene, from the identity, before the pipeline and
    the scene update. Its preload rebuilds the pipeline, and so does every delivery of the pipeline's
    `pipelineDirty` on the rendering service's thread once the project is attached to its engine.

    Older documents are converted while they load: the pipeline stored as "setup", one animation kept
    on the project ("animation", which joins the master scene's bank of animations) and a list of
    rendered documents ("renderingStack", whose scenes and compositions become layers of the master
    scene); "currentSetup" and "setupContent" are dropped.
*/
class Project : public AnnotatedElement,
                public ProjectMarker,
                public zek::TimeBaseProvider
{
public:
    Project();
    /** The master scene goes first, then the pipeline. */
    ~Project() override;

    Pipeline pipeline;
    Scene masterScene;

    PipelineMarker& getProjectPipeline() override   { return pipeline; }
    zek::Object* getMasterSceneVariable() override  { return &masterScene; }

    /** The pipeline parameters' `timeBase`, for every object below the project. */
    zek::Object* getTimeBase (zek::Object& object) override;

    /** "setup" is `pipeline`; the rest as the class finds it. */
    zek::Object* findVariable (const juce::String& name) const override;
    /** The conversions of older documents (see the class); the rest as an annotated element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** A delivered `pipelineDirty` rebuilds the pipeline (rendering service, attached project only)
        and attaches what the rebuild made; then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The element's rule; when the sub-elements update, the pre-pass over the master scene first. */
    bool preUpdate (FrameInformation& frame) override;
    /** Rebuilds the pipeline. */
    bool preload() override;

    static zek::Class* getStaticClass() noexcept;

private:
    bool loadLegacyAnimation (zek::ObjectImporter& importer);
    bool loadLegacyRenderingStack (zek::ObjectImporter& importer);
    bool loadMasterScene (zek::ObjectImporter& importer);
};

/** The meta-class "Project": base "AnnotatedElement", "documentExtension" "project", no presets;
    pipeline (Pipeline), masterScene (Scene, "Show"), both shown in the element tree. */
class ProjectClass : public zek::CppClassOf<Project, ProjectClass>
{ public: ProjectClass(); };

/** The project object belongs to: its parent when that is a project, else the nearest project
    above it, else the content of its parent when that is a project document, else that of the
    nearest project document above it, else the project its rendering context renders; with
    fromSession, last, the content of the session's `projectFile` of its data root. Null when none. */
Project* findProject (const zek::Object& object, bool fromSession = false);

} // namespace palvo
