#pragma once

#include "Zek/Core/Library.h"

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
};

} // namespace zek
