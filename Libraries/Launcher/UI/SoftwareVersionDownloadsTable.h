#pragma once

#include "Launcher/UI/SoftwareVersionDatabaseTable.h"

namespace launcher
{

//==============================================================================
/** A version table whose versions have no menu. Message thread only. */
class SoftwareVersionDownloadsTable : public SoftwareVersionDatabaseTable
{
public:
    SoftwareVersionDownloadsTable();
    ~SoftwareVersionDownloadsTable() override;

    /** None. */
    flox::ObjectMenu* createVersionMenu (zek::SoftwareVersion& version) override;
};

/** The meta-class "SoftwareVersionDownloadsTable": base "SoftwareVersionDatabaseTable", nothing
    declared. */
class SoftwareVersionDownloadsTableClass : public zek::CppClassOf<SoftwareVersionDownloadsTable, SoftwareVersionDownloadsTableClass>
{
public:
    SoftwareVersionDownloadsTableClass();
};

} // namespace launcher
