#pragma once

#include "Flox/Table/BetweenTableDropAction.h"
#include "Flox/Table/InsideTableDropAction.h"

#include <memory>
#include <vector>

namespace flox
{

class Table;

/** Drop actions owned by whoever collected them. */
using TableDropActionList = std::vector<std::unique_ptr<TableDropAction>>;

//==============================================================================
// The places a table offers to dragged objects. Every function consults the rows' drop hooks
// (canDropAfter, canDropInside), so only places that some drag-and-drop command takes are returned.
// Message thread only.

/** The places at the gap between two consecutive shown rows: upper (null above the first row) and
    lower (null below the last). In front of lower in its parent, then, walking up from upper while
    each row is the last child of its parent, after that row in its parent; the outermost level
    first and the place in front of lower last, without repeating a place. Nothing above a shown
    root row. */
TableDropActionList collectBetweenDropActions (Table& table, ObjectTableRow* upper, ObjectTableRow* lower,
                                               zek::ObjectSelection& objects, int flags, Widget* widget);

/** Appends the places on a shown row: its inside, then the insides of its hidden children (which have
    no line of their own), recursively, in order. */
void collectInsideDropActions (Table& table, ObjectTableRow& row, zek::ObjectSelection& objects, int flags,
                               Widget* widget, TableDropActionList& actions);

/** The inside of row when a command takes the objects there, else null. */
std::unique_ptr<InsideTableDropAction> createInsideDropAction (ObjectTableRow& row, zek::ObjectSelection& objects,
                                                               int flags, Widget* widget);

} // namespace flox
