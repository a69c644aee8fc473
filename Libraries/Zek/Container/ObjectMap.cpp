/*
 * Keeps key and value objects in a list, in order of insertion, beside a hash index whose items
 * are iterators into that list. The two must change together: addEntry fills both, eraseEntry
 * empties both, and clear and load detach the whole list before releasing its objects. Lookups go
 * through findIn, which narrows by hash and decides by equality. The variant with weak-pointer
 * keys adds a trigger that gathers dying keys into one later sweep.
 */
#include "Zek/Container/ObjectMap.h"

#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace zek
{

namespace
{
    bool valuesEqual (const Object* a, const Object* b)
    {
        if (a == b)
            return true;

        return a != nullptr && b != nullptr && a->equals (*b);
    }

    using Index = std::unordered_multimap<juce::uint64, std::list<ObjectMap::Entry>::iterator>;

    // The table starts with this many buckets and grows as the standard map does.
    constexpr size_t initialBuckets = 8;
}

bool mapKeysEqual (const Object& a, const Object& b)
{
    // equals is asked in both directions because two classes may answer it differently, and the
    // result must not depend on which key is the stored one.
    return &a == &b || (a.equals (b) && b.equals (a));
}

//==============================================================================
ObjectMap::~ObjectMap()
{
    clear (false);
}

// Takes the table as an argument so that load can search a detached list with its own index.
// Different keys may share a hash, so equality settles each candidate. A miss returns the end of
// the table passed in and must be compared with that one.
ObjectMap::Entries::const_iterator ObjectMap::findIn (const Entries& table, const Index& tableIndex,
                                                      const Object& key, juce::uint64 hash)
{
    const auto range = tableIndex.equal_range (hash);

    for (auto it = range.first; it != range.second; ++it)
        if (it->second->key != nullptr && mapKeysEqual (*it->second->key, key))
            return it->second;

    return table.end();
}

ObjectMap::Entries::const_iterator ObjectMap::findEntry (const Object& key) const
{
    if (entries.empty())
        return entries.end();

    return findIn (entries, index, key, key.computeHash());
}

// Null means either no entry or an entry with a null value.
Object* ObjectMap::find (const Object& key) const
{
    const auto entry = findEntry (key);
    return entry != entries.end() ? entry->value : nullptr;
}

// Only files the pair: the caller must already have retained both objects and made sure that no
// equal key is present. List iterators stay valid while other entries come and go, which is why
// the index can store them.
void ObjectMap::addEntry (Object* key, Object* value, juce::uint64 hash)
{
    if (index.bucket_count() < initialBuckets)
        index.rehash (initialBuckets);

    entries.push_back ({ key, value, hash });
    index.emplace (hash, std::prev (entries.end()));
}

// Must run before the entry leaves the list, since it reads the entry. The stored hash is used, so
// the entry is found even if its key would now hash differently.
void ObjectMap::unlink (Entries::const_iterator entry)
{
    const auto range = index.equal_range (entry->hash);

    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second == entry)
        {
            index.erase (it);
            break;
        }
    }
}

void ObjectMap::set (Object* key, Object* value, bool notify)
{
    jassert (key != nullptr);

    if (key == nullptr)
        return;

    // The map itself or one of its owners: holding it would make the map its own owner.
    if (wouldOwnItself (*this, key) || wouldOwnItself (*this, value))
    {
        getCurrentExecutionContext().error ("A map cannot hold itself or one of its owners (in ObjectMap::set)");
        return;
    }

    // Taken before the old entry goes: the caller may give back the very key or value that entry
    // holds, which its release would otherwise destroy.
    retainOwnedElement (key, *this);
    retainOwnedElement (value, *this);

    const auto hash = key->computeHash();
    const auto present = findIn (entries, index, *key, hash);

    // Erased silently, so a replacement signals one change at most. The new pair is appended, so a
    // replaced key moves to the end: setting a again in a, b gives b, a.
    if (present != entries.end())
        eraseEntry (present, false);

    // The release of the old entry cleared the parent of an object that stays.
    key->setParent (this);

    if (value != nullptr)
        value->setParent (this);

    addEntry (key, value, hash);

    if (notify)
        changed();
}

void ObjectMap::remove (const Object& key, bool notify)
{
    const auto entry = findEntry (key);

    if (entry != entries.end())
        eraseEntry (entry, notify);
}

