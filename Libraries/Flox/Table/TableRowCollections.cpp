/*
 * Provides the table's selection, which names rows by their targets, and a map from target to row
 * that holds both through weak pointers. Since the map's keys are pointer objects, byTarget
 * indexes the entries by the target's address, and indexStale tells when it must be rebuilt.
 * Lookups drop entries with dead targets before they use the index.
 */
#include "Flox/Table/TableRowCollections.h"

namespace flox
{

zek::Class* TableRowSelection::computeClass()
{
    return TableRowSelectionClass::getInstance();
}

juce::String TableRowSelection::getElementName (const zek::Object& object) const
{
    if (auto* row = dynamic_cast<ObjectTableRow*> (const_cast<zek::Object*> (&object)))
        return row->getTargetName (false);

    return ObjectSelection::getElementName (object);
}

//==============================================================================
zek::Class* TableRowByTargetMap::computeClass()
{
    return TableRowByTargetMapClass::getInstance();
}

zek::Object* TableRowByTargetMap::resolve (zek::Object* weakPointer)
{
    // Null is also the answer for a null argument and for an object that is not a weak pointer.
    auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (weakPointer);
    return pointer != nullptr ? pointer->get() : nullptr;
}

void TableRowByTargetMap::rebuildIndex()
{
    byTarget.clear();

    for (auto entry = getEntries().begin(); entry != getEntries().end(); ++entry)
        if (auto* target = resolve (entry->key))
            byTarget[target] = entry;

    indexStale = false;
}

void TableRowByTargetMap::removeDeadEntries()
{
    bool removed = false;

    for (auto entry = getEntries().begin(); entry != getEntries().end();)
    {
        if (resolve (entry->key) == nullptr)
        {
            // The iterator moves on before the erase, which invalidates the erased position.
            auto dead = entry++;
            eraseEntry (dead, false);
            removed = true;
        }
        else
        {
            ++entry;
        }
    }

    if (removed)
    {
        // The index still holds iterators to the erased entries and the addresses of dead targets,
        // which a new object could reuse.
        indexStale = true;
        changed();
    }
}

ObjectTableRow* TableRowByTargetMap::findRow (const zek::Object& target)
{
    removeDeadEntries();

    if (! indexStale)
    {
        auto found = byTarget.find (&target);

        // The entries may have changed behind the index (a load, a clear): check what it gives.
        if (found == byTarget.end() || resolve (found->second->key) != &target)
            indexStale = true;
    }

    if (indexStale)
        rebuildIndex();

    auto found = byTarget.find (&target);
    return found != byTarget.end() ? dynamic_cast<ObjectTableRow*> (resolve (found->second->value)) : nullptr;
}

void TableRowByTargetMap::setRow (zek::Object& target, ObjectTableRow& row, bool notify)
{
    removeDeadEntries();

    // findRow runs first and refreshes the index, so count can be relied on. It catches an entry
    // whose row has died: findRow gives null, yet the entry is reused instead of duplicated.
    if (findRow (target) != nullptr || byTarget.count (&target) != 0)
    {
        auto entry = byTarget[&target];

        if (auto* value = dynamic_cast<zek::ObjectWeakPointer*> (entry->value))
        {
            value->set (&row, notify);
            return;
        }
    }

    auto* key = new zek::ObjectWeakPointer (&target);
    auto* value = new zek::ObjectWeakPointer (&row);
    set (key, value, notify);

    // The new entry can be indexed directly only if it went to the end; otherwise the next lookup
    // rebuilds the index.
    if (! indexStale && ! getEntries().empty() && getEntries().back().key == key)
        byTarget[&target] = std::prev (getEntries().end());
    else
        indexStale = true;
}

std::vector<ObjectTableRow*> TableRowByTargetMap::getRows()
{
    removeDeadEntries();
    std::vector<ObjectTableRow*> result;

    // Rows come in entry order, and an entry whose row no longer exists is skipped.
    for (auto& entry : getEntries())
        if (auto* row = dynamic_cast<ObjectTableRow*> (resolve (entry.value)))
            result.push_back (row);

    return result;
}

int TableRowByTargetMap::getNumRows()
{
    removeDeadEntries();
    return (int) size();
}

} // namespace flox
