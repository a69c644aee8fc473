#include "PalvoSDK/Layer/Geometry/GeometryModifier.h"

#include "PalvoSDK/Element/ElementGpuTimerScope.h"
#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Link.h"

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

    addHelpersOfActiveMasks (masks, host);
}

bool GeometryModifier::isSatisfiedBy (Geometry& geometry)
{
    return requirement.check (geometry, getClass());
}

void GeometryModifier::setClass (zek::Class* newClass)
{
    AnnotatedElement::setClass (newClass);
    requirement.initialize (getKnownClass());
}

bool GeometryModifier::checkStatus (zek::SuccessStatus& status)
{
    if (! requirement.checkStatus (status))
        return false;

    return AnnotatedElement::checkStatus (status);
}

juce::Colour GeometryModifier::getDisplayColour() const
{
    return juce::Colour (241, 195, 85);
}

PALVO_DEFINE_STATIC_CLASS (GeometryModifier)

GeometryModifierClass::GeometryModifierClass()
    : CppClassOf ({ "AnnotatedElement", true,
                    { { "friendlyName", "\"3D Modifier\"" }, { "mainValue", "\"intensity\"" }, { "documentExtension", "\"3dm\"" } },
                    { ZEK_VARIABLE (GeometryModifier, intensity, "Percentage", false, { { "default", "1.0" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (GeometryModifier, masks, "OwnedVector(GeometryMask)", false) } })
{
}

//==============================================================================
Geometry* applyGeometryModifiers (const zek::OwnedVector<GeometryModifier>& list, GraphicsRenderer& renderer, Geometry* geometry)
{
    for (int i = 0; i < list.getNumElements() && geometry != nullptr; ++i)
    {
        auto* modifier = list.getTypedElement (i);

        if (modifier == nullptr || ! isActiveElement (*modifier))
            continue;

        if (! modifier->isSatisfiedBy (*geometry))
            return nullptr;

        const ElementGpuTimerScope timing (*modifier);
        geometry = modifier->apply (renderer, *geometry);
    }

    return geometry;
}

} // namespace palvo
