#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/VariableAddress.h"

namespace zek
{

//==============================================================================
/**
    The data of a non-owning reference: the target object (no reference is taken on it) and the
    address where it lives, which survives the target and is written to States.

    The base alone never observes its target: only ObjectWeakPointer learns when it is deleted.
*/
class ObjectWeakPointerBase : public Object
{
public:
    ObjectWeakPointerBase() = default;
    explicit ObjectWeakPointerBase (Class* cls) : Object (cls) {}
    /** Stores object as target without observing it. */
    explicit ObjectWeakPointerBase (Object* object) : target (object) {}
    ~ObjectWeakPointerBase() override;

    /** Both with a target: the same object; else, when either has an address, equal addresses; else
        true when neither has a target. */
    bool equals (const Object& other) const override;
    /** The address text ("launcher @1f.position"), computed from the target when not stored yet. */
    juce::String toString() const override;
    /** The address; a target without address is written as a native pointer, except into States. */
    void exportTo (ObjectExporter& exporter) const override;
    /** Reads what exportTo writes: void empties the pointer, an address is stored (the base resolves
        nothing, so the target is forgotten); a native pointer from a State is refused. */
    bool load (ObjectImporter& importer) override;

    /** The cached target, without resolving anything. */
    Object* getCachedTarget() const noexcept    { return target; }
    /** How many times the pointer began to observe a target: it changes with every new target, so
        that two objects cached one after the other at one address are told apart. */
    juce::uint32 getNumTargetsObserved() const noexcept     { return numTargetsObserved; }

protected:
    Object* target = nullptr;
    juce::uint32 numTargetsObserved = 0;
    VariableAddress address;

    /** The stored address, or the target's address when none is stored (nothing is stored). */
    VariableAddress computeAddress() const;
    /** Reads the address of a weak-pointer State into loaded, or sets isNil for a void State; refuses a
        native pointer (reported under where). False after an error. */
    static bool readAddress (ObjectImporter& importer, const char* where, VariableAddress& loaded, bool& isNil);
};

//==============================================================================
/**
    The reflected weak pointer: a variable declared "WeakPointer(Texture)" refers to a texture that
    something else owns.

    While the target is cached, the pointer observes it (its view part is in the target's views), so
    the target's deletion or detachment empties the pointer with one change notification. The address
    stays: a later get() finds whatever object then stands at that address (after an undo re-created
    it, or a mirror re-sent it). A resolved object of the wrong class is never returned.
*/
class ObjectWeakPointer : public ObjectWeakPointerBase, public View
{
public:
    /** The name of the template whose classes the typed forms (WeakPointer<T>) have. */
    static constexpr const char* templateName = "WeakPointer";

    ObjectWeakPointer();
    /** With a class and an initial target (set without notification). */
    ObjectWeakPointer (Class* cls, Object* object);
    /** With an initial target (set without notification). */
    explicit ObjectWeakPointer (Object* object);
    ObjectWeakPointer (const ObjectWeakPointer& other);
    ~ObjectWeakPointer() override;

    ObjectWeakPointer& operator= (const ObjectWeakPointer&) = delete;

    //==============================================================================
    /** The target: the cached one, else the object the address resolves to (observed from then on)
        when it is alive, attached and of the target class. Sends no change notification. A cached
        target is answered inline (dispatch loops and hit tests read pointers at every event). */
    Object* get()                           { return target != nullptr ? target : resolveTarget(); }
    bool isSet()                            { return get() != nullptr; }

    /** Points at object (no class check) and clears the stored address. */
    void set (Object* object, bool notify);

    /** Points at whatever stands at newAddress (with the class check of get()). */
    void setAddress (const VariableAddress& newAddress, bool notify);

    /** The stored address, computed from the cached target (in this pointer's space by default) when
        none is stored yet. */
    const VariableAddress& getAddress();

    /** No cached target and no stored address. */
    bool isNull() const noexcept            { return target == nullptr && address.isEmpty(); }
    /** getAddress() is empty, also when the cached target lies in no space. */
    bool isAddressEmpty()                   { return getAddress().isEmpty(); }

    /** Observes object and caches it as target. */
    void observeTarget (Object& object);
    /** Stops observing the cached target and forgets it; the address stays. */
    void forgetTarget();

    /** The class the target must inherit from: the "target" attribute of the pointer's class, else
        the class "Object". */
    Class* getTargetClass();

    //==============================================================================
    bool copyTo (Object& other) const override;
    bool load (ObjectImporter& importer) override;
    void detachVariablesFromSpace() override;

    // View: the pointer only watches its target go (its changes are nothing to it).
    void objectChanged (Object&, Object&) final {}
    void objectDetached (Object& object) override;
    void observedObjectDeleted (Object& object) override;

private:
    /** The target went away (deleted or detached): forget it and tell whoever watches the pointer. */
    void targetGone (Object& object);
    /** get() without a cached target: the object the stored address resolves to, checked. */
    Object* resolveTarget();
    /** What the stored address resolves to right now, or null. */
    Object* resolveAddress (bool& rewrite);
    /** Sends changed, then weakPointerChanged to the attachables of the old and new targets. */
    void notifyRepointed (Object* oldTarget, Object* newTarget);
};

/** Tells every attachable observing object, other than pointer itself, that pointer was repointed. */
void sendWeakPointerChanged (Object& object, ObjectWeakPointer& pointer);

//==============================================================================
/** The typed weak pointer of compiled code: its class is WeakPointer(T). */
template <class T>
class WeakPointer : public TypedForm<T, ObjectWeakPointer>
{
public:
    WeakPointer() = default;
    explicit WeakPointer (T* object) : TypedForm<T, ObjectWeakPointer> (object) {}

    T* get()                                { return dynamic_cast<T*> (ObjectWeakPointer::get()); }
    T* operator->()                         { return get(); }
    void set (T* object, bool notify)       { ObjectWeakPointer::set (object, notify); }
};

//==============================================================================
/** The meta-class "ObjectWeakPointerBase". */
class ObjectWeakPointerBaseClass : public CppClassOf<ObjectWeakPointerBase, ObjectWeakPointerBaseClass>
{
public:
    ObjectWeakPointerBaseClass() : CppClassOf ({ "Object" }) {}
};

/** The meta-class "ObjectWeakPointer": "target" = Object. */
class ObjectWeakPointerClass : public CppClassOf<ObjectWeakPointer, ObjectWeakPointerClass>
{
public:
    ObjectWeakPointerClass() : CppClassOf ({ "ObjectWeakPointerBase", false, { { "target", "Object" } } }) {}
};

/** The generator "WeakPointer": one parameter "target" (any class); its classes are named "%1 Selector". */
class WeakPointerClassGenerator : public DescribedTemplateClassGenerator
{
public:
    WeakPointerClassGenerator();
};

} // namespace zek
