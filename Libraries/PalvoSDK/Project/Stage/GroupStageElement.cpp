#include "PalvoSDK/Project/Stage/GroupStageElement.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/State.h"

namespace palvo
{

GroupStageElement::GroupStageElement()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &defaultCameraResolution, &cameras, &elements,
                                                               &dontUpdateSubTree, &dontRenderSubTree, &dontComputeLayerVersion })
        variable->setParent (this);
}

GroupStageElement::~GroupStageElement() = default;

zek::Object* GroupStageElement::findVariable (const juce::String& name) const
{
    if (name == "dontComputeRenderableVersion")
        return const_cast<zek::Boolean*> (&dontComputeLayerVersion);

    return DefaultCanvasProvider<StageElement>::findVariable (name);
}

PALVO_DEFINE_STATIC_CLASS (GroupStageElement)

GroupStageElementClass::GroupStageElementClass()
    : CppClassOf ({ "StageElement", false,
                    { { "documentExtension", "\"stage\"" }, { "friendlyName", "\"Group\"" }, { "canHavePresets", "false" } },
                    { ZEK_VARIABLE (GroupStageElement, defaultCameraResolution, "ImageResolution", false,
                                    { { "default", "{preset=\"hd1080\",width=1920,height=1080}" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, cameras, "OwnedVector(Camera)", false),
                      ZEK_VARIABLE (GroupStageElement, elements, "OwnedVector(StageElement)", false),
                      ZEK_VARIABLE (GroupStageElement, dontUpdateSubTree, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, dontRenderSubTree, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (GroupStageElement, dontComputeLayerVersion, "Boolean", false, { { "advanced", "true" } }) } })
{
}

void GroupStageElementClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // A group is sized as a whole, where a single stage element stands by position and orientation.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientationSize3dPlacement void",
                                                    "Declaration of GroupStageElement::placement::default"));
}

} // namespace palvo
