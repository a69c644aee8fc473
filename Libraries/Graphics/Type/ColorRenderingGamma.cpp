/*
 * Finds the gamma that governs an object by climbing its parent chain, then decides whether its
 * colours need converting.
 */
#include "Graphics/Type/ColorRenderingGamma.h"

namespace graphics
{

const RenderingGammaProvider* findRenderingGammaProvider (const zek::Object& object)
{
    for (auto* ancestor = object.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* provider = dynamic_cast<const RenderingGammaProvider*> (ancestor))
            return provider;

    return nullptr;
}

bool findColorConversionGamma (const zek::Object& colorObject, double& targetGamma)
{
    auto* provider = findRenderingGammaProvider (colorObject);

    if (provider == nullptr || isGammaIgnored (*provider))
        return false;

    // Written before the comparison: a 2.2 provider sets targetGamma yet returns false, while the
    // early return leaves it untouched.
    targetGamma = provider->getRenderingGamma();
    return targetGamma != GammaValue::defaultGamma;
}

} // namespace graphics
