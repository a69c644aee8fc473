#pragma once

#include "Graphics/Type/GammaValue.h"

namespace graphics
{

//==============================================================================
/**
    An element that renders with a gamma. Implemented by objects of the object model (the element
    itself is a zek::Object), which isGammaIgnored() reaches by a cross-cast.
*/
class RenderingGammaProvider
{
public:
    virtual ~RenderingGammaProvider() = default;

    /** The gamma the element renders with: GammaValue::defaultGamma (2.2) when it has none of its own. */
    virtual double getRenderingGamma() const    { return GammaValue::defaultGamma; }
};

/**
    Whether the element providing the rendering gamma asked to ignore gamma: the boolean attribute
    "ignoreGamma" (declaration in the parent first, then class attributes; false by default) is
    tested on the provider's parent, then on the parent of the parent of that parent (the variable
    holding the provider's owner, in the usual element trees). False when the provider is no object
    or the objects are missing.
*/
bool isGammaIgnored (const RenderingGammaProvider& provider);

} // namespace graphics
