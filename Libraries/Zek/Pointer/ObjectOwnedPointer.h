#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectPointerBase.h"

namespace zek
{

/** The class OwnedPointer(cls), or null when cls is null. */
Class* getOwnedPointerClass (const Class* cls);

//==============================================================================
/**
    The reflected object that owns at most one other object. The held object has the pointer as its
    parent, lives in the pointer's space, is copied, compared, exported and loaded with it, and is
    released when the pointer lets it go or is destroyed. The pointer holds one reference on it.
*/
class ObjectOwnedPointer : public ObjectPointerBase
{
public:
    /** The name of the template whose classes the typed forms (OwnedPointer<T>) have. */
    static constexpr const char* templateName = "OwnedPointer";

    /** An object of that class; then set (object, notify = true). */
    ObjectOwnedPointer (Class* cls, Object* object);
    /** set (object, notify = false). */
    explicit ObjectOwnedPointer (Object* object);
    /** An empty pointer. */
    ObjectOwnedPointer();
    /** Drops the reference on the held object (destroying it when it was the last one). */
    ~ObjectOwnedPointer() override;

    /** Holds object (may be null) instead of the current one; nothing when it is already held. The
        pointer itself or one of its owners is refused (an error to the current execution context). */
    void set (Object* object, bool notify) override;
    /** Gives the object up without destroying it (the caller now owns it); null when empty. */
    Object* release();

    /** The "target" class attribute of the pointer's class, else Object's class; cached. */
    Class* getTargetClass();
    /** Makes this pointer an OwnedPointer(cls) (ObjectOwnedPointer with null) for pointers made at run time. */
    void setTargetClass (Class* cls);

    //==============================================================================
    void setClass (Class* newClass) override;
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    bool equalsUnder (const Object& other, const ObjectPredicate& predicate) const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;
    void attachVariables() override;
    /** The held object is known by the pointer's own name. */
    juce::String getHeldObjectName (const Object& held) const override;

private:
    Class* targetClass = nullptr;
};

//==============================================================================
/** An owned pointer with a fixed target class T; its class is OwnedPointer(T). */
template <class T>
class OwnedPointer : public TypedForm<T, ObjectOwnedPointer>
{
public:
    OwnedPointer() = default;
    explicit OwnedPointer (T* o) : TypedForm<T, ObjectOwnedPointer> (o) {}

    T* get() const noexcept                 { return static_cast<T*> (ObjectOwnedPointer::get()); }
    T* operator->() const noexcept          { return get(); }
    T* release()                            { return static_cast<T*> (ObjectOwnedPointer::release()); }
    void set (T* o, bool notify)            { ObjectOwnedPointer::set (o, notify); }
};

//==============================================================================
/** The meta-class "ObjectOwnedPointer". */
class ObjectOwnedPointerClass : public PointerClassOf<ObjectOwnedPointer, ObjectOwnedPointerClass>
{
};

/** The generator "OwnedPointer": one parameter "target" (any class); its classes are named "Child %1". */
class OwnedPointerClassGenerator : public DescribedTemplateClassGenerator
{
public:
    OwnedPointerClassGenerator();
};

} // namespace zek
