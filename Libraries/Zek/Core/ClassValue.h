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

    /** Makes cls the named class, telling the value's views. Message thread, as any change. */
    virtual void assignNamedClass (Class* cls) = 0;
};

} // namespace zek
