#pragma once

#include "Zek/Atomic/AtomicValue.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ClassValue.h"

namespace zek
{

//==============================================================================
/**
    A value naming a class of the object model (or none), saved as a class expression: for instance
    the documentation class of a widget.

    Its value accessors are named setClass and getClass, like the object's own meta-class accessors of
    Object: on a ClassObject, getClass() gives the named class, and setClass with a Notify argument sets
    it. The object's meta-class stays reachable as Object::getClass() and through the one-argument
    setClass (which an Object reference calls too).
*/
class ClassObject : public Object,
                    public ClassValue
{
public:
    /** Names no class. */
    ClassObject() = default;
    /** Names that class (null: none). */
    explicit ClassObject (Class* initialClass) noexcept : value (initialClass) {}

    /** The named class, or null. */
    Class* getClass() const noexcept                { return value; }
    /** Stores the class when it differs from the stored one and then, when notify is yes, signals
        one change. */
    void setClass (Class* newClass, Notify notify);
    /** The object's own meta-class (see Object::setClass), not the named class. */
    void setClass (Class* newClass) override        { Object::setClass (newClass); }
    /** setClass (newClass, Notify::yes): a meta-class assigned to this value. */
    void assignNamedClass (Class* newClass) override    { setClass (newClass, Notify::yes); }

    //==============================================================================
    /** Gives the target this object's meta-class when it has none, then names this class in it
        (notifying). False for a target that is not a class object. */
    bool copyTo (Object& target) const override;
    /** The same class (pointer equality). */
    bool equals (const Object& other) const override;
    /** The class expression text ("OwnedVector(String)"), or "< None >". */
    juce::String toString() const override;
    /** The friendly name of its declaration in its parent; else that of the named class; else the
        generic name. */
    juce::String getName() const override;
    /** A class-expression State; nothing (a void State) when no class is named. */
    void exportTo (ObjectExporter& exporter) const override;
    /** A string names a class by its text (unknown or empty: none); a void State names none; any other
        State must be a class expression. */
    bool load (ObjectImporter& importer) override;

private:
    Class* value = nullptr;
};

/** The meta-class "ClassObject": base "Object", no attributes, no variables. */
class ClassObjectClass : public CppClassOf<ClassObject, ClassObjectClass>
{
public:
    ClassObjectClass();
};

} // namespace zek
