#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

GeometryModifier::GeometryModifier()
    : intensity (1.0)
{
    intensity.setParent (this);
    masks.setParent (this);
}

GeometryModifier::~GeometryModifier() = default;

void GeometryModifier::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    for (int i = 0; i < masks.getNumElements(); ++i)
        if (auto* mask = masks.getTypedElement (i); mask != nullptr && mask->activation.getValue() == zek::ActivationState::active)
            mask->addHelpers (host);
}

Geometry* applyGeometryModifiers (zek::OwnedVector<GeometryModifier>& modifiers, GraphicsRenderer&, Geometry& geometry)
{
    auto* result = &geometry;

    for (int i = 0; i < modifiers.getNumElements() && result != nullptr; ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            result = modifier->modifyGeometry (*result);

    return result;
}

PALVO_DEFINE_STATIC_CLASS (GeometryModifier)

GeometryModifierClass::GeometryModifierClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"3D Modifier\"" }, { "mainValue", "\"intensity\"" }, { "documentExtension", "\"3dm\"" } },
                    { ZEK_VARIABLE (GeometryModifier, intensity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (GeometryModifier, masks, "OwnedVector(GeometryMask)", false) } })
{
}

} // namespace palvo
