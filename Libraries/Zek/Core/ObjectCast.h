#pragma once

#include "Zek/Core/CoreMetaClasses.h"

#include <typeinfo>

namespace zek
{

//==============================================================================
/**
    The meta-class that stands for the compiled class T in isInstanceOf, castObject and
    findAncestorOfType. Specialise it for every compiled class whose meta-class is registered.

    get() returns null while T has no registered meta-class (none written yet, or its library not
    loaded): the tests then fall back to the compiled type, which answers the same question for
    every object whose compiled class is its reflected class.
*/
template <class T>
struct MetaClassOf
{
    static Class* get() noexcept    { return nullptr; }
};

template <>
struct MetaClassOf<CppClass>
{
    static Class* get() noexcept    { return CppClassClass::getInstance(); }
};

//==============================================================================
/** True when the object's class inherits from the meta-class of T (MetaClassOf); false for null.
    Without a meta-class of T, or for an object whose class cannot be computed, the compiled type
    decides. Any thread that may use the object. */
template <class T>
bool isInstanceOf (const Object* object)
{
    if (object == nullptr)
        return false;

    if (auto* meta = MetaClassOf<T>::get())
        if (auto* cls = const_cast<Object*> (object)->getClass())
            return cls->inheritsFrom (meta);

    return dynamic_cast<const T*> (object) != nullptr;
}

template <class T>
bool isInstanceOf (const Object& object)    { return isInstanceOf<T> (&object); }

/** The object as a T when isInstanceOf<T> holds (and its compiled type really is a T), else null;
    null for null. */
template <class T>
T* castObject (Object* object)
{
    return isInstanceOf<T> (object) ? dynamic_cast<T*> (object) : nullptr;
}

template <class T>
const T* castObject (const Object* object)
{
    return isInstanceOf<T> (object) ? dynamic_cast<const T*> (object) : nullptr;
}

/** The first ancestor of object (its parent first) that castObject<T> accepts, among at most maxDepth
    ancestors: 0 gives null at once, a negative maxDepth sets no limit. Like findAncestorOfClass, the
    walk ends at the top of a default instance. */
template <class T>
T* findAncestorOfType (const Object& object, int maxDepth)
{
    for (auto* ancestor = object.getParent(); ancestor != nullptr && maxDepth != 0; ancestor = ancestor->getParent())
    {
        if (auto* found = castObject<T> (ancestor))
            return found;

        if (ancestor->isDefaultInstanceRoot())
            break;

        if (maxDepth > 0)
            --maxDepth;
    }

    return nullptr;
}

//==============================================================================
/**
    dynamic_cast<T*> for a caller that asks about objects of the same few compiled types again and
    again (a transport asking whether its owner is of some kind, frame after frame): the answer is
    decided by dynamic_cast once per compiled type met in a row, and later objects of the same type
    take it from a compare of their run-time type. The answer is always dynamic_cast's: an object
    under construction or destruction shows the type of the part being built, which is asked anew.

    T must derive from Object once and not virtually (the remembered answer is applied with a
    static_cast). Holds no object; one per user, on that user's thread.
*/
template <class T>
class TypeCastCache
{
public:
    /** dynamic_cast<T*> (object); null for null. */
    T* cast (Object* object) noexcept
    {
        if (object == nullptr)
            return nullptr;

        const auto* type = &typeid (*object);

        if (type != lastType)
        {
            auto* found = dynamic_cast<T*> (object);
            // An object holding Object more than once would need dynamic_cast's own search.
            jassert (found == nullptr || found == static_cast<T*> (object));
            lastType = type;
            isT = found != nullptr;
        }

        return isT ? static_cast<T*> (object) : nullptr;
    }

private:
    const std::type_info* lastType = nullptr;
    bool isT = false;
};

} // namespace zek
