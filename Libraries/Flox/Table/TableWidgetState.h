#pragma once

#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Container/ObjectMap.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/StateObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelPoint.h"

namespace flox
{

//==============================================================================
/**
    The row heights of a table widget by row target: a map of weak pointers to objects and positive
    heights. When a key loses its object, the map fires cleanupTrigger; when the trigger arrives (or
    when its size is asked first) the entries whose key no longer resolves are dropped, with one
    change notification when their number changed.
*/
class RowHeightByTargetMap : public zek::WeakPointerMap<zek::Object, zek::PositiveInteger>
{
public:
    RowHeightByTargetMap();

    /** Stores height under a weak pointer to target (replacing its former entry). */
    void setHeight (zek::Object& target, int height, bool notify);
    /** The height stored for target, or 0. */
    int getHeight (zek::Object& target) const;

    /** Drops the entries whose key no longer resolves when a cleanup is pending. */
    void performPendingCleanup();

    /** The number of live entries (a pending cleanup is performed first). */
    size_t size() const override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::AsyncTrigger cleanupTrigger;

private:
    void cleanUp();
};

//==============================================================================
/**
    How the user left a table widget: the view position, the header's columns, the expanded and
    selected rows, the keyboard anchor and the row heights that differ from the standard 22 pixels.
    The table widget fills it (saveState) and applies it back (restoreState); it is written and read
    with the widget as its variable "state".

    An older form wrote the header as a string: such a header is skipped on loading. A last selected
    row whose object is not attached is not written.
*/
class TableWidgetState : public zek::Object
{
public:
    TableWidgetState();

    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;

    zek::PixelPoint viewPosition;
    zek::StateObject header;
    zek::ObjectSelection expandedRowTargets;
    zek::ObjectSelection selectedRowTargets;
    zek::ObjectWeakPointer lastSelectedRowTarget;
    RowHeightByTargetMap rowHeightByTarget;
};

/** The meta-class "TableWidgetState": base "Object", concrete, the state's variables. */
class TableWidgetStateClass : public zek::CppClassOf<TableWidgetState, TableWidgetStateClass>
{
public:
    TableWidgetStateClass();
};

} // namespace flox