void ObjectMap::eraseEntry (Entries::const_iterator entry, bool notify)
{
    // Copied out because the entry leaves index and list before its objects are released; code
    // that runs during the release no longer finds it in the map.
    auto key = entry->key;
    auto value = entry->value;

    unlink (entry);
    entries.erase (entry);

    releaseOwnedElement (value, *this);
    releaseOwnedElement (key, *this);

    if (notify)
        changed();
}

// A key stored with a null value counts as absent here: insertKey makes a value and set replaces
// the entry. The caller's key is only cloned, so it stays the caller's.
Object* ObjectMap::getOrCreate (const Object& key)
{
    if (auto* value = find (key))
        return value;

    return insertKey (key.clone (nullptr), true);
}

Object* ObjectMap::insertKey (Object* key, bool notify)
{
    if (key == nullptr)
        return nullptr;

    if (auto* present = find (*key))
    {
        key->destroy();
        return present;
    }

    auto* cls = getValueClass();
    // Without a value class the key is stored with a null value, and null is returned.
    auto* value = cls != nullptr ? cls->createObject (nullptr) : nullptr;
    set (key, value, notify);
    return value;
}

Class* ObjectMap::getKeyClass() const
{
    auto* objectClass = findClass ("Object");

    if (auto* cls = const_cast<ObjectMap*> (this)->getClass())
        return cls->getClassAttribute ("key", objectClass);

    return objectClass;
}

Class* ObjectMap::getValueClass() const
{
    auto* objectClass = findClass ("Object");

    if (auto* cls = const_cast<ObjectMap*> (this)->getClass())
        return cls->getClassAttribute ("value", objectClass);

    return objectClass;
}

// Checks one direction only, so the caller must compare sizes as well: a map with a alone passes
// against a table with a and b. Values are compared by address but keys by equality, so a fresh,
// equal key object makes no difference.
bool ObjectMap::hasSameEntries (const Entries& other) const
{
    // The other table may be a detached list of old entries: it is searched by its own hashes.
    for (auto& entry : entries)
    {
        bool found = false;

        for (auto& candidate : other)
        {
            if (candidate.hash == entry.hash && candidate.key != nullptr && mapKeysEqual (*candidate.key, *entry.key))
            {
                found = candidate.value == entry.value;
                break;
            }
        }

        if (! found)
            return false;
    }

    return true;
}

void ObjectMap::releaseEntries (Entries& taken)
{
    for (auto& entry : taken)
    {
        releaseOwnedElement (entry.key, *this);
        releaseOwnedElement (entry.value, *this);
    }

    taken.clear();
}

void ObjectMap::clear (bool notify)
{
    if (entries.empty())
        return;

    // Taken out first: a destroyed element may call back into this map, which is then empty.
    Entries taken;
    taken.swap (entries);
    // The index still holds iterators to the nodes now in taken, so it is emptied before any of
    // them is released.
    index.clear();
    index.rehash (initialBuckets);

    releaseEntries (taken);

    if (notify)
        changed();
}

//==============================================================================
bool ObjectMap::equals (const Object& other) const
{
    auto* map = dynamic_cast<const ObjectMap*> (&other);

    if (map == nullptr || map->entries.size() != entries.size())
        return false;

    // With equal sizes and unique keys, finding each entry of this map in the other is enough; no
    // reverse search is needed.
    for (auto& entry : entries)
    {
        const auto found = findIn (map->entries, map->index, *entry.key, entry.hash);

        if (found == map->entries.end() || ! valuesEqual (entry.value, found->value))
            return false;
    }

    return true;
}

// A predicate that accepts both maps settles the matter at once. Otherwise the partner entry is
// still found by ordinary key equality, so keys that are equal only under the predicate do not
// match.
bool ObjectMap::equalsUnder (const Object& other, const ObjectPredicate& predicate) const
{
    if (predicate.test (*this) && predicate.test (other))
        return true;

    auto* map = dynamic_cast<const ObjectMap*> (&other);

    if (map == nullptr || map->entries.size() != entries.size())
        return false;

    for (auto& entry : entries)
    {
        const auto found = findIn (map->entries, map->index, *entry.key, entry.hash);

        if (found == map->entries.end() || ! entry.key->equalsUnder (*found->key, predicate))
            return false;

        if (entry.value != found->value
             && (entry.value == nullptr || found->value == nullptr || ! entry.value->equalsUnder (*found->value, predicate)))
            return false;
    }

    return true;
}

juce::String ObjectMap::toString() const
{
    juce::String text ("{");
    bool first = true;

    for (auto& entry : entries)
    {
        if (! first)
            text << ", ";

        first = false;
        text << entry.key->toString() << " = " << (entry.value != nullptr ? entry.value->toString() : juce::String ("<null>"));
    }

    return text + "}";
}

