/*
 * Lists the keys of a map as child rows. Only the keys are passed on; each entry row looks up its
 * own value through its key's parent.
 */
#include "Flox/Table/ObjectMapTableRow.h"

#include "Flox/Table/ObjectMapEntryTableRow.h"

namespace flox
{

ObjectMapTableRow::ObjectMapTableRow() = default;

ObjectMapTableRow::~ObjectMapTableRow() = default;

zek::Class* ObjectMapTableRow::getOverlayIconClass()
{
    auto* mapClass = getTargetClass();
    auto* objectClass = zek::findClass ("Object");
    // Object serves twice: as the default for a missing "value" attribute and as the answer
    // without a map class.
    return mapClass != nullptr ? mapClass->getClassAttribute ("value", objectClass) : objectClass;
}

std::vector<zek::Object*> ObjectMapTableRow::getChildObjects()
{
    std::vector<zek::Object*> keys;

    if (auto* map = getTypedTarget())
        for (auto& entry : map->getEntries())
            keys.push_back (entry.key);

    return keys;
}

ObjectTableRow* ObjectMapTableRow::createChildRow (int, zek::Object&)
{
    return new ObjectMapEntryTableRow();
}

void ObjectMapTableRow::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    // A change with another changed object, such as a key or a value, leaves the child rows alone.
    if (&changedObject == getTarget())
    {
        updateIcons();
        invalidateChildRows (nullptr);
    }

    TableRow::objectChanged (viewed, changedObject);
}

ObjectMapTableRowClass::ObjectMapTableRowClass()
    : CppClassOf ({ "TableRow(ObjectMap)" })
{
}

} // namespace flox
