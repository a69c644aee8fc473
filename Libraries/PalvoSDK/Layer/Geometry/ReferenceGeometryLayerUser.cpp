#include "PalvoSDK/Layer/Geometry/ReferenceGeometryLayerUser.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

ReferenceGeometryLayerUser::ReferenceGeometryLayerUser() = default;
ReferenceGeometryLayerUser::~ReferenceGeometryLayerUser() = default;

bool ReferenceGeometryLayerUser::writesDepth()
{
    auto* user = acquireReferenced (true);

    if (user == nullptr)
        return false;

    const auto writes = user->writesDepth();
    releaseReferenced();
    return writes;
}

bool ReferenceGeometryLayerUser::acceptsGeometryType (juce::int64 geometryType)
{
    auto* user = acquireReferenced (true);

    if (user == nullptr)
        return false;

    const auto accepts = user->acceptsGeometryType (geometryType);
    releaseReferenced();
    return accepts;
}

void ReferenceGeometryLayerUser::renderGeometry (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry,
                                                 double opacityFactor)
{
    auto* user = acquireReferenced (referencer.shared.getValue());

    if (user == nullptr)
        return;

    if (user->activation.getValue() == zek::ActivationState::active)
        user->render (graphicsRenderer, interpreter, geometry, opacityFactor * opacity.getValue());

    releaseReferenced();
}

PALVO_DEFINE_STATIC_CLASS (ReferenceGeometryLayerUser)

ReferenceGeometryLayerUserClass::ReferenceGeometryLayerUserClass()
    : CppClassOf ({ "GeometryLayerUser", false,
                    { { "creatableInteractively", "false" }, { "canShareReferences", "false" }, { "canHavePresets", "false" },
                      { "secondValue", "\"referencer\"" } },
                    { ZEK_VARIABLE (ReferenceGeometryLayerUser, referencer, "Referencer(GeometryLayerUser)", false) } })
{
}

} // namespace palvo
