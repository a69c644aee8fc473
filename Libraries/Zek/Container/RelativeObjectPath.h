#pragma once

#include "Zek/Core/Object.h"

#include <vector>

namespace zek
{

class Class;

//==============================================================================
/**
    The way from one object down to another, written so that it can be followed again from another
    object of the same shape: an edit of one variable inside a selected object is carried this way to
    the same variable in the other selected objects.

    Each step names where the next object lies in the current one (a variable name, a dynamic
    variable's name, or nothing for the object held by an owned pointer or a one-element owned
    vector) and the class the object found there must inherit from. The first step lies directly
    under the object the path starts from. Plain data; not reflected.
*/
class RelativeObjectPath
{
public:
    struct Step
    {
        juce::String name;
        Class* cls = nullptr;
    };

    std::vector<Step> steps;

    /** The steps from ancestor down to object (for object itself: its own step in its parent).
        False, with the steps left as they were, when object does not lie below ancestor or a step
        cannot be made. */
    bool build (const Object& ancestor, const Object& object);

    /** Appends the step of object in parent: no parent, an owned vector holding more than one
        object, or a variable parent does not declare, fail. */
    bool appendStep (const Object& object, const Object* parent);

    /** The object the path leads to from start, or null where a step finds nothing or an object of
        another class. */
    Object* resolve (Object& start) const;

    /** Fewer steps first, then step by step the names, then the classes' identities. */
    bool operator< (const RelativeObjectPath& other) const;
};

} // namespace zek
