#include "Flox/Table/TableDropActions.h"

#include "Flox/Table/Table.h"

namespace flox
{

namespace
{
    /** Whether row lies somewhere below ancestor in the tree of rows. */
    bool isDropRowBelow (const ObjectTableRow& row, const ObjectTableRow& ancestor)
    {
        for (auto* parent = row.getParentRow(); parent != nullptr; parent = parent->getParentRow())
            if (parent == &ancestor)
                return true;

        return false;
    }
}

TableDropActionList collectBetweenDropActions (Table& table, ObjectTableRow* upper, ObjectTableRow* lower,
                                               zek::ObjectSelection& objects, int flags, Widget* widget)
{
    TableDropActionList result;

    if (upper == nullptr)
    {
        upper = table.getRootRow();

        // Nothing lies above a shown root row.
        if (upper == nullptr || lower == upper)
            return result;
    }

    // In front of the lower row, in its parent.
    std::unique_ptr<TableDropAction> inFrontOfLower;

    if (lower != nullptr)
        if (auto* parent = lower->getParentRow())
            if (const int index = parent->getChildRowIndex (*lower); index >= 0)
            {
                inFrontOfLower = std::make_unique<BetweenTableDropAction> (*parent, index);

                if (! inFrontOfLower->canDrop (objects, flags, widget))
                    inFrontOfLower.reset();
            }

    // After the upper row in its parent, then after each ancestor while the walk stays at the end of
    // a subtree. The stop on lower compares it with the upper row, not with the walking one: once the
    // walk has passed lower's level it goes on while each row is the last child of its parent.
    const bool lowerIsBelowUpper = lower != nullptr && (lower == upper || isDropRowBelow (*lower, *upper));
    TableDropActionList walked;

    for (auto* row = upper;;)
    {
        auto* parent = row->getParentRow();

        if (parent == nullptr)
            break;

        const int index = parent->getChildRowIndex (*row);

        if (index < 0)
            break;

        if (lower != nullptr)
        {
            const bool isLastChild = index == parent->getNumChildRows() - 1;

            if ((! isLastChild && parent->getChildRow (index + 1) != lower) || lowerIsBelowUpper)
                break;
        }

        auto after = std::make_unique<BetweenTableDropAction> (*parent, (juce::int64) index + 1);

        if (inFrontOfLower == nullptr || inFrontOfLower->getIdentity() != after->getIdentity())
            walked.push_back (std::move (after));

        row = parent;
    }

    // Outermost level first, the place in front of lower last.
    for (auto it = walked.rbegin(); it != walked.rend(); ++it)
        if ((*it)->canDrop (objects, flags, widget))
            result.push_back (std::move (*it));

    if (inFrontOfLower != nullptr)
        result.push_back (std::move (inFrontOfLower));

    return result;
}

void collectInsideDropActions (Table& table, ObjectTableRow& row, zek::ObjectSelection& objects, int flags,
                               Widget* widget, TableDropActionList& actions)
{
    if (auto inside = createInsideDropAction (row, objects, flags, widget))
        actions.push_back (std::move (inside));

    row.ensureChildRows();

    for (int i = 0; i < row.rows.getNumElements(); ++i)
        if (auto* child = row.rows.getTypedElement (i); child != nullptr && ! child->isRowVisible())
            collectInsideDropActions (table, *child, objects, flags, widget, actions);
}

std::unique_ptr<InsideTableDropAction> createInsideDropAction (ObjectTableRow& row, zek::ObjectSelection& objects,
                                                               int flags, Widget* widget)
{
    auto inside = std::make_unique<InsideTableDropAction> (row);
    return inside->canDrop (objects, flags, widget) ? std::move (inside) : nullptr;
}

} // namespace flox
