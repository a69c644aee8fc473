#pragma once

#include "Flox/Table/LibraryTableRow.h"
#include "Zek/Core/ClassPredicate.h"

#include <memory>

namespace flox
{

//==============================================================================
/**
    A library row that lists only the classes its filter accepts, and only the sub-libraries that
    hold such a class at some depth. A row whose list comes down to one sub-library takes that
    library as its target and lists again, so a chain of single-child libraries collapses into one
    row named after the innermost library.

    A row without filter (one made by class name) accepts every class: it lists every class of its
    library and each sub-library that holds a class at some depth. Message thread only.
*/
class SimplifiedLibraryTableRow : public LibraryTableRow
{
public:
    SimplifiedLibraryTableRow();
    explicit SimplifiedLibraryTableRow (std::shared_ptr<const zek::ClassPredicate> classFilter);
    ~SimplifiedLibraryTableRow() override;

    /** The library row's list, then the filtered one in its place (as rebuildChildList). */
    void declareCells() override;
    /** Lists the accepted classes of the target library in registration order, then its
        sub-libraries that hold an accepted class at some depth; a lone sub-library becomes the
        target and is listed in its place. Then the label again, and the child rows out of date. */
    void rebuildChildList();

    /** Whether the filter accepts cls (every class without a filter). */
    bool acceptsClass (zek::Class& cls) const;
    /** Whether library or one of its sub-libraries, at any depth, holds an accepted class. */
    bool holdsAcceptedClass (const zek::Library& library) const;

private:
    void fillFilteredChildList();

    std::shared_ptr<const zek::ClassPredicate> filter;
};

/** The meta-class "SimplifiedLibraryTableRow": base "LibraryTableRow", no variables of its own. */
class SimplifiedLibraryTableRowClass : public zek::CppClassOf<SimplifiedLibraryTableRow, SimplifiedLibraryTableRowClass>
{
public:
    SimplifiedLibraryTableRowClass();
};

} // namespace flox
