/*
 * Gives the media values one way to read, write and create numeric parts whatever their number
 * class, using dynamic casts that turn missing or non-numeric parts into 0 or no action.
 */
#include "PalvoSDK/Type/NumberComponents.h"

#include "Zek/Atomic/Real.h"

namespace palvo
{

double getComponentValue (const zek::Object* component) noexcept
{
    auto* number = dynamic_cast<const zek::Number*> (component);
    return number != nullptr ? number->getValueAsDouble() : 0.0;
}

void setComponentValue (zek::Object* component, double value, zek::Notify notify)
{
    // Only zek::Real has a silent path here; an integer falls through to the general setter.
    if (notify == zek::Notify::no)
    {
        if (auto* real = dynamic_cast<zek::Real*> (component))
        {
            real->setValue (value, zek::Notify::no);
            return;
        }
    }

    if (auto* number = dynamic_cast<zek::Number*> (component))
        number->setValueFromDouble (value);
}

void createComponentIfEmpty (zek::ObjectOptionValue& holder, zek::Class* cls, zek::Object& owner)
{
    // A null class leaves the holder empty.
    if (holder.isEmpty() && cls != nullptr)
        holder.createIfEmpty (cls, &owner);
}

zek::Class* getComponentClass (zek::Class* cls)
{
    return cls != nullptr ? cls->getClassAttribute ("real", nullptr) : nullptr;
}

} // namespace palvo
