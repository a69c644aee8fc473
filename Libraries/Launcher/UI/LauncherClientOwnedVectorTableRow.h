#pragma once

#include "Flox/Table/ObjectOwnedVectorTableRow.h"

namespace launcher
{

//==============================================================================
/**
    The root row of the clients table: one LauncherClientTableRow per client, in the vector's order.
    Deleting rows disconnects their clients first (a launcher that keeps broadcasting comes back at
    the console's next update), then deletes them from the vector as any owned-vector row does.
    Message thread only.
*/
class LauncherClientOwnedVectorTableRow : public flox::ObjectOwnedVectorTableRow
{
public:
    LauncherClientOwnedVectorTableRow();
    ~LauncherClientOwnedVectorTableRow() override;

    /** Disconnects the client of every row with one, then the base. */
    bool deleteRows (zek::ObjectSelection& childRows) override;
};

/** The meta-class "LauncherClientOwnedVectorTableRow": base "TableRow(OwnedVector(LauncherClient))",
    nothing declared. */
class LauncherClientOwnedVectorTableRowClass
    : public zek::CppClassOf<LauncherClientOwnedVectorTableRow, LauncherClientOwnedVectorTableRowClass>
{
public:
    LauncherClientOwnedVectorTableRowClass();
};

} // namespace launcher
