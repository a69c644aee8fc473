#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/ProcessSingleton.h"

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
    ProcessSingleton<ObjectConverters>& convertersSlot()
    {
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
    convertersSlot().instance.compare_exchange_strong (self, nullptr);
}

ObjectConverters* ObjectConverters::getInstance()
{
    return convertersSlot().getOrCreate ([]
    {
        auto created = std::make_unique<ObjectConverters>();
        auto* list = created.get();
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
    getInstance();

    const juce::ScopedLock sl (convertersSlot().lock);
    return std::move (unownedConverters());
}

} // namespace zek