// Writes one unnamed variable per entry, holding key and then value. load depends on that order,
// because it ignores a value met before its key.
void ObjectMap::exportTo (ObjectExporter& exporter) const
{
    auto* keyClass = getKeyClass();
    auto* valueClass = getValueClass();

    for (auto& entry : entries)
    {
        // A weak key that names nothing would load as a null key: such an entry is left out.
        if (auto* weakKey = dynamic_cast<ObjectWeakPointer*> (entry.key))
            if (weakKey->isAddressEmpty())
                continue;

        const ObjectExporter::VariableScope scope (exporter, {});
        exporter.writeOwnedObjectVariable ("key", entry.key, keyClass);
        exporter.writeOwnedObjectVariable ("value", entry.value, valueClass);
    }
}

// Null, a variable or an object with references is left alone, so callers may pass whatever
// readObject left behind, even after a failed read.
void ObjectMap::discardLoaded (Object* object, ObjectMap& map)
{
    // Only what the load itself created (counted by nobody) is destroyed; an object found by uid in
    // the space belongs to its holder.
    if (object == nullptr || object->isVariable() || object->getReferenceCount() != 0)
        return;

    if (object->getParent() == &map)
        object->setParent (nullptr);

    if (object->isAttached())
        object->detachFromSpace();

    object->setUid (0);
    object->destroy();
}

// Builds the entries anew while the former ones stay alive in old, so that values can be reused by
// key and the result compared at the end. A State that does not consist of variables yields no
// entries and so empties the map.
bool ObjectMap::load (ObjectImporter& importer)
{
    Entries old;
    old.swap (entries);
    Index oldIndex;
    oldIndex.swap (index);
    index.rehash (initialBuckets);

    auto* keyClass = getKeyClass();
    auto* valueClass = getValueClass();
    const auto numEntries = importer.getStateType() == State::Type::variables ? importer.getNumVariables() : 0;

    for (int i = 0; i < numEntries; ++i)
    {
        const ObjectImporter::VariableScope entryScope (importer, i);

        if (! entryScope.isEntered())
            continue;

        Object* key = nullptr;
        const auto numParts = importer.getStateType() == State::Type::variables ? importer.getNumVariables() : 0;

        for (int j = 0; j < numParts; ++j)
        {
            const auto name = importer.getVariableName (j);
            const ObjectImporter::VariableScope partScope (importer, j);

            if (! partScope.isEntered())
                continue;

            // key stays set only while its entry still lacks a value; filing or dropping the entry
            // resets it to null, so that the discard after the loop leaves it alone.
            if (name == "key" && key == nullptr)
            {
                if (! importer.readObject (this, key, keyClass) || key == nullptr)
                {
                    discardLoaded (key, *this);
                    key = nullptr;
                    break;
                }
            }
            else if (name == "value" && key != nullptr)
            {
                const auto hash = key->computeHash();

                // The first entry of a key wins; a later one with an equal key is dropped.
                if (findIn (entries, index, *key, hash) != entries.end())
                {
                    writeToDebugOutput ("FATAL Error: key is not unique!! Friendly name = " + key->getName()
                                          + ", toString = " + key->toString());
                    discardLoaded (key, *this);
                    key = nullptr;
                    break;
                }

                const auto oldEntry = findIn (old, oldIndex, *key, hash);

                // Reuse needs a held value under an equal key and a State that is an owned
                // pointer; otherwise a new value is read.
                if (oldEntry != old.end() && oldEntry->value != nullptr
                     && importer.getStateType() == State::Type::ownedPointer)
                {
                    // The value keeps its identity: the State is read into the object already held.
                    importer.pushState (importer.getCurrentState()->getOwnedState());
                    // The State is popped whether or not the import succeeds, which keeps the
                    // importer's stack balanced. After a failure the entry is not filed and the
                    // map gives up the former value with old.
                    const auto imported = importer.importObject (*oldEntry->value);
                    importer.popState();

                    if (imported)
                    {
                        // The reused value is held twice for a moment: with the map as its only
                        // holder, its count goes from 1 to 2 here and back to 1 when old is
                        // released.
                        addEntry (retainOwnedElement (key, *this), retainOwnedElement (oldEntry->value, *this), hash);
                        key = nullptr;
                        break;
                    }
                }
                else
                {
                    Object* value = nullptr;

                    if (importer.readObject (this, value, valueClass) && value != nullptr)
                    {
                        addEntry (retainOwnedElement (key, *this), retainOwnedElement (value, *this), hash);
                        key = nullptr;
                        break;
                    }

                    discardLoaded (value, *this);
                }
            }
        }

        if (key != nullptr)
            discardLoaded (key, *this);
    }

    // Compared before old is released, since its keys are still read. The size check covers
    // removals: two former entries against one loaded count as a change even if that one matches.
    const auto unchanged = entries.size() == old.size() && hasSameEntries (old);
    releaseEntries (old);

    if (! unchanged)
        changed();

    return true;
}

