#include "PalvoSDK/Project/Project.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Project::Project()
{
    pipeline.setParent (this);
    masterScene.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (Project)

ProjectClass::ProjectClass()
    : CppClassOf ({ "AnnotatedElement", false, { { "documentExtension", "\"project\"" } },
                    { ZEK_VARIABLE (Project, pipeline, "Pipeline", false),
                      ZEK_VARIABLE (Project, masterScene, "OwnedPointer(Scene)", false) } })
{
}

} // namespace palvo
