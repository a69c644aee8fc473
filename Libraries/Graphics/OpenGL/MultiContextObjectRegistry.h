#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

namespace graphics
{

class NativeGraphicsContext;

//==============================================================================
/**
    The per-native-context objects of a graphics context's multi-context objects (frame buffers,
    buffer arrays): GL does not share them between native contexts, so each native context that uses
    a multi-context object gets its own, made on first use and deleted on that same native context.

    The registry holds a share of every multi-context object it has objects for; once it is the only
    holder left, a collection on a native context deletes that context's object of it. Guarded by a
    lock of its own: every thread that renders with the graphics context uses it.

    ContextObject has release(), which deletes its GL object on the calling thread's native context.
*/
template <class SharedObject, class ContextObject>
class MultiContextObjectRegistry
{
public:
    MultiContextObjectRegistry() = default;

    /** Drops every entry (their objects' destructors run on the calling thread). */
    ~MultiContextObjectRegistry()
    {
        const juce::ScopedLock scope (lock);
        entries.clear();
    }

    /** The object of shared on native, made by make() when missing (after a collection on native
        when shared is new to the registry); null, and nothing stored, when make() gives none. */
    template <class Factory>
    ContextObject* findOrCreate (const std::shared_ptr<SharedObject>& shared, NativeGraphicsContext& native, Factory&& make)
    {
        const juce::ScopedLock scope (lock);
        auto found = entries.find (shared);

        if (found == entries.end())
        {
            collect (native, true);
            found = entries.emplace (shared, PerContext()).first;
        }

        auto& perContext = found->second;
        auto slot = perContext.find (&native);

        if (slot == perContext.end())
        {
            auto made = make();

            if (made == nullptr)
            {
                if (perContext.empty())
                    entries.erase (found);

                return nullptr;
            }

            slot = perContext.emplace (&native, std::move (made)).first;
        }

        return slot->second.get();
    }

    /** Deletes native's objects of the multi-context objects the registry alone holds; drops the
        entries left without objects. Runs with native current. */
    void collectReleased (NativeGraphicsContext& native)    { collect (native, true); }
    /** The same for every entry, held elsewhere or not. */
    void releaseContext (NativeGraphicsContext& native)     { collect (native, false); }

    int getNumEntries() const
    {
        const juce::ScopedLock scope (lock);
        return (int) entries.size();
    }

    /** How many native contexts have an object of shared. */
    int getNumContextObjects (const SharedObject& shared) const
    {
        const juce::ScopedLock scope (lock);

        for (auto& [key, perContext] : entries)
            if (key.get() == &shared)
                return (int) perContext.size();

        return 0;
    }

private:
    using PerContext = std::map<NativeGraphicsContext*, std::unique_ptr<ContextObject>>;

    juce::CriticalSection lock;
    std::map<std::shared_ptr<SharedObject>, PerContext> entries;

    void collect (NativeGraphicsContext& native, bool onlyReleased)
    {
        const juce::ScopedLock scope (lock);

        for (auto entry = entries.begin(); entry != entries.end();)
        {
            if (! onlyReleased || entry->first.use_count() == 1)
            {
                const auto object = entry->second.find (&native);

                if (object != entry->second.end())
                {
                    object->second->release();
                    entry->second.erase (object);
                }
            }

            if (entry->second.empty())
                entry = entries.erase (entry);
            else
                ++entry;
        }
    }

    JUCE_DECLARE_NON_COPYABLE (MultiContextObjectRegistry)
};

} // namespace graphics
