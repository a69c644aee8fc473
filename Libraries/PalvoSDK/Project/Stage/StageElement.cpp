#include "PalvoSDK/Project/Stage/StageElement.h"

#include "PalvoSDK/Layer/Geometry/DefaultLightShader.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

StageElement::StageElement()
{
    worldMatrix.setParent (this);
}

StageElement::~StageElement() = default;

juce::int64 StageElement::computeChangeCount()
{
    return worldMatrix.getNumChanges() + Placed3dElement::computeChangeCount();
}

bool StageElement::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "displayInVideoTargets" || name == "displayInVideoRasterizers" || name == "renderables")
        return true;

    return Placed3dElement::loadVariable (importer, name);
}

Frustum* StageElement::getMapping (glm::mat4& matrix)
{
    matrix = worldMatrix.getMatrix();
    return nullptr;
}

PALVO_DEFINE_STATIC_CLASS (StageElement)

StageElementClass::StageElementClass()
    : CppClassOf ({ "Placed3dElement", true, {},
                    { ZEK_VARIABLE (StageElement, worldMatrix, "Matrix4d", true, { { "displayInParameters", "false" } }) } })
{
}

void StageElementClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // Stage elements stand by position and orientation; sizes belong to what they show.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement void",
                                                    "Declaration of StageElement::placement::default"));
}

} // namespace palvo
