/*
 * Records how an object is reached from an ancestor through parent links, and replays that route
 * from another starting object. build climbs from the object to the ancestor while appendStep
 * describes each link, then reverses the steps so that resolve can walk downward. Both directions
 * test the container kinds in the same order (owned pointer, dynamic variables, owned vector,
 * declared variables), so a step is read back the way it was written.
 */
#include "Zek/Container/RelativeObjectPath.h"

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/Class.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <algorithm>
#include <functional>

namespace zek
{

bool RelativeObjectPath::appendStep (const Object& object, const Object* parent)
{
    if (parent == nullptr)
        return false;

    auto& o = const_cast<Object&> (object);
    Step step;
    step.cls = o.getClass();

    if (dynamic_cast<const ObjectOwnedPointer*> (parent) != nullptr)
    {
        // The held object: no name.
    }
    else if (dynamic_cast<const DynamicVariableVector*> (parent) != nullptr)
    {
        step.name = object.getName();
    }
    else if (auto* vector = dynamic_cast<const ObjectOwnedVector*> (parent))
    {
        // Only a vector of one object says which element is meant.
        if (vector->getNumElements() != 1)
            return false;
    }
    else
    {
        auto* declaration = parent->getVariableDeclaration (object);

        if (declaration == nullptr)
            return false;

        step.name = declaration->getName();
    }

    steps.push_back (step);
    return true;
}

bool RelativeObjectPath::build (const Object& ancestor, const Object& object)
{
    RelativeObjectPath built;

    // Climbing from an object to itself would yield no step at all, so this case stores one step
    // that carries the object's own class.
    if (&ancestor == &object)
    {
        if (! built.appendStep (object, object.getParent()))
            return false;
    }
    else
    {
        // Owner chains are short; the bound only keeps a corrupted one from looping.
        int steps = 0;

        for (auto* o = &object; o != &ancestor; o = o->getParent())
        {
            // The null test comes first because appendStep dereferences the object; an ancestor
            // that is never met ends in a failure at the topmost object, whose parent is null.
            if (o == nullptr || ++steps > 10000 || ! built.appendStep (*o, o->getParent()))
                return false;
        }

        // Climbing from c through b to the ancestor a collects c, b; resolve needs b, c.
        std::reverse (built.steps.begin(), built.steps.end());
    }

    steps = std::move (built.steps);
    return true;
}

Object* RelativeObjectPath::resolve (Object& start) const
{
    if (steps.size() == 1 && steps.front().cls != nullptr && steps.front().cls == start.getClass())
        return &start;

    Object* current = &start;

    for (auto& step : steps)
    {
        if (auto* pointer = dynamic_cast<ObjectOwnedPointer*> (current))
        {
            current = pointer->get();
        }
        else if (auto* dynamicVariables = dynamic_cast<DynamicVariableVector*> (current))
        {
            Object* found = nullptr;

            for (auto* element : dynamicVariables->getElements())
                if (element != nullptr && element->getName() == step.name)
                {
                    found = element;
                    break;
                }

            current = found;
        }
        else if (auto* vector = dynamic_cast<ObjectOwnedVector*> (current))
        {
            current = vector->getNumElements() > 0 ? vector->getElement (0) : nullptr;
        }
        else
        {
            current = current->findVariable (step.name);
        }

        if (current == nullptr)
            return nullptr;

        auto* cls = current->getClass();

        // A subclass of the recorded class passes, and a step without a class accepts whatever was
        // found.
        if (step.cls != nullptr && (cls == nullptr || ! cls->inheritsFrom (step.cls)))
            return nullptr;
    }

    return current;
}

bool RelativeObjectPath::operator< (const RelativeObjectPath& other) const
{
    if (steps.size() != other.steps.size())
        return steps.size() < other.steps.size();

    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (steps[i].name != other.steps[i].name)
            return steps[i].name < other.steps[i].name;

        // std::less gives a total order even for pointers to unrelated objects, which the built-in
        // < does not promise.
        if (steps[i].cls != other.steps[i].cls)
            return std::less<const Class*>() (steps[i].cls, other.steps[i].cls);
    }

    return false;
}

} // namespace zek
