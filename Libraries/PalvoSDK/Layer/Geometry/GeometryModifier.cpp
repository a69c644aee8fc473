/*
 * Supplies what geometry modifiers have in common, an intensity, a mask list and helper
 * registration, together with the chain that passes a geometry through a list of them.
 */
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
}

Geometry* applyGeometryModifiers (zek::OwnedVector<GeometryModifier>& modifiers, GraphicsRenderer&, Geometry* input)
{
    auto* geometry = input;

    // Each active modifier receives the previous one's result. A null result ends the chain: if
    // the second of three gives null, the third is not called and the caller gets null. Null
    // entries and inactive modifiers leave the geometry as it is.
    for (int i = 0; i < modifiers.getNumElements() && geometry != nullptr; ++i)
        if (auto* modifier = modifiers.getTypedElement (i); modifier != nullptr && modifier->activation.getValue() == zek::ActivationState::active)
            geometry = modifier->modifyGeometry (*geometry);

    return geometry;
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
