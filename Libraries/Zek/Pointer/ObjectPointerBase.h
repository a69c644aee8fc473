#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

/** True when object is non-null, its parent is owner and exactly one holder counts it: the holders
    use it to decide whether what they hold goes with them (detach, dying). */
bool isOwnedOnlyBy (const Object* object, const Object* owner);

//==============================================================================
/**
    What owned and shared pointers share: the one object they hold and count a reference on, how
    they take another one, print it, load it, and what becomes of an object that only they hold when
    they leave their space or die. Not a reflected class: its objects have the classes of
    ObjectOwnedPointer and ObjectSharedPointer. The thread of the pointer's owner.
*/
class ObjectPointerBase : public Object
{
public:
    /** Holds object (may be null) instead of the current one; nothing when it is already held. The
        pointer itself or one of its owners is refused (an error to the current execution context). */
    virtual void set (Object* object, bool notify) = 0;
    bool isSet() const noexcept         { return object != nullptr; }
    Object* get() const noexcept        { return object; }

    //==============================================================================
    /** "nil", or the held object's text between angle brackets. */
    juce::String toString() const override;
    void detachVariablesFromSpace() override;
    void markDying() override;

protected:
    ObjectPointerBase() = default;
    explicit ObjectPointerBase (Class* cls) : Object (cls) {}

    /** Who becomes the parent of a newly held object that is not attached in the pointer's space. */
    enum class Adoption
    {
        always,         ///< the pointer, in every case: it owns what it holds
        whenOrphan      ///< the pointer when the object has no parent: an owner elsewhere keeps it
    };

    /** set: selfHoldingError is the error reported when object is the pointer or one of its owners. */
    void hold (Object* newObject, bool notify, Adoption adoption, const char* selfHoldingError);
    /** Empties the pointer without notification: clears the held object's parent when it is still
        this pointer and drops the reference. */
    void dropHeld (bool deleteIfZero);
    /** Reads the current State as the object to hold (of class target) and holds it, notified. */
    bool loadHeld (ObjectImporter& importer, Class* target);
    /** The "target" class attribute of the pointer's class, else Object's class. */
    Class* findTargetClass();

    Object* object = nullptr;
};

//==============================================================================
/** The meta-class of a pointer type: base "Object", not animatable, attribute "target" = Object. */
template <class PointerType, class SelfType>
class PointerClassOf : public CppClassOf<PointerType, SelfType>
{
public:
    PointerClassOf() : CppClassOf<PointerType, SelfType> ({ "Object" }) {}

    void declareAttributes (ExecutionContext& context) override
    {
        this->declareAttribute ("animatable", makeState (false));
        this->declareAttribute (context, "target", "Object");
    }
};

} // namespace zek
