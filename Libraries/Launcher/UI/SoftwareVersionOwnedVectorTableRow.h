#pragma once

#include "Flox/Table/ObjectOwnedVectorTableRow.h"

namespace launcher
{

//==============================================================================
/**
    The row of a database's stable or beta list: an owned-vector row (one child row per version)
    without a menu of its own. It takes only owned vectors as targets. Message thread only.
*/
class SoftwareVersionOwnedVectorTableRow : public flox::ObjectOwnedVectorTableRow
{
public:
    SoftwareVersionOwnedVectorTableRow();
    ~SoftwareVersionOwnedVectorTableRow() override;

    /** None. */
    flox::ObjectMenu* createMenu() override     { return nullptr; }
    /** The target resolves to an owned vector. */
    bool hasTarget() override;
};

/** The meta-class "SoftwareVersionOwnedVectorTableRow": base
    "TableRow(OwnedVector(SoftwareVersion))", nothing declared. */
class SoftwareVersionOwnedVectorTableRowClass
    : public zek::CppClassOf<SoftwareVersionOwnedVectorTableRow, SoftwareVersionOwnedVectorTableRowClass>
{
public:
    SoftwareVersionOwnedVectorTableRowClass();
};

} // namespace launcher
