#include "PalvoSDK/Project/Project.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Project::Project()
{
    pipeline.setParent (this);
    masterScene.setParent (this);
}

bool Project::preUpdate (FrameInformation& frame)
{
    if (auto* scene = dynamic_cast<Layer*> (masterScene.get()))
        scene->runPrePass (glm::mat4 (1.0f));

    return AnnotatedElement::preUpdate (frame);
}

PALVO_DEFINE_STATIC_CLASS (Project)

ProjectClass::ProjectClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "documentExtension", "\"project\"" } },
                    { ZEK_VARIABLE (Project, pipeline, "Pipeline", false),
                      ZEK_VARIABLE (Project, masterScene, "OwnedPointer(Scene)", false) } })
{
}

} // namespace palvo
