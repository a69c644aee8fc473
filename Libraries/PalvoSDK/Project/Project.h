#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Project/Pipeline/Pipeline.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace palvo
{

//==============================================================================
/**
    A whole show: the content of a project document (".project", its class attribute
    "documentExtension"). Its `pipeline` holds the video outputs and the trigger that makes the
    pipeline compute them again; its `masterScene` (OwnedPointer(Scene)) scopes the elements inside it.
    Each frame it runs the pre-pass over its master scene, from the identity, before the scene
    updates. As far as it is built here the project renders nothing itself.
*/
class Project : public AnnotatedElement,
                public ProjectMarker
{
public:
    Project();

    Pipeline pipeline;
    zek::ObjectOwnedPointer masterScene;

    PipelineMarker& getProjectPipeline() override   { return pipeline; }
    zek::Object* getMasterSceneVariable() override  { return &masterScene; }

    /** The pre-pass over the master scene (when it holds a layer), then the element's rule. */
    bool preUpdate (FrameInformation& frame) override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "Project": base "AnnotatedElement", "documentExtension" "project". */
class ProjectClass : public zek::CppClassOf<Project, ProjectClass>
{ public: ProjectClass(); };

} // namespace palvo
