#include "Flox/Core/ObjectMenu.h"

#include "Flox/Core/FloxLookAndFeel.h"

namespace flox
{

ObjectMenu::ObjectMenu()
{
    enabled.setParent (this);
    getTargetPointer().setParent (this);
}

ObjectMenu::ObjectMenu (zek::Object* initialTarget)
    : zek::Attachable (initialTarget)
{
    enabled.setParent (this);
    getTargetPointer().setParent (this);
}

ObjectMenu::~ObjectMenu()
{
    detachFromAll();
}

bool ObjectMenu::isEnabled()
{
    return enabled.getValue() && isTargetEditable();
}

void ObjectMenu::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    zek::Object::variableChanged (variable, changedObject);
}

ObjectMenuClass::ObjectMenuClass()
    : CppClassOf ({ "Object", true, {}, {
        ZEK_VARIABLE (ObjectMenu, enabled, "Boolean", false),
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectMenu&> (o).getTargetPointer(); },
                            false } } })
{
}

//==============================================================================
ObjectMenu* createDefaultMenu (zek::Object* target, zek::Object* context)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (target == nullptr || lookAndFeel == nullptr)
        return nullptr;

    auto* menuClass = lookAndFeel->getMenuClass (*target);
    auto* created = menuClass != nullptr ? menuClass->createObject() : nullptr;

    if (created == nullptr)
        return nullptr;

    auto* menu = dynamic_cast<ObjectMenu*> (created);

    if (menu == nullptr)
    {
        created->destroy();
        return nullptr;
    }

    menu->addReference();
    menu->setParent (context);
    menu->setTarget (target, true);
    return menu;
}

} // namespace flox
