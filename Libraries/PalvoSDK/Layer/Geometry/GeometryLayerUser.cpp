#include "PalvoSDK/Layer/Geometry/GeometryLayerUser.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Layer/Geometry/Placement3dDrawScope.h"
#include "PalvoSDK/Layer/LayerWalkDepth.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

GeometryLayerUser::GeometryLayerUser()
    : opacity (1.0)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &opacity, &placement, &modifiers, &effects })
        variable->setParent (this);
}

GeometryLayerUser::~GeometryLayerUser() = default;

void GeometryLayerUser::render (GraphicsRenderer& graphicsRenderer, LayerInterpreter& interpreter, Geometry& geometry, double opacityFactor)
{
    // A tree of users built deeper than a document holds is not walked further down.
    const LayerWalkDepth depth;

    if (depth.isRefused())
        return;

    const ElementGpuTimerScope profiling (*this);
    auto* modified = applyGeometryModifiers (modifiers, graphicsRenderer, geometry);

    if (modified == nullptr)
        return;

    const Placement3dDrawScope placed (graphicsRenderer, placement.get());
    const auto pushedEffects = FragmentModifier::pushFragmentModifiers (graphicsRenderer, effects, modified);
    renderGeometry (graphicsRenderer, interpreter, *modified, opacityFactor);
    FragmentModifier::popFragmentModifiers (graphicsRenderer, pushedEffects);
}

void GeometryLayerUser::renderGeometry (GraphicsRenderer&, LayerInterpreter&, Geometry&, double)
{
}

PALVO_DEFINE_STATIC_CLASS (GeometryLayerUser)

GeometryLayerUserClass::GeometryLayerUserClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "documentExtension", "\"3dr\"" }, { "mainValue", "\"opacity\"" } },
                    { ZEK_VARIABLE (GeometryLayerUser, opacity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (GeometryLayerUser, placement, "OwnedPointer(Placement3d)", false,
                                    { { "default", "=> 'PositionOrientationSize3dPlacement void" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (GeometryLayerUser, modifiers, "OwnedVector(GeometryModifier)", false),
                      ZEK_VARIABLE (GeometryLayerUser, effects, "OwnedVector(FragmentModifier)", false, { { "showAtBottom", "true" } }) } })
{
}

} // namespace palvo
