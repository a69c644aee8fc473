/*
 * Gives the base answers of an identifier, no value class and no merge key, and checks an
 * identifier against the class a device accepts. The check goes by inheritance, so a derived
 * identifier class passes too. On success status is left untouched, so callers should go by the
 * returned value.
 */
#include "PalvoSDK/Engine/Device/ControllerIdentifier.h"

#include "PalvoSDK/Engine/Device/Device.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

zek::Class* ControllerIdentifier::getValueClass() const
{
    return nullptr;
}

bool ControllerIdentifier::getMergeKey (juce::uint64&) const
{
    return false;
}

bool ControllerIdentifier::isCompatibleWithDevice (const ControlDevice* device, zek::SuccessStatus& status) const
{
    if (device == nullptr)
        return true;

    auto* required = device->getControllerIdentifierClass();
    auto* own = const_cast<ControllerIdentifier*> (this)->getClass();

    if (required == nullptr || (own != nullptr && own->inheritsFrom (required)))
        return true;

    status.setError ("Device is not compatible with specified controller");
    return false;
}

PALVO_DEFINE_STATIC_CLASS (ControllerIdentifier)

ControllerIdentifierClass::ControllerIdentifierClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
