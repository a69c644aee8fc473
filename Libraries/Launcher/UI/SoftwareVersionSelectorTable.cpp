#include "Launcher/UI/SoftwareVersionSelectorTable.h"

#include "Launcher/UI/SoftwareVersionSelectorMenu.h"

namespace launcher
{

SoftwareVersionSelectorTable::SoftwareVersionSelectorTable() = default;
SoftwareVersionSelectorTable::~SoftwareVersionSelectorTable() = default;

flox::ObjectMenu* SoftwareVersionSelectorTable::createVersionMenu (zek::SoftwareVersion& version)
{
    auto* menuClass = SoftwareVersionSelectorMenuClass::getInstance();
    auto* created = menuClass != nullptr ? menuClass->createObject() : nullptr;
    auto* menu = dynamic_cast<flox::ObjectMenu*> (created);

    if (menu == nullptr)
    {
        if (created != nullptr)
            created->destroy();

        return nullptr;
    }

    menu->addReference();
    menu->setParent (this);
    menu->setTarget (&version, true);
    return menu;
}

SoftwareVersionSelectorTableClass::SoftwareVersionSelectorTableClass()
    : CppClassOf ({ "SoftwareVersionDatabaseTable" })
{
}

} // namespace launcher