void ObjectMap::forEachOwned (const std::function<void (Object*)>& fn) const
{
    for (auto& entry : entries)
    {
        fn (entry.key);
        fn (entry.value);
    }
}

//==============================================================================
NamedObjectMap::NamedObjectMap()
{
    if (auto* cls = NamedObjectMapClass::getInstance())
        setClass (cls);
}

// Searches by the hash supplied, since computing it would mean reading a key that may no longer
// exist.
bool ObjectMap::holdsEntry (const Object* key, const Object* value, juce::uint64 hash) const
{
    const auto range = index.equal_range (hash);

    for (auto it = range.first; it != range.second; ++it)
        if (it->second->key == key && it->second->value == value)
            return true;

    return false;
}

//==============================================================================
WeakPointerMapBase::WeakPointerMapBase()
{
    cleanUpTrigger.setParent (this);
    // The keys are held entries, not variables: their changes must reach this map.
    setFlag (propagateChildrenChanges);
}

size_t WeakPointerMapBase::removeDeadEntries()
{
    size_t removed = 0;
    const auto& table = getEntries();

    for (auto entry = table.begin(); entry != table.end();)
    {
        // Taken first because erasing invalidates the iterator of the erased entry, while those of
        // the others stay valid.
        auto next = std::next (entry);
        auto* key = dynamic_cast<ObjectWeakPointer*> (entry->key);

        if (key == nullptr || key->get() == nullptr)
        {
            eraseEntry (entry, false);
            ++removed;
        }

        entry = next;
    }

    if (removed > 0)
        changed();

    return removed;
}

void WeakPointerMapBase::performPendingCleanUp()
{
    // While the map loads, its keys are references that resolve only when the whole State has been
    // read: an entry whose key points nowhere yet is not dead, and walking the map (an owner
    // reacting to the load) must not drop it.
    if (isInSilentUpdate())
        return;

    if (cleanUpTrigger.isPending())
    {
        cleanUpTrigger.untrig();
        removeDeadEntries();
    }
}

void WeakPointerMapBase::cancelPendingCleanUp()
{
    if (cleanUpTrigger.isPending())
        cleanUpTrigger.untrig();
}

void WeakPointerMapBase::forEachLiveEntry (const std::function<void (ObjectWeakPointer& key, Object* value)>& fn)
{
    performPendingCleanUp();

    // fn may change the map: walk a copy and skip the entries that left it meanwhile.
    const std::vector<Entry> snapshot (getEntries().begin(), getEntries().end());

    for (const auto& entry : snapshot)
    {
        performPendingCleanUp();

        // Must come before the key is used: the snapshot holds plain pointers whose objects may
        // have been destroyed since. Entries that fn adds are not visited.
        if (! holdsEntry (entry.key, entry.value, entry.hash))
            continue;

        auto* key = dynamic_cast<ObjectWeakPointer*> (entry.key);

        if (key != nullptr && key->get() != nullptr)
            fn (*key, entry.value);
    }
}

// A change of the trigger runs the sweep and goes no further; other changes reach the base class,
// even when they fire the trigger. Several keys dying before the sweep share one trigger, because
// a pending one is not fired again.
void WeakPointerMapBase::variableChanged (Object& variable, Object& changedObject)
{
    if (&variable == &cleanUpTrigger)
    {
        removeDeadEntries();
        return;
    }

    // A key whose object went away: its entry goes when the trigger arrives, or at the next walk.
    if (auto* key = dynamic_cast<ObjectWeakPointer*> (&changedObject);
        key != nullptr && &variable == key && key->getCachedTarget() == nullptr && ! cleanUpTrigger.isPending())
        cleanUpTrigger.trig();

    ObjectMap::variableChanged (variable, changedObject);
}


//==============================================================================
MapClassGenerator::MapClassGenerator()
    : DescribedTemplateClassGenerator ({ { "key", "Object" }, { "value", "Object" } },
                                      { "ObjectMap", false, "List of %2s per %1", [] () -> Object* { return new ObjectMap(); } })
{
}

} // namespace zek
