#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace zek
{

//==============================================================================
/**
    The global slot of a process-wide object (the class registry, the top-level library, the converter
    list): read without locking once it is set, created under its own lock on first use.

    busy tells a re-entrant request, made while the object is being created or deleted, that there is
    no object to hand out, rather than letting it build a second one. Keep one as a function-local or
    namespace-scope static; its members are used by the owner's create and delete functions.
*/
template <class Type>
struct ProcessSingleton
{
    /** The object, made by create() under the lock on first use; null for a re-entrant request. */
    template <class Create>
    Type* getOrCreate (Create&& create)
    {
        if (auto* existing = instance.load (std::memory_order_acquire))
            return existing;

        const juce::ScopedLock sl (lock);

        if (auto* existing = instance.load (std::memory_order_acquire))
            return existing;

        if (busy)
            return nullptr;

        busy = true;
        Type* created = create();
        instance.store (created, std::memory_order_release);
        busy = false;
        return created;
    }

    /** The object if it exists, without creating it. */
    Type* get() const noexcept      { return instance.load (std::memory_order_acquire); }

    std::atomic<Type*> instance { nullptr };
    juce::CriticalSection lock;
    bool busy = false;    // guarded by lock
};

} // namespace zek
