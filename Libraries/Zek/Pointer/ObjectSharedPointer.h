#pragma once

#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace zek
{

//==============================================================================
/**
    The reflected pointer to an object that several holders keep alive together: every shared pointer
    holds one reference, and copying a shared pointer shares the object instead of cloning it.
*/
class ObjectSharedPointer : public ObjectPointerBase
{
public:
    /** The name of the template whose classes the typed forms (SharedPointer<T>) have. */
    static constexpr const char* templateName = "SharedPointer";

    /** set (object, notify = true). */
    ObjectSharedPointer (Class* cls, Object* object);
    /** set (object, notify = false). */
    explicit ObjectSharedPointer (Object* object);
    ObjectSharedPointer();
    /** Drops this pointer's reference (destroying the object when it was the last). */
    ~ObjectSharedPointer() override;

    /** Shares object (may be null); an object that already has an owner keeps it as its parent. The
        pointer itself or one of its owners is refused (an error to the current execution context). */
    void set (Object* object, bool notify) override;

    /** The "target" class attribute of the pointer's class, else Object's class (not cached). */
    Class* getTargetClass();

    //==============================================================================
    bool copyTo (Object& target) const override;
    bool equals (const Object& other) const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;
    void attachVariables() override;
};

/** A shared pointer with a fixed target class T; its class is SharedPointer(T). */
template <class T>
class SharedPointer : public TypedForm<T, ObjectSharedPointer>
{
public:
    SharedPointer() = default;
    explicit SharedPointer (T* o) : TypedForm<T, ObjectSharedPointer> (o) {}

    T* get() const noexcept                 { return static_cast<T*> (ObjectSharedPointer::get()); }
    T* operator->() const noexcept          { return get(); }
    void set (T* o, bool notify)            { ObjectSharedPointer::set (o, notify); }
};

//==============================================================================
/** The meta-class "ObjectSharedPointer". */
class ObjectSharedPointerClass : public PointerClassOf<ObjectSharedPointer, ObjectSharedPointerClass>
{
};

/** The generator "SharedPointer": one parameter "target" (any class); its classes are named "Shared %1". */
class SharedPointerClassGenerator : public DescribedTemplateClassGenerator
{
public:
    SharedPointerClassGenerator();
};

} // namespace zek
