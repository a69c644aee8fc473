#pragma once

#include "Zek/Core/Library.h"

#include <array>
#include <atomic>
#include <vector>

namespace zek
{

class ExecutionContext;

//==============================================================================
/**
    Turns an object of one class into the value of an object of another class that cannot simply be
    assigned from it. Its class names the two classes with the attributes "source" and "target"
    (concrete converters derive from a generated Converter({source=..., target=...}) class).
    One instance of every concrete converter class lives in ObjectConverters.
*/
class ObjectConverter : public Object
{
public:
    ObjectConverter() = default;
    ~ObjectConverter() override = default;

    /** The class attribute "target" of the converter's class (cached), or null. */
    virtual Class* getTargetClass();
    /** The boolean class attribute "secret", false when absent. */
    virtual bool isSecret();
    /** Whether converting that source is offered only as a secret choice: isSecret() unless a
        converter tells its sources apart. */
    virtual bool isSecret (Object& /*source*/)      { return isSecret(); }
    /** True unless a converter refuses particular objects of its source class. */
    virtual bool canConvert (Object& /*object*/)     { return true; }
    /** Converts source into target, reporting to context; true on success. */
    virtual bool convert (ExecutionContext& context, Object& source, Object& target) = 0;

    /** Also forgets the cached target class. */
    void setClass (Class* newClass) override;

    /** The class attribute "source" of the converter's class (cached), or null. */
    Class* getSourceClass();

private:
    Class* sourceClass = nullptr;
    Class* targetClass = nullptr;
};

//==============================================================================
/**
    A converter between two compiled classes: convert and canConvert hand the objects over already
    cast, so a concrete converter only writes the typed forms. Objects of other compiled types are
    refused (a mismatched call is a caller's mistake, reported by a jassert in debug builds).
*/
template <class S, class T>
class Converter : public ObjectConverter
{
public:
    /** Converts source into target, reporting to context; true on success. */
    virtual bool convertTyped (ExecutionContext& context, S& source, T& target) = 0;
    /** True unless this converter refuses that particular source; true by default. */
    virtual bool canConvertTyped (S& /*source*/)    { return true; }

    bool convert (ExecutionContext& context, Object& source, Object& target) override
    {
        auto* typedSource = dynamic_cast<S*> (&source);
        auto* typedTarget = dynamic_cast<T*> (&target);
        jassert (typedSource != nullptr && typedTarget != nullptr);

        return typedSource != nullptr && typedTarget != nullptr && convertTyped (context, *typedSource, *typedTarget);
    }

    bool canConvert (Object& object) override
    {
        auto* typedSource = dynamic_cast<S*> (&object);
        return typedSource != nullptr && canConvertTyped (*typedSource);
    }
};

/** The meta-class "ObjectConverter" (abstract). */
class ObjectConverterClass : public CppClassOf<ObjectConverter, ObjectConverterClass>
{
public:
    ObjectConverterClass() : CppClassOf ({ "Object", true }) {}
};

//==============================================================================
/**
    The process-wide list of converters: one instance of every concrete class that inherits from
    "ObjectConverter", in declaration order. The core library hands it to the class registry, which
    owns it from then on; it follows the classes as they are declared and undeclared.
*/
class ObjectConverters : public AutoDeclaredSingletons
{
public:
    ObjectConverters();
    /** Clears the process-wide reference when it is this list. */
    ~ObjectConverters() override;

    /** The process-wide list, created on first use; null only for a call made during its creation. */
    static ObjectConverters* getInstance();
    /** The process-wide list if it exists, without creating it. */
    static ObjectConverters* getInstanceWithoutCreating() noexcept;

    /** Hands the list made by getInstance to a new owner (the core library gives it to the class
        registry); the list stays the process-wide one until it is deleted. Null when another owner
        already has it. */
    static std::unique_ptr<ObjectConverters> takeOwnership();

    //==============================================================================
    /** The first converter, in declaration order, that turns object into an object of targetClass:
        the object's class inherits from the converter's source class, the converter's target class
        is compatible with targetClass (isCompatibleClass) and the converter accepts the object.
        Null when none does. */
    ObjectConverter* findConverter (Object& object, Class* targetClass) const;
    /** Whether findConverter finds one. */
    bool hasConverter (Object& object, Class* targetClass) const    { return findConverter (object, targetClass) != nullptr; }
    /** The first converter whose own class inherits from cls, or null. */
    ObjectConverter* findConverterOfClass (Class* cls) const;
    /** Appends every converter whose source class the object's class inherits from and that accepts
        the object, whatever its target class. */
    void getConvertersFrom (Object& object, std::vector<ObjectConverter*>& list) const;
    /** Appends every converter that findConverter would accept, in declaration order. */
    void getConverters (Object& object, Class* targetClass, std::vector<ObjectConverter*>& list) const;

    /** Whether a converter producing class a can serve a request for class b: a inherits from b, or
        both are instances of the same template whose class parameters are compatible in turn
        (parameters that are not classes are not compared). */
    static bool isCompatibleClass (Class* a, Class* b);

protected:
    void classesChanged() override;

private:
    /** Whether converter turns object into targetClass (null targetClass: any target). */
    static bool matches (ObjectConverter& converter, Object& object, Class* targetClass);

    // The instances as converters, in the same order, cast once when the classes change: every
    // conversion of a value walks this list.
    std::vector<ObjectConverter*> converters;

    // Classes that inherit from no converter's source class, so that findConverter answers them at
    // once: most conversions (a number into a number) have no converter at all. A slot per hash of
    // the class; a class that loses its slot to another is simply looked up again. Emptied whenever
    // a class is declared or undeclared. Atomic: conversions run on several threads.
    static constexpr size_t numClassesWithoutConverters = 64;
    mutable std::array<std::atomic<Class*>, numClassesWithoutConverters> classesWithoutConverters {};

    std::atomic<Class*>& slotWithoutConverters (const Class& cls) const noexcept;
    /** findConverter past its cache of classes without converters: the walk of the converters,
        which fills that cache when none starts from objectClass. Kept apart so that the answer from
        the cache, the case of nearly every call, saves no registers for the walk. */
    ObjectConverter* searchConverter (Object& object, Class& objectClass, Class* targetClass, std::atomic<Class*>& slot) const;
};

} // namespace zek
