#pragma once

#include "Zek/Core/Object.h"

namespace zek
{

//==============================================================================
/**
    Holds a member object whose class is only known at run time (the value of an option, the
    components of sizes and intervals...). The held object is marked as a variable of its owner, so
    that its changes travel up to the owner like those of a declared member, and no reference counting
    applies to it. The holder owns it: destroying the holder detaches the object from its space and
    deletes it.
*/
class ObjectOptionValue
{
public:
    /** Holds object (which may be null) and marks it as a variable. */
    explicit ObjectOptionValue (Object* object = nullptr) noexcept;
    /** Detaches the held object from its space when it is attached, then deletes it. */
    ~ObjectOptionValue();

    ObjectOptionValue (const ObjectOptionValue&) = delete;
    ObjectOptionValue& operator= (const ObjectOptionValue&) = delete;

    /** Holds object (deleting a different one held before), marks it as a variable and makes owner
        its parent. */
    void set (Object* object, Object* owner);

    /** When empty: creates an object of cls without parent and holds it under owner; returns null.
        When something is held already: returns cls and changes nothing. */
    Class* createIfEmpty (Class* cls, Object* owner);

    /** The class of the held object, or null when empty. */
    Class* getValueClass() const;

    /** "<null>" when empty; the element name of an enumeration; else the object's toString(). */
    juce::String toString() const;

    Object* get() const noexcept                    { return object; }
    Object* operator->() const noexcept             { return object; }
    bool isEmpty() const noexcept                   { return object == nullptr; }

private:
    Object* object = nullptr;

    void deleteObject();
};

} // namespace zek
