#include "Zek/Core/ObjectSpaceScope.h"

#include "Zek/Core/Object.h"

namespace zek
{

ObjectSpace* ObjectSpaceScope::findObjectSpace (const juce::String& name)
{
    if (auto* self = dynamic_cast<Object*> (this))
        if (auto* enclosing = self->findObjectSpaceScope (true))
            return enclosing->findObjectSpace (name);

    return nullptr;
}

//==============================================================================
// Object's way to its scope lives with the scope it looks for.
ObjectSpaceScope* Object::findObjectSpaceScope (bool excludeSelf) const
{
    // Owner chains are short; the bound only keeps a corrupted chain from looping.
    int steps = 0;

    for (auto* o = excludeSelf ? getParent() : this; o != nullptr && steps < 10000; o = o->getParent(), ++steps)
        if (auto* scope = dynamic_cast<ObjectSpaceScope*> (const_cast<Object*> (o)))
            return scope;

    return nullptr;
}

} // namespace zek
