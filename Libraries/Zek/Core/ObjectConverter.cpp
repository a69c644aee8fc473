/*
 * Finds the converter that can turn an object into a wanted class. Each converter reads its source
 * and target classes from its own class's attributes; the process-wide list keeps its instances as
 * plain pointers, which classesChanged rebuilds along with emptying the cache of classes without
 * converters. findConverter asks that cache first, then walks the list, where matches tests source
 * class, target class and the converter's own say, in that order. The list is created lazily and
 * owned by a local holder until takeOwnership moves it out.
 */
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/ProcessSingleton.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/CompilerHints.h"

namespace zek
{

//==============================================================================
Class* ObjectConverter::getTargetClass()
{
    // Only a class that was found is remembered: while the attribute or the converter's own class
    // is missing, each call looks again.
    if (targetClass == nullptr)
        if (auto* cls = getClass())
            targetClass = cls->getClassAttribute ("target", nullptr);

    return targetClass;
}

Class* ObjectConverter::getSourceClass()
{
    if (sourceClass == nullptr)
        if (auto* cls = getClass())
            sourceClass = cls->getClassAttribute ("source", nullptr);

    return sourceClass;
}

bool ObjectConverter::isSecret()
{
    auto* cls = getClass();
    return cls != nullptr && cls->getBooleanAttribute ("secret", false);
}

void ObjectConverter::setClass (Class* newClass)
{
    Object::setClass (newClass);
    targetClass = nullptr;
}

//==============================================================================
namespace
{
    ProcessSingleton<ObjectConverters>& convertersSlot()
    {
        // A function-local static is built on first use, so callers running during static
        // initialisation still find it constructed.
        static ProcessSingleton<ObjectConverters> slot;
        return slot;
    }

    /** Owns the list made by getInstance until the core library hands it to the registry, so that a
        list nobody took over is still freed at exit. Guarded by the slot's lock. */
    std::unique_ptr<ObjectConverters>& unownedConverters()
    {
        static std::unique_ptr<ObjectConverters> holder;
        return holder;
    }
}

ObjectConverters::ObjectConverters() : AutoDeclaredSingletons ("ObjectConverter")
{
}

ObjectConverters::~ObjectConverters()
{
    auto* self = this;
    // A local copy is needed because a failed exchange overwrites the expected value. Destroying a
    // list that is not the registered one leaves the slot alone.
    convertersSlot().instance.compare_exchange_strong (self, nullptr);
}

ObjectConverters* ObjectConverters::getInstance()
{
    return convertersSlot().getOrCreate ([]
    {
        auto created = std::make_unique<ObjectConverters>();
        auto* list = created.get();
        // Moving the unique_ptr leaves the object where it is, so the raw pointer returned below
        // stays valid.
        unownedConverters() = std::move (created);
        return list;
    });
}

ObjectConverters* ObjectConverters::getInstanceWithoutCreating() noexcept
{
    return convertersSlot().get();
}

std::unique_ptr<ObjectConverters> ObjectConverters::takeOwnership()
{
    // Makes sure there is a list to hand over. Moving it out below empties the holder, which is
    // why a second call gets null.
    getInstance();

    const juce::ScopedLock sl (convertersSlot().lock);
    return std::move (unownedConverters());
}

//==============================================================================
namespace
{
    Class* resolveParameterClass (const StatePtr& parameter)
    {
        // Null here makes the compatibility test fail, since it refuses a null class on either
        // side.
        if (parameter == nullptr || parameter->getType() != State::Type::classExpression)
            return nullptr;

        auto* registry = ClassRegistry::getInstance();
        return registry != nullptr ? registry->resolve (parameter->getClassExpressionValue()) : nullptr;
    }

    // How deep nested template parameters are followed; class expressions are finite, this only
    // bounds the walk should a registry ever hand back a cyclic one.
    constexpr int maxParameterDepth = 64;

