#pragma once

#include "Flox/Table/ObjectTableRow.h"
#include "Zek/Container/ObjectMap.h"

namespace flox
{

/** The row of a map: one entry row (ObjectMapEntryTableRow) per key, in the map's entry order,
    whatever maximumDepth; its overlay icon is the value class's. A change of the map itself updates
    the icons and rebuilds the child rows. Message thread only. */
class ObjectMapTableRow : public TableRow<zek::ObjectMap>
{
public:
    ObjectMapTableRow();
    ~ObjectMapTableRow() override;

    /** The map class's "value" (Object by default). */
    zek::Class* getOverlayIconClass() override;
    std::vector<zek::Object*> getChildObjects() override;
    ObjectTableRow* createChildRow (int index, zek::Object& object) override;

    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;
};

/** The meta-class "ObjectMapTableRow": base "TableRow(ObjectMap)", concrete. */
class ObjectMapTableRowClass : public zek::CppClassOf<ObjectMapTableRow, ObjectMapTableRowClass>
{
public:
    ObjectMapTableRowClass();
};

} // namespace flox
