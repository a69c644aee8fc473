#include "Flox/Command/ObjectClipboard.h"

#include "Zek/Core/Object.h"

#include <memory>
#include <mutex>

namespace flox
{

namespace
{
    std::mutex instanceLock;
    std::unique_ptr<ObjectClipboard> instance;
}

ObjectClipboard::~ObjectClipboard() = default;

ObjectClipboard& ObjectClipboard::getInstance()
{
    const std::lock_guard<std::mutex> guard (instanceLock);

    if (instance == nullptr)
        instance.reset (new ObjectClipboard());

    return *instance;
}

ObjectClipboard* ObjectClipboard::getInstanceWithoutCreating() noexcept
{
    const std::lock_guard<std::mutex> guard (instanceLock);
    return instance.get();
}

void ObjectClipboard::deleteInstance()
{
    std::unique_ptr<ObjectClipboard> old;

    {
        const std::lock_guard<std::mutex> guard (instanceLock);
        old = std::move (instance);
    }

    // Released outside the lock: the States go with it.
}

void ObjectClipboard::copyObjects (const juce::Array<zek::Object*>& objects)
{
    std::vector<zek::StatePtr> exported;

    for (auto* object : objects)
        if (object != nullptr)
            if (auto state = zek::Object::exportState (*object, true, true))
                exported.push_back (std::move (state));

    setStates (exported);
}

void ObjectClipboard::setStates (const std::vector<zek::StatePtr>& newStates)
{
    std::vector<zek::StatePtr> kept;

    for (const auto& state : newStates)
        if (state)
            kept.push_back (state);

    const juce::ScopedLock guard (lock);
    states.swap (kept);
}

std::vector<zek::StatePtr> ObjectClipboard::getStates() const
{
    const juce::ScopedLock guard (lock);
    return states;
}

bool ObjectClipboard::isEmpty() const
{
    const juce::ScopedLock guard (lock);
    return states.empty();
}

void ObjectClipboard::clear()
{
    std::vector<zek::StatePtr> old;
    const juce::ScopedLock guard (lock);
    states.swap (old);
}

} // namespace flox
