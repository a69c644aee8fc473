/*
 * Narrows a library row to the accepted classes and to the sub-libraries that still lead to one,
 * folding chains of lone sub-libraries into a single row. declareCells and rebuildChildList share
 * fillFilteredChildList, which may move the row's target inwards while it builds the list, so
 * whatever depends on the target has to follow it.
 */
#include "Flox/Table/SimplifiedLibraryTableRow.h"

namespace flox
{

SimplifiedLibraryTableRow::SimplifiedLibraryTableRow() = default;

SimplifiedLibraryTableRow::SimplifiedLibraryTableRow (std::shared_ptr<const zek::ClassPredicate> classFilter)
    : filter (std::move (classFilter))
{
}

SimplifiedLibraryTableRow::~SimplifiedLibraryTableRow() = default;

void SimplifiedLibraryTableRow::declareCells()
{
    // The base goes first because it writes the unfiltered list; run second, it would replace the
    // filtered one.
    LibraryTableRow::declareCells();
    fillFilteredChildList();
}

bool SimplifiedLibraryTableRow::acceptsClass (zek::Class& cls) const
{
    return filter == nullptr || filter->accepts (cls);
}

bool SimplifiedLibraryTableRow::holdsAcceptedClass (const zek::Library& library) const
{
    // The library's own classes are tried before its sub-libraries, so the recursion goes down
    // only when none of them is accepted.
    for (int i = 0; i < library.getNumClasses(); ++i)
        if (auto* cls = library.getClassAt (i); cls != nullptr && acceptsClass (*cls))
            return true;

    for (int i = 0; i < library.getNumSubLibraries(); ++i)
        if (auto* sub = library.getSubLibrary (i); sub != nullptr && holdsAcceptedClass (*sub))
            return true;

    return false;
}

void SimplifiedLibraryTableRow::rebuildChildList()
{
    // The list comes before the label: filling it can retarget the row, and a label computed
    // earlier would describe the outer library.
    fillFilteredChildList();
    updateLabel();
    invalidateChildRows (nullptr);
}

void SimplifiedLibraryTableRow::fillFilteredChildList()
{
    // Each pass goes one library down the tree, so the walk ends.
    for (;;)
    {
        std::vector<zek::Object*> children;
        auto* library = getTypedTarget();

        if (library != nullptr)
        {
            for (int i = 0; i < library->getNumClasses(); ++i)
                if (auto* cls = library->getClassAt (i); cls != nullptr && acceptsClass (*cls))
                    children.push_back (cls);

            for (int i = 0; i < library->getNumSubLibraries(); ++i)
                if (auto* sub = library->getSubLibrary (i); sub != nullptr && holdsAcceptedClass (*sub))
                    children.push_back (sub);
        }

        // Only a lone library continues the loop; a lone class, an empty list or several children
        // end it. With A holding just B, and B just C with classes x and y, the target becomes B,
        // then C, and the third pass stores x and y.
        auto* lone = children.size() == 1 ? dynamic_cast<zek::Library*> (children.front()) : nullptr;

        if (lone == nullptr)
        {
            childList.set (children, false);
            return;
        }

        setTarget (lone, true);
    }
}

SimplifiedLibraryTableRowClass::SimplifiedLibraryTableRowClass()
    : CppClassOf ({ "LibraryTableRow" })
{
}

} // namespace flox
