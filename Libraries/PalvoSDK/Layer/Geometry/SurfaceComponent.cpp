/*
 * Prepares one material layer for drawing: the hosted shader is fetched, and its mask is pointed
 * at a combination of the component's masks for the geometry at hand. The same component also
 * gathers editing helpers and reports the mask last bound.
 */
#include "PalvoSDK/Layer/Geometry/SurfaceComponent.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/Tool/Link.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

SurfaceComponent::SurfaceComponent()
{
    level.setParent (this);
    masks.setParent (this);
}

SurfaceComponent::~SurfaceComponent() = default;

SurfaceComponentShader* SurfaceComponent::getShader (zek::Object* context, Geometry& geometry)
{
    juce::ignoreUnused (context);
    // The overload without arguments is the host's, which makes the shader on first use.
    auto* shader = getShader();

    // Composed anew on each call, so the mask follows the geometry and the current level. The
    // shader holds it weakly; `effectiveMask` is a member, so it outlives the call.
    if (shader != nullptr)
        pointIfDifferent (shader->mask, &effectiveMask.compose (masks, geometry, level.getValue()));

    return shader;
}

void SurfaceComponent::collectHelpers (HelpersHost& host)
{
    host.addHelper (*this);

    // Null entries and inactive masks contribute no helpers.
    for (int i = 0; i < masks.getNumElements(); ++i)
        if (auto* mask = masks.getTypedElement (i); mask != nullptr && isActiveElement (*mask))
            mask->addHelpers (host);
}

GeometryMask* SurfaceComponent::getAppliedMask() noexcept
{
    // Asks for the shader without making one, so a mere query has no side effect.
    if (auto* shader = getShaderIfCreated())
        return shader->mask.get();

    return nullptr;
}

zek::Object* SurfaceComponent::getIntensityVariable() const
{
    // The interface returns a mutable object from a const method, hence the cast.
    return const_cast<zek::Percentage*> (&level);
}

PALVO_DEFINE_STATIC_CLASS (SurfaceComponent)

SurfaceComponentClass::SurfaceComponentClass()
    : CppClassOf ({ "AnnotatedElement", true, { { "mainValue", "\"level\"" } },
                    { ZEK_VARIABLE (SurfaceComponent, level, "Percentage", false,
                                    { { "default", "1.0" }, { "advanced", "true" }, { "oftenAnimated", "true" } }),
                      ZEK_VARIABLE (SurfaceComponent, masks, "OwnedVector(GeometryMask)", false, { { "showAtBottom", "true" } }) } })
{
}

SurfaceComponentClassGenerator::SurfaceComponentClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return SurfaceComponent::getStaticClass(); },
                                          [] () -> zek::Object* { return new SurfaceComponent(); },
                                          {}, {} })
{
}

} // namespace palvo
