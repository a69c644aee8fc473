/*
 * Finds row heights by the object a row shows, and keeps the rest of a table widget's saved view
 * beside them. When a key loses its object, variableChanged only arms a trigger; the erasing
 * happens later in cleanUp, reached when the trigger arrives or when something asks for the size.
 * The state object makes itself parent of its variables and leaves reading and writing to the base
 * class, except for a header in string form and a last selected row that is not attached.
 */
#include "Flox/Table/TableWidgetState.h"

#include "Zek/Core/ObjectImporter.h"

namespace flox
{

//==============================================================================
RowHeightByTargetMap::RowHeightByTargetMap()
{
    cleanupTrigger.setParent (this);
    // The keys are held entries, not variables: their changes must reach this map.
    setFlag (propagateChildrenChanges);
}

void RowHeightByTargetMap::setHeight (zek::Object& target, int height, bool notify)
{
    set (new zek::WeakPointer<zek::Object> (&target), new zek::PositiveInteger (height), notify);
}

int RowHeightByTargetMap::getHeight (zek::Object& target) const
{
    // A temporary key on the stack is enough, because entries are matched by the object pointed to
    // and not by the key instance. The result 0 stands for "no entry".
    const zek::WeakPointer<zek::Object> key (&target);

    if (auto* value = dynamic_cast<zek::Integer*> (find (key)))
        return (int) value->getValue();

    return 0;
}

void RowHeightByTargetMap::performPendingCleanup()
{
    if (cleanupTrigger.isPending())
    {
        // Disarmed before the sweep, so that the trigger does not arrive later for work already
        // done.
        cleanupTrigger.untrig();
        cleanUp();
    }
}

size_t RowHeightByTargetMap::size() const
{
    // Counting may first have to erase dead entries, hence the cast in a const method.
    const_cast<RowHeightByTargetMap&> (*this).performPendingCleanup();
    return ObjectMap::size();
}

void RowHeightByTargetMap::cleanUp()
{
    // Asks the base class, since this class's own size() could start a cleanup from within this
    // one.
    const auto before = ObjectMap::size();
    const auto& entries = getEntries();

    for (auto entry = entries.begin(); entry != entries.end();)
    {
        // Taken before the erase, which makes the iterator to the erased entry unusable.
        auto next = std::next (entry);
        auto* key = dynamic_cast<zek::ObjectWeakPointer*> (entry->key);

        if (key == nullptr || key->get() == nullptr)
            eraseEntry (entry, false);

        entry = next;
    }

    // The erases above pass false, so one notification covers the whole sweep, and a sweep that
    // found nothing stays silent.
    if (ObjectMap::size() != before)
        changed();
}

void RowHeightByTargetMap::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &cleanupTrigger)
    {
        // The trigger's arrival is not passed on to the base class; listeners hear from cleanUp,
        // and only if entries went.
        cleanUp();
        return;
    }

    // A key whose object went away: drop it once the trigger arrives.
    if (auto* key = dynamic_cast<zek::ObjectWeakPointer*> (&changedObject);
        key != nullptr && &variable == key && key->getCachedTarget() == nullptr)
        cleanupTrigger.trig();

    ObjectMap::variableChanged (variable, changedObject);
}

//==============================================================================
TableWidgetState::TableWidgetState()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &viewPosition, &header, &expandedRowTargets,
                                                                &selectedRowTargets, &lastSelectedRowTarget,
                                                                &rowHeightByTarget })
        variable->setParent (this);

    if (auto* cls = zek::findClass ("Map({key=WeakPointer(Object), value=PositiveInteger})"))
        rowHeightByTarget.setClass (cls);
}

bool TableWidgetState::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    // Older writers stored the header as a string, which no longer means anything.
    if (name == "header" && importer.getStateType() == zek::State::Type::string)
        return true;

    return Object::loadVariable (importer, name);
}

void TableWidgetState::exportVariable (zek::ObjectExporter& exporter, int index) const
{
    auto& self = const_cast<TableWidgetState&> (*this);

    // A null target still takes the standard path; only a live object that is not attached leaves
    // the variable unwritten.
    if (self.getVariable (index) == &lastSelectedRowTarget)
        if (auto* target = self.lastSelectedRowTarget.get(); target != nullptr && ! target->isAttached())
            return;

    Object::exportVariable (exporter, index);
}

TableWidgetStateClass::TableWidgetStateClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (TableWidgetState, viewPosition, "PixelPoint", false),
                      ZEK_VARIABLE (TableWidgetState, header, "State", false),
                      ZEK_VARIABLE (TableWidgetState, expandedRowTargets, "ObjectSelection", false),
                      ZEK_VARIABLE (TableWidgetState, selectedRowTargets, "ObjectSelection", false),
                      ZEK_VARIABLE (TableWidgetState, lastSelectedRowTarget, "ObjectWeakPointer", false),
                      ZEK_VARIABLE (TableWidgetState, rowHeightByTarget,
                                    "Map({key=WeakPointer(Object),value=PositiveInteger})", false) } })
{
}

} // namespace flox
