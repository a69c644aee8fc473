/*
 * Lets a selection of masks stand as one mask. Helper collection and visiting start with the
 * composite itself and then go through the selection in order, while the geometry test asks only
 * the members. All three walks use the same filter, so a mask that is not active is left out of
 * each of them. The blending is left to the shader source attached to the meta-class.
 */
#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

#include "CompositeGeometryMask.pglsl.h"

namespace palvo
{

namespace
{
    // Accepts null so that the result of a failed dynamic_cast can be passed straight in.
    bool isActiveMask (const GeometryMask* mask)
    {
        return mask != nullptr && mask->activation.getValue() == zek::ActivationState::active;
    }
}

CompositeGeometryMask::CompositeGeometryMask()
{
    masks.setParent (this);
}

CompositeGeometryMask::~CompositeGeometryMask() = default;

void CompositeGeometryMask::addHelpers (HelpersHost& host)
{
    GeometryMask::addHelpers (host);

    // A selected mask that is itself a composite goes on to its own active masks through this
    // call.
    for (auto* object : masks.getObjects())
        if (auto* mask = dynamic_cast<GeometryMask*> (object); isActiveMask (mask))
            mask->addHelpers (host);
}

void CompositeGeometryMask::visitMasks (ElementVisitor& visitor)
{
    GeometryMask::visitMasks (visitor);

    for (auto* object : masks.getObjects())
        if (auto* mask = dynamic_cast<GeometryMask*> (object); isActiveMask (mask))
            mask->visitMasks (visitor);
}

bool CompositeGeometryMask::isSatisfiedBy (Geometry& geometry)
{
    // The first active mask that refuses the geometry settles the answer; those after it are not
    // asked.
    for (auto* object : masks.getObjects())
        if (auto* mask = dynamic_cast<GeometryMask*> (object); isActiveMask (mask) && ! mask->isSatisfiedBy (geometry))
            return false;

    return true;
}

PALVO_DEFINE_STATIC_CLASS (CompositeGeometryMask)

CompositeGeometryMaskClass::CompositeGeometryMaskClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (CompositeGeometryMask),
                     { "GeometryMask", false, { { "creatableInteractively", "true" } },
                       { ZEK_VARIABLE (CompositeGeometryMask, masks, "Selection(GeometryMask)", false) } })
{
}

void CompositeGeometryMaskClass::declareVariables (zek::ExecutionContext& context)
{
    // `opacity` is inherited and not in this class's own list, so the base declarations run before
    // its attribute is set.
    ShaderClassOf::declareVariables (context);

    // The opacity of a composite follows the element that made it (a surface component's level).
    setVariableAttribute ("opacity", "dynamic",
                          zek::State::readFromText (context, "true", "Declaration of CompositeGeometryMask::opacity::dynamic"));
}

} // namespace palvo
