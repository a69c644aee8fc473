#include "Launcher/UI/SoftwareVersionSelectorTable.h"

#include "Flox/Core/ObjectMenu.h"

namespace launcher
{

SoftwareVersionSelectorTable::SoftwareVersionSelectorTable() = default;
SoftwareVersionSelectorTable::~SoftwareVersionSelectorTable() = default;

flox::ObjectMenu* SoftwareVersionSelectorTable::createVersionMenu (zek::SoftwareVersion& version)
{
    auto* menuClass = zek::findClass ("SoftwareVersionSelectorMenu");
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
