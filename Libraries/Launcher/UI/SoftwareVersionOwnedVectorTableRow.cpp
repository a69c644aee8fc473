/*
 * Narrows which targets the list row accepts, by the type of the resolved object.
 */
#include "Launcher/UI/SoftwareVersionOwnedVectorTableRow.h"

namespace launcher
{

SoftwareVersionOwnedVectorTableRow::SoftwareVersionOwnedVectorTableRow() = default;
SoftwareVersionOwnedVectorTableRow::~SoftwareVersionOwnedVectorTableRow() = default;

bool SoftwareVersionOwnedVectorTableRow::hasTarget()
{
    // The cast of a null pointer is null, so a missing target also gives false.
    return dynamic_cast<zek::ObjectOwnedVector*> (getTarget()) != nullptr;
}

SoftwareVersionOwnedVectorTableRowClass::SoftwareVersionOwnedVectorTableRowClass()
    : CppClassOf ({ "TableRow(OwnedVector(SoftwareVersion))" })
{
}

} // namespace launcher
