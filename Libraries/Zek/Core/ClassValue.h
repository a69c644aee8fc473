#pragma once

namespace zek
{

class Class;

/**
    A value that names a class: the one kind of object a meta-class can be assigned to
    (Class::assignTo). ClassObject (the class "Class" value, in Zek/Atomic) implements it.
*/
class ClassValue
{
public:
    virtual ~ClassValue() = default;

    /** Makes cls the named class and tells the value's views, on the thread that owns the value. */
    virtual void assignNamedClass (Class* cls) = 0;
};

} // namespace zek
