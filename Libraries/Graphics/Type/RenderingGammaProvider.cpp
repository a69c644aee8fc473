#include "Graphics/Type/RenderingGammaProvider.h"

namespace graphics
{

namespace
{
    bool asksToIgnoreGamma (zek::Object& object)
    {
        if (auto* cls = object.getClass())
            return cls->getBooleanAttribute (object.getDeclaration(), "ignoreGamma", false);

        auto* declaration = object.getDeclaration();
        return declaration != nullptr && declaration->hasAttribute ("ignoreGamma")
            && declaration->getBooleanAttribute ("ignoreGamma", false);
    }
}

bool isGammaIgnored (const RenderingGammaProvider& provider)
{
    auto* object = dynamic_cast<const zek::Object*> (&provider);

    if (object == nullptr)
        return false;

    auto* holder = object->getParent();

    if (holder == nullptr)
        return false;

    if (asksToIgnoreGamma (*holder))
        return true;

    // Two levels above the holder: the variable that holds the provider's owner. The provider's
    // grandparent (its owner) is not asked.
    auto* ownerHolder = holder->getParent() != nullptr ? holder->getParent()->getParent() : nullptr;
    return ownerHolder != nullptr && asksToIgnoreGamma (*ownerHolder);
}

} // namespace graphics
