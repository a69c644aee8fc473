#include "Zek/Core/ObjectConverter.h"

#include "Zek/Core/ClassRegistry.h"

namespace zek
{

//==============================================================================
Class* ObjectConverter::getTargetClass()
{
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
    std::atomic<ObjectConverters*> convertersInstance { nullptr };

    juce::CriticalSection& convertersGlobalLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

    bool convertersBeingCreated = false;

    /** Owns the list made by getInstance until the core library hands it to the registry, so that a
        list nobody took over is still freed at exit. Guarded by convertersGlobalLock. */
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
    convertersInstance.compare_exchange_strong (self, nullptr);
}

ObjectConverters* ObjectConverters::getInstance()
{
    if (auto* c = convertersInstance.load (std::memory_order_acquire))
        return c;

    const juce::ScopedLock sl (convertersGlobalLock());

    if (auto* c = convertersInstance.load (std::memory_order_acquire))
        return c;

    if (convertersBeingCreated)
        return nullptr;

    convertersBeingCreated = true;
    auto created = std::make_unique<ObjectConverters>();
    convertersInstance.store (created.get(), std::memory_order_release);
    unownedConverters() = std::move (created);
    convertersBeingCreated = false;

    return convertersInstance.load (std::memory_order_acquire);
}

ObjectConverters* ObjectConverters::getInstanceWithoutCreating() noexcept
{
    return convertersInstance.load (std::memory_order_acquire);
}

std::unique_ptr<ObjectConverters> ObjectConverters::takeOwnership()
{
    getInstance();

    const juce::ScopedLock sl (convertersGlobalLock());
    return std::move (unownedConverters());
}

} // namespace zek
