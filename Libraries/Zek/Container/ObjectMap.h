#pragma once

#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Container/Container.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Core/TemplateGeneratedClass.h"

#include <list>
#include <unordered_map>

namespace zek
{

class StringObject;

//==============================================================================
/**
    The reflected hash map from key objects to value objects, both owned by the map: each holds one
    reference for the map and has the map as parent. Keys are hashed with computeHash and are equal
    when each one's equals says so of the other; keys are unique under that equality.

    The key and value classes are the "key" and "value" attributes of the map's class
    (Map({key=String,value=Widget})), Object when absent. Iteration follows the table's own order.
*/
class ObjectMap : public Container
{
public:
    /** One (key, value) pair; hash is the key's computeHash when it entered the map. */
    struct Entry
    {
        Object* key = nullptr;
        Object* value = nullptr;
        juce::uint64 hash = 0;
    };

    using Entries = std::list<Entry>;

    ObjectMap() = default;
    /** Releases every entry without notification. */
    ~ObjectMap() override;

    //==============================================================================
    /** The value under a key equal to key, or null. */
    Object* find (const Object& key) const;
    /** Puts value under key, replacing the entry of an equal key; both are retained by the map. Giving
        the key or value object the map already holds for that entry keeps it alive. A key or value that
        is the map itself or one of its owners is refused, with an error to the current execution
        context; both then stay the caller's. */
    void set (Object* key, Object* value, bool notify);
    /** Removes the entry of an equal key, when there is one. */
    void remove (const Object& key, bool notify);
    /** Unlinks the entry (an iterator of getEntries()), releasing its value and then its key. */
    void eraseEntry (Entries::const_iterator entry, bool notify);
    /** The value under key; when absent, a clone of key gets a new value of the value class. */
    Object* getOrCreate (const Object& key);
    /** Takes over key (counted at 0): with an equal key present, key is destroyed and the present value
        returned; otherwise a new value of the value class is set under it (with notification). */
    Object* insertKey (Object* key, bool notify);

    Class* getKeyClass() const;
    Class* getValueClass() const;

    /** Whether the map still holds an entry with these very key and value objects, stored under
        hash; both are compared by address only, so they may be dangling pointers. */
    bool holdsEntry (const Object* key, const Object* value, juce::uint64 hash) const;

    /** Every entry of this map has an equal key in entries holding the very same value object. */
    bool hasSameEntries (const Entries& entries) const;
    const Entries& getEntries() const noexcept              { return entries; }

    //==============================================================================
    size_t size() const override                            { return entries.size(); }
    void clear (bool notify) override;
    bool equals (const Object& other) const override;
    bool equalsUnder (const Object& other, const ObjectPredicate& predicate) const override;
    /** "{key = value, key = value}". */
    juce::String toString() const override;
    void exportTo (ObjectExporter& exporter) const override;
    bool load (ObjectImporter& importer) override;

protected:
    void forEachOwned (const std::function<void (Object*)>& fn) const override;

private:
    Entries entries;
    std::unordered_multimap<juce::uint64, Entries::iterator> index;

    /** The entry of a key equal to key in a table, or end. */
    static Entries::const_iterator findIn (const Entries& table, const std::unordered_multimap<juce::uint64, Entries::iterator>& tableIndex,
                                           const Object& key, juce::uint64 hash);
    Entries::const_iterator findEntry (const Object& key) const;
    void addEntry (Object* key, Object* value, juce::uint64 hash);
    void unlink (Entries::const_iterator entry);
    void releaseEntries (Entries& taken);
    /** Detaches (when attached) and destroys an object that only a load created and nobody holds. */
    static void discardLoaded (Object* object, ObjectMap& map);
};

/** Whether two keys are the same key: each one's equals says so of the other. */
bool mapKeysEqual (const Object& a, const Object& b);

//==============================================================================
/** A map whose key and value classes are K and V; it gets its class Map({key=K,value=V}) from the
    variable declaration or the owner that holds it. */
template <class K, class V>
class Map : public ObjectMap
{
public:
    V* findValue (const K& key) const           { return dynamic_cast<V*> (find (key)); }
};

/** A map keyed by strings. */
template <class V>
class StringMap : public Map<StringObject, V>
{
};

/** The base of the maps keyed by weak pointers: it owns the clean-up trigger. When a key loses its
    object (the key's change reaches the map, which propagates its children's changes), the map
    fires cleanUpTrigger; performing it removes every entry whose key no longer resolves (the value
    is released) and, when it removed any, the map signals one change. Rendering or message thread,
    whichever owns the map. */
class WeakPointerMapBase : public ObjectMap
{
public:
    WeakPointerMapBase();

