#pragma once

#include "Flox/Core/ObjectMenu.h"
#include "Zek/Application/SoftwareVersion.h"

namespace launcher
{

//==============================================================================
/** The menu of a version in a downloads list: it offers nothing. Message thread only. */
class SoftwareVersionDownloadMenu : public flox::Menu<zek::SoftwareVersion>
{
public:
    SoftwareVersionDownloadMenu();
    ~SoftwareVersionDownloadMenu() override;
};

/** The meta-class "SoftwareVersionDownloadMenu": base "Menu(SoftwareVersion)", nothing declared. */
class SoftwareVersionDownloadMenuClass : public zek::CppClassOf<SoftwareVersionDownloadMenu, SoftwareVersionDownloadMenuClass>
{
public:
    SoftwareVersionDownloadMenuClass();
};

} // namespace launcher
