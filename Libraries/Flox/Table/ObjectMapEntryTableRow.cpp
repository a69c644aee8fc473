/*
 * Shows a map entry through its key alone: the map is found as the key's parent and then asked for
 * the value.
 */
#include "Flox/Table/ObjectMapEntryTableRow.h"

#include "Zek/Container/ObjectMap.h"

namespace flox
{

ObjectMapEntryTableRow::ObjectMapEntryTableRow() = default;

ObjectMapEntryTableRow::~ObjectMapEntryTableRow() = default;

juce::String ObjectMapEntryTableRow::computeLabel()
{
    auto* key = getTarget();
    return key != nullptr ? key->toString() : juce::String();
}

void ObjectMapEntryTableRow::declareCells()
{
    auto* key = getTarget();
    // A key with another kind of parent gives null here; the row keeps its label but gets no cell.
    auto* map = key != nullptr ? dynamic_cast<zek::ObjectMap*> (key->getParent()) : nullptr;

    if (map == nullptr)
        return;

    if (auto* value = map->find (*key))
        addCell ("value", *value);
}

ObjectMapEntryTableRowClass::ObjectMapEntryTableRowClass()
    : CppClassOf ({ "ObjectTableRow" })
{
}

} // namespace flox