    bool isCompatibleClassAtDepth (Class* a, Class* b, int depth)
    {
        // A single class parameter is followed by looping, a list by recursion; both raise depth,
        // so the limit covers them together.
        for (;;)
        {
            if (a == nullptr || b == nullptr || depth > maxParameterDepth)
                return false;

            if (a->inheritsFrom (b))
                return true;

            auto* ea = a->getExpression();
            auto* eb = b->getExpression();

            // Only the expressions of a and b themselves are compared here, not those of their
            // base classes.
            if (ea == nullptr || eb == nullptr
                 || ea->getKind() != ClassExpression::Kind::templateInstance
                 || eb->getKind() != ClassExpression::Kind::templateInstance
                 || ea->getName() != eb->getName())
                return false;

            const auto& pa = ea->getParameters();
            const auto& pb = eb->getParameters();

            if (pa == nullptr || pb == nullptr)
                return false;

            // One class parameter each: the question moves down to the parameters.
            if (pa->getType() == State::Type::classExpression && pb->getType() == State::Type::classExpression)
            {
                // For example, Array(Sub) against Array(Base) comes round again as Sub against
                // Base, and succeeds through inheritsFrom.
                a = resolveParameterClass (pa);
                b = resolveParameterClass (pb);
                ++depth;
                continue;
            }

            if (pa->getType() != State::Type::variables || pb->getType() != State::Type::variables)
                return false;

            // A list of parameters: each class parameter of a against b's at the same position;
            // parameters that are not classes (numbers, texts) are not compared.
            const auto n = pa->getNumVariables();

            // The walk follows a's parameters, so extra ones in b are ignored. With a = T(Sub, 3)
            // and b = T(Base, 5), position 0 compares Sub with Base, position 1 is skipped as a
            // number, and the result is true.
            for (int i = 0; i < n; ++i)
            {
                const auto mine = pa->getVariableValue (i);

                if (mine == nullptr || mine->getType() != State::Type::classExpression)
                    continue;

                if (i >= pb->getNumVariables())
                    return false;

                // If b has something other than a class at this position, it resolves to null and
                // the whole comparison fails.
                if (! isCompatibleClassAtDepth (resolveParameterClass (mine), resolveParameterClass (pb->getVariableValue (i)), depth + 1))
                    return false;
            }

            return true;
        }
    }
}

bool ObjectConverters::isCompatibleClass (Class* a, Class* b)
{
    return isCompatibleClassAtDepth (a, b, 0);
}

bool ObjectConverters::matches (ObjectConverter& converter, Object& object, Class* targetClass)
{
    auto* objectClass = object.getClass();

    if (objectClass == nullptr || ! objectClass->inheritsFrom (converter.getSourceClass()))
        return false;

    if (targetClass != nullptr && ! isCompatibleClass (converter.getTargetClass(), targetClass))
        return false;

    // Asked last, so canConvert only sees objects whose class has already passed the source test.
    return converter.canConvert (object);
}

void ObjectConverters::classesChanged()
{
    // The pointers are borrowed from the singleton instances, so they must be rebuilt whenever
    // those change, before any further lookup.
    converters.clear();

    for (int i = 0; i < getNumInstances(); ++i)
        if (auto* converter = dynamic_cast<ObjectConverter*> (getInstanceAt (i)))
            converters.push_back (converter);

    // A class's bases, and the classes at an address, change only as classes come and go.
    for (auto& slot : classesWithoutConverters)
        slot.store (nullptr, std::memory_order_relaxed);
}

std::atomic<Class*>& ObjectConverters::slotWithoutConverters (const Class& cls) const noexcept
{
    // Classes are heap objects of a few hundred bytes: the low bits of their addresses say little.
    const auto address = (juce::uint64) reinterpret_cast<juce::pointer_sized_uint> (&cls);
    // Drops the low 6 bits and mixes in higher ones. Address 0x12340 gives 0x48D ^ 0x12 = 0x49F,
    // which is 1183, and modulo 64 that is slot 31.
    return classesWithoutConverters[(size_t) ((address >> 6) ^ (address >> 12)) % numClassesWithoutConverters];
}

ObjectConverter* ObjectConverters::findConverter (Object& object, Class* targetClass) const
{
    if (targetClass == nullptr)
        return nullptr;

    auto* objectClass = object.getClass();

    if (objectClass == nullptr)
        return nullptr;

    auto& slot = slotWithoutConverters (*objectClass);

    // The stored pointer is only compared, never followed, and no other data is published through
    // it, so relaxed order is enough. A hit holds for every target class, as it depends on the
    // source side alone.
    if (slot.load (std::memory_order_relaxed) == objectClass)
        return nullptr;

    return searchConverter (object, *objectClass, targetClass, slot);
}

ZEK_NOINLINE ObjectConverter* ObjectConverters::searchConverter (Object& object, Class& objectClass, Class* targetClass,
                                                    std::atomic<Class*>& slot) const
{
    bool anyFromClass = false;

    for (auto* converter : converters)
    {
        if (! objectClass.inheritsFrom (converter->getSourceClass()))
            continue;

        // Set before matches is asked: a refusal there may be due to this target or this
        // particular object, so it must not mark the whole class as having no converter.
        anyFromClass = true;

        if (matches (*converter, object, targetClass))
            return converter;
    }

    // Overwrites whatever class held the slot; the displaced one just takes the full walk next
    // time.
    if (! anyFromClass)
        slot.store (&objectClass, std::memory_order_relaxed);

    return nullptr;
}

ObjectConverter* ObjectConverters::findConverterOfClass (Class* cls) const
{
    if (cls == nullptr)
        return nullptr;

    for (auto* converter : converters)
        if (auto* converterClass = converter->getClass())
            if (converterClass->inheritsFrom (cls))
                return converter;

    return nullptr;
}

void ObjectConverters::getConvertersFrom (Object& object, std::vector<ObjectConverter*>& list) const
{
    // The null target makes matches skip its target test. Results are added to what the list
    // already holds.
    for (auto* converter : converters)
        if (matches (*converter, object, nullptr))
            list.push_back (converter);
}

void ObjectConverters::getConverters (Object& object, Class* targetClass, std::vector<ObjectConverter*>& list) const
{
    // Without this return, matches would read a null target as any target and append converters
    // that findConverter refuses.
    if (targetClass == nullptr)
        return;

    for (auto* converter : converters)
        if (matches (*converter, object, targetClass))
            list.push_back (converter);
}

} // namespace zek
