#include "PalvoSDK/Project/Stage/VideoProjector.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/State.h"

namespace palvo
{

VideoProjector::VideoProjector()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &optics, &luminance, &processor, &mirror })
        variable->setParent (this);

    // The mirror stands a little ahead of the lens, turned toward the floor.
    if (auto* mirrorPlacement = mirror.getTypedValue())
    {
        constexpr double pi = 3.14159265358979323846;
        mirrorPlacement->position.setComponents (0.0, 0.0, -0.1);
        mirrorPlacement->orientation.x.setValue (-pi / 6.0, zek::Notify::no);
        mirrorPlacement->orientation.updateAxisAngle();
    }
}

VideoProjector::~VideoProjector() = default;

Frustum* VideoProjector::getMapping (glm::mat4& matrix)
{
    StageElement::getMapping (matrix);
    return &optics;
}

bool VideoProjector::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older projectors held their focal distance themselves, and named their compo "videoTarget".
    if (name == "focalDistance")
        return importer.importObject (optics.focalDistance);

    if (name == "videoTarget")
        return importer.importObject (processor);

    return StageElement::loadVariable (importer, name);
}

bool VideoProjector::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &mirror)
        return false;

    return StageElement::isVariableVisible (variable, declarator);
}

PALVO_DEFINE_STATIC_CLASS (VideoProjector)

VideoProjectorClass::VideoProjectorClass()
    : CppClassOf ({ "StageElement", false, {},
                    { ZEK_VARIABLE (VideoProjector, optics, "VideoProjectorFrustum", false),
                      ZEK_VARIABLE (VideoProjector, luminance, "VideoProjectorLuminance", false),
                      ZEK_VARIABLE (VideoProjector, processor, "ProcessorCompo", false,
                                    { { "excludeFromPresets", "true" }, { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (VideoProjector, mirror, "Option(PositionOrientation3dPlacement)", false,
                                    { { "default", "{ value = {position = {z = -0.1}, orientation = {x=\"-30 deg\"}}}" } }) } })
{
}

void VideoProjectorClass::declareVariables (zek::ExecutionContext& context)
{
    CppClassOf::declareVariables (context);

    // A projector hangs turned about z first, then tilted.
    setVariableAttribute ("placement", "default",
                          zek::State::readFromText (context, "=> 'PositionOrientation3dPlacement {orientation = {order = \"zxy\"}}",
                                                    "Declaration of VideoProjector::placement::default"));
}

} // namespace palvo
