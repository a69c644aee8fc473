#pragma once

#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

namespace launcher
{

//==============================================================================
/** A version table whose versions offer the remote calls of SoftwareVersionSelectorMenu. Message
    thread only. */
class SoftwareVersionSelectorTable : public SoftwareVersionDatabaseTable
{
public:
    SoftwareVersionSelectorTable();
    ~SoftwareVersionSelectorTable() override;

    /** A new SoftwareVersionSelectorMenu, made through its class, child of the table, aimed at
        version and counted once; null when the class is not registered. */
    flox::ObjectMenu* createVersionMenu (zek::SoftwareVersion& version) override;
};

/** The meta-class "SoftwareVersionSelectorTable": base "SoftwareVersionDatabaseTable", nothing
    declared. */
class SoftwareVersionSelectorTableClass : public zek::CppClassOf<SoftwareVersionSelectorTable, SoftwareVersionSelectorTableClass>
{
public:
    SoftwareVersionSelectorTableClass();
};

} // namespace launcher