    /** Removes the entries whose key no longer resolves now, pending or not; one change
        notification when any went. Returns the number removed. */
    size_t removeDeadEntries();
    /** When the clean-up is pending: stops it and removes the dead entries. Nothing while the map
        loads (its keys resolve only once the whole State is read). */
    void performPendingCleanUp();
    /** Forgets a pending clean-up without performing it (after a load, whose keys resolve later). */
    void cancelPendingCleanUp();

    /** Calls fn for every entry, in the map's order, after performing a pending clean-up first
        and again before each step, so that fn never sees an entry whose key died; entries that
        fn (or a clean-up) removes are skipped. fn may change the map. */
    void forEachLiveEntry (const std::function<void (ObjectWeakPointer& key, Object* value)>& fn);

    void variableChanged (Object& variable, Object& changedObject) override;

    AsyncTrigger cleanUpTrigger;
};

/** A map keyed by weak pointers to K, owning values of class V (see WeakPointerMapBase). The key
    type is the weak pointer itself; entries whose pointer has no address are not exported. */
template <class K, class V>
class WeakPointerMap : public WeakPointerMapBase
{
public:
    /** The value stored under a weak pointer to target, or null. */
    V* findValue (K& target) const
    {
        const WeakPointer<K> key (&target);
        return dynamic_cast<V*> (find (key));
    }

    /** Puts value (taken over) under a new weak pointer to target, replacing the former entry. */
    void setValue (K& target, V* value, bool notify)    { set (new WeakPointer<K> (&target), value, notify); }

    /** Removes the entry of target, when there is one. */
    void removeValue (K& target, bool notify)
    {
        const WeakPointer<K> key (&target);
        remove (key, notify);
    }

    /** forEachLiveEntry with typed arguments: target (never null) and value (null for a value of
        another class, which is skipped). */
    void forEachValue (const std::function<void (K& target, V& value)>& fn)
    {
        forEachLiveEntry ([&fn] (ObjectWeakPointer& key, Object* value)
        {
            auto* target = dynamic_cast<K*> (key.get());
            auto* typed = dynamic_cast<V*> (value);

            if (target != nullptr && typed != nullptr)
                fn (*target, *typed);
        });
    }
};

/** A string-keyed map of any objects; its class is NamedObjectMap from the start. */
class NamedObjectMap : public StringMap<Object>
{
public:
    NamedObjectMap();
};

//==============================================================================
/** The meta-class "ObjectMap": base "Container". */
class ObjectMapClass : public CppClassOf<ObjectMap, ObjectMapClass>
{
public:
    ObjectMapClass() : CppClassOf ({ "Container" }) {}
};

/** The meta-class "NamedObjectMap": base "Map({key=String,value=Object})". */
class NamedObjectMapClass : public CppClassOf<NamedObjectMap, NamedObjectMapClass>
{
public:
    NamedObjectMapClass() : CppClassOf ({ "Map({key=String,value=Object})" }) {}
};

/** The generator "Map": parameters "key" and "value" (any classes); Map({key=K,value=V}) derives
    from ObjectMap and is named "List of %2s per %1". */
class MapClassGenerator : public DescribedTemplateClassGenerator
{
public:
    MapClassGenerator();
};

} // namespace zek
