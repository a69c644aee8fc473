#include "PalvoSDK/Graphics/DefaultPglslImpl.h"

namespace palvo
{

zek::Class* findDefaultPglslImpl (zek::Class& cls)
{
    const auto name = cls.getStringAttribute (defaultPglslImplAttribute, {});

    if (name.isEmpty())
        return nullptr;

    auto* implementation = zek::findClass (name);

    // An abstract class could not be instantiated, and an unrelated one would not fit a pointer to
    // cls.
    if (implementation == nullptr || implementation->isAbstract() || ! implementation->inheritsFrom (&cls))
        return nullptr;

    return implementation;
}

bool fillWithDefaultPglslImpl (zek::ObjectOwnedPointer& pointer)
{
    if (pointer.get() != nullptr)
        return false;

    auto* target = pointer.getTargetClass();
    auto* implementation = target != nullptr ? findDefaultPglslImpl (*target) : nullptr;

    if (implementation == nullptr)
        return false;

    auto* made = implementation->createObject();

    if (made == nullptr)
        return false;

    pointer.set (made, true);

    // Reading the pointer back shows whether it accepted the object and now owns it.
    if (pointer.get() == made)
        return true;

    // Refused (an error went to the execution context): the new object is nobody's.
    made->destroy();
    return false;
}

} // namespace palvo
