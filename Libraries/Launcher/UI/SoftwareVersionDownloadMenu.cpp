/*
 * Defines the version menu that adds no entries, and names the typed menu class its meta-class
 * builds on.
 */
#include "Launcher/UI/SoftwareVersionDownloadMenu.h"

namespace launcher
{

SoftwareVersionDownloadMenu::SoftwareVersionDownloadMenu() = default;
SoftwareVersionDownloadMenu::~SoftwareVersionDownloadMenu() = default;

SoftwareVersionDownloadMenuClass::SoftwareVersionDownloadMenuClass()
    : CppClassOf ({ "Menu(SoftwareVersion)" })
{
}

} // namespace launcher
