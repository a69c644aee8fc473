#include "Flox/Core/ObjectMenu.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"

#include <memory>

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
    zek::IgnoreVariableDependenciesDeclarator ignored;
    return isEnabled (ignored);
}

bool ObjectMenu::isEnabled (zek::VariableDependenciesDeclarator& declarator)
{
    declarator.declareDependency (enabled);
    declarator.declareDependency (getTargetPointer());

    if (! enabled.getValue())
        return false;

    auto* menuTarget = getTarget();
    return menuTarget != nullptr && menuTarget->isEditable (declarator);
}

juce::String ObjectMenu::getIconPath()
{
    return menuIconPathOfClass.callOr ({}, getClass());
}

bool ObjectMenu::showAsPopup (juce::Component& component, bool runSingleItemDirectly)
{
    return showAsPopup (component, runSingleItemDirectly, {});
}

bool ObjectMenu::showAsPopup (juce::Component& component, bool runSingleItemDirectly, std::function<void()> onClosed)
{
    auto builder = std::make_shared<ObjectMenuBuilder>();
    addEntries (*builder);

    if (builder->isEmpty())
    {
        if (onClosed)
            onClosed();

        return false;
    }

    if (runSingleItemDirectly && builder->getNumCommands() == 1)
    {
        const auto ran = builder->runChosenItem (1);

        if (onClosed)
            onClosed();

        return ran;
    }

    // The builder holds the commands until the choice is made.
    builder->createPopupMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&component),
                                              [builder, closed = std::move (onClosed)] (int chosen)
                                              {
                                                  builder->runChosenItem (chosen);

                                                  if (closed)
                                                      closed();
                                              });
    return false;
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

void showPopupMenu (ObjectMenu* menu, Widget* widget, int x, int y)
{
    if (menu == nullptr)
        return;

    auto builder = std::make_shared<ObjectMenuBuilder>();
    menu->addEntries (*builder);

    if (builder->isEmpty())
    {
        menu->releaseReference();
        return;
    }

    auto options = juce::PopupMenu::Options();

    if (x > 0 && y > 0)
        options = options.withTargetScreenArea ({ x, y, 1, 1 });
    else
        options = options.withMousePosition();

    // The point (or the mouse) places the popup; the widget only asked for it.
    juce::ignoreUnused (widget);

    builder->createPopupMenu().showMenuAsync (options, [builder, menu] (int chosen)
    {
        builder->runChosenItem (chosen);
        menu->releaseReference();
    });
}

} // namespace flox
