#include "Flox/Table/ObjectTableRow.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

ObjectTableRow::ObjectTableRow()
{
    getTargetPointer().setParent (this);
}

ObjectTableRow::~ObjectTableRow()
{
    detachFromAll();
}

void ObjectTableRow::initialize()
{
    if (initialized)
        return;

    initialized = true;
    initializeRow();
}

ObjectMenu* ObjectTableRow::createMenu()
{
    return createDefaultMenu (getTarget(), this);
}

void ObjectTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    zek::Object::variableChanged (variable, changedObject);
}

ObjectTableRowClass::ObjectTableRowClass()
    : CppClassOf ({ "Object", false, {}, {
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectTableRow&> (o).getTargetPointer(); },
                            false } } })
{
}

//==============================================================================
ObjectTableRow* createTableRow (zek::Object& object, zek::Object* parent)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();
    auto* rowClass = lookAndFeel != nullptr ? lookAndFeel->getTableRowClass (object) : nullptr;
    auto* created = rowClass != nullptr ? rowClass->createObject() : nullptr;

    if (created == nullptr)
        return nullptr;

    auto* row = dynamic_cast<ObjectTableRow*> (created);

    if (row == nullptr)
    {
        created->destroy();
        return nullptr;
    }

    row->addReference();
    row->setParent (parent);
    row->setTarget (&object, true);
    return row;
}

} // namespace flox
