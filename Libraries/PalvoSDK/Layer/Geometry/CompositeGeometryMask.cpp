#include "PalvoSDK/Layer/Geometry/CompositeGeometryMask.h"

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

#include "CompositeGeometryMask.pglsl.h"

namespace palvo
{

namespace
{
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

void CompositeGeometryMask::selectActiveMasks (const zek::OwnedVector<GeometryMask>& list)
{
    std::vector<zek::Object*> active;

    for (int i = 0; i < list.getNumElements(); ++i)
        if (auto* mask = list.getTypedElement (i); isActiveMask (mask))
            active.push_back (mask);

    masks.set (active);
}

void CompositeGeometryMask::addHelpers (HelpersHost& host)
{
    GeometryMask::addHelpers (host);

    for (auto* object : masks.getObjects())
        if (auto* mask = dynamic_cast<GeometryMask*> (object); isActiveMask (mask))
            mask->addHelpers (host);
}

bool CompositeGeometryMask::checkGeometryRequirement (Geometry& geometry)
{
    for (auto* object : masks.getObjects())
        if (auto* mask = dynamic_cast<GeometryMask*> (object); isActiveMask (mask) && ! mask->checkGeometryRequirement (geometry))
            return false;

    return true;
}

PALVO_DEFINE_STATIC_CLASS (CompositeGeometryMask)

CompositeGeometryMaskClass::CompositeGeometryMaskClass()
    : ShaderClassOf (PALVO_SHADER_SOURCE (CompositeGeometryMask),
                     { "GeometryMask", false, { { "creatableInteractively", "false" } },
                       { ZEK_VARIABLE (CompositeGeometryMask, masks, "Selection(GeometryMask)", false) } })
{
}

void CompositeGeometryMaskClass::declareVariables (zek::ExecutionContext& context)
{
    ShaderClassOf::declareVariables (context);

    // The opacity of a composite follows the element that made it (a surface component's level).
    setVariableAttribute ("opacity", "dynamic",
                          zek::State::readFromText (context, "true", "Declaration of CompositeGeometryMask::opacity::dynamic"));
}

} // namespace palvo
