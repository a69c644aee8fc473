/*
 * Turns a menu object aimed at a target into a JUCE popup, shows it and runs the command picked.
 * The showAt, showFor, showAsPopup and showPopupMenu paths all go through createPopupMenu, which
 * drops the children of the last fill and lets an ObjectMenuBuilder collect the entries. A chosen
 * item id has meaning only for the builder that issued it, so that builder must live until
 * handleResult: on the stack when modal, in a shared pointer held by the callback when
 * asynchronous. The factory functions near the end hand out a menu with one counted reference,
 * which showPopupMenu gives back.
 */
#include "Flox/Core/ObjectMenu.h"

#include "Flox/Core/AlwaysOpenMenu.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/Widget.h"

#include "Zek/Core/ExecutionContext.h"

#include <memory>

namespace flox
{

namespace
{
    /** The popup's position options: the screen point (x, y) when both are positive, else the mouse. */
    juce::PopupMenu::Options popupOptionsAt (int x, int y)
    {
        // Both coordinates must be above zero, so (0, 200) opens at the mouse, not at the screen's
        // left edge.
        if (x > 0 && y > 0)
            return juce::PopupMenu::Options().withTargetScreenArea ({ x, y, 1, 1 });

        return juce::PopupMenu::Options().withMousePosition();
    }

    // Null is accepted because class lookups are passed in unchecked. It gives an empty path,
    // which getIconPath reads as "no icon".
    juce::String classIconPathOf (zek::Class* cls)
    {
        return cls != nullptr ? classIconPathOfClass.callOr ({}, cls) : juce::String();
    }

    juce::String menuItemIconPathOf (zek::Class* cls)
    {
        return cls != nullptr ? menuItemIconPathOfClass.callOr ({}, cls) : juce::String();
    }
}

ObjectMenu::ObjectMenu()
{
    getTargetPointer().setParent (this);
    enabled.setParent (this);
}

ObjectMenu::ObjectMenu (zek::Object* initialTarget, const juce::String& initialName, const juce::String& initialIconName)
    : zek::NameableObject (initialName),
      iconName (initialIconName)
{
    // Both variables get this menu as their parent before setTarget aims the pointer.
    getTargetPointer().setParent (this);
    enabled.setParent (this);
    setTarget (initialTarget, true);
}

ObjectMenu::~ObjectMenu()
{
    // Children go first, while this menu can still be compared with their parent and cleared from
    // it.
    clearChildren();
    detachFromAll();
}

juce::String ObjectMenu::getName() const
{
    if (name.getValue().isNotEmpty())
        return name.getValue();

    // The target lookups below are called on a non-const object, hence the cast in this const
    // getter.
    auto& self = const_cast<ObjectMenu&> (*this);

    if (self.hasTarget())
        return self.getTargetName (false);

    return getClassFriendlyName();
}

bool ObjectMenu::isEnabled()
{
    // The caller without a declarator wants the answer alone, so the dependencies go to a
    // throwaway one.
    zek::IgnoreVariableDependenciesDeclarator ignored;
    return isEnabled (ignored);
}

bool ObjectMenu::isEnabled (zek::VariableDependenciesDeclarator& declarator)
{
    // Both are declared before the early return. Otherwise a view that follows a disabled menu
    // would have no dependency to tell it that the menu was enabled again or aimed elsewhere.
    declarator.declareDependency (enabled);
    declarator.declareDependency (getTargetPointer());

    if (! enabled.getValue())
        return false;

    auto* menuTarget = getTarget();
    return menuTarget != nullptr && menuTarget->isEditable (declarator);
}

juce::String ObjectMenu::getIconPath()
{
    if (iconName.isNotEmpty())
        return iconName;

    // The class the icon stands for: that of the live target, else the one named by the "target"
    // attribute of the menu's own class, else "Object". The attribute's text is trimmed and
    // unquoted before the lookup, and a name that finds no class falls through to "Object".
    auto* targetClass = [this]() -> zek::Class*
    {
        if (auto* menuTarget = getTarget())
            return menuTarget->getClass();

        // A generated base ("Menu(Widget)") names the class its menus are for.
        auto* own = getClass();

        if (auto declared = own != nullptr ? own->getAttribute ("target") : zek::StatePtr())
            if (auto* cls = zek::findClass (declared->toText().trim().unquoted()))
                return cls;

        return zek::findClass ("Object");
    }();

    // The target's class is asked before the menu's own. Either may be null, which counts as
    // having no image.
    for (auto* cls : { targetClass, getClass() })
        if (auto path = menuItemIconPathOf (cls); path.isNotEmpty())
            return path;

    const auto targetIcon = classIconPathOf (targetClass);

    // Paths are compared, not classes, so a target class that merely shares the object icon also
    // gives way to the menu's class. The same happens when both paths are empty.
    if (targetIcon == classIconPathOf (zek::findClass ("Object")))
        return classIconPathOf (getClass());

    return targetIcon;
}

//==============================================================================
juce::PopupMenu ObjectMenu::createPopupMenu (ObjectMenuBuilder& builder)
{
    const auto targetText = hasTarget() ? getTargetName (false) : juce::String ("<none>");
    const zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(),
                                               "Menu " + getName() + " with target " + targetText);
    // Sub-menus adopted by the previous fill are released before the new fill adopts its own;
    // otherwise they would pile up with each showing.
    clearChildren();
    builder.fillMenu (*this);

    // A menu of one sub-menu shows that sub-menu's entries at the top.
    const juce::PopupMenu::Item* single = nullptr;
    int count = 0;

    // Separators are skipped, but a section header counts as an entry. A root with a separator and
    // one sub-menu of three entries is replaced by those three; a header beside the sub-menu keeps
    // the root as it is.
    for (juce::PopupMenu::MenuItemIterator it (builder.getRootPopup()); it.next();)
        if (! it.getItem().isSeparator && ++count == 1)
            single = &it.getItem();

    if (count == 1 && single->subMenu != nullptr)
    {
        // A copy is needed: the sub-menu belongs to an item of the root that is about to be
        // replaced.
        const juce::PopupMenu hoisted (*single->subMenu);
        builder.setRootPopup (hoisted);
    }

    return builder.getRootPopup();
}

bool ObjectMenu::showAt (int x, int y, bool runSingleItemDirectly)
{
    return showModally (popupOptionsAt (x, y), runSingleItemDirectly);
}

bool ObjectMenu::showFor (juce::Component* component, bool runSingleItemDirectly)
{
    auto options = juce::PopupMenu::Options();
    options = component != nullptr ? options.withTargetComponent (component) : options.withMousePosition();
    return showModally (options, runSingleItemDirectly);
}

bool ObjectMenu::showModally (const juce::PopupMenu::Options& options, bool runSingleItemDirectly)
{
    // The builder stays on the stack through the blocking showMenu call, because the returned id
    // is looked up among its commands.
    ObjectMenuBuilder builder;
    auto popup = createPopupMenu (builder);

    if (popup.getNumItems() == 0)
        return false;

    // An id of 0 means there is no single entry to run, so the popup is shown as usual.
    if (runSingleItemDirectly)
        if (const auto single = getSingleItemResult (popup); single != 0)
            return builder.handleResult (single);

    // JUCE returns 0 for a dismissed menu, which handleResult turns into false.
    return builder.handleResult (popup.showMenu (options));
}

std::unique_ptr<juce::Component> ObjectMenu::createMenuComponent()
{
    // The toolkit cannot embed its own popup window: the always-open menu draws the same entries,
    // and its choice runs through the builder it keeps.
    auto component = AlwaysOpenMenu::createForMenu (*this);

    if (component != nullptr)
        component->setVisible (true);

    return component;
}

bool ObjectMenu::showAsPopup (juce::Component& component, bool runSingleItemDirectly, std::function<void()> onClosed)
{
    // Shared, because showMenuAsync returns before the user has chosen: the callback's copy keeps
    // the commands alive after this method has ended.
    auto builder = std::make_shared<ObjectMenuBuilder>();
    auto popup = createPopupMenu (*builder);

    // Refers to onClosed instead of copying it, so it may be called only before the std::move into
    // the callback below.
    const auto closeNow = [&onClosed]
    {
        if (onClosed)
            onClosed();
    };

    if (popup.getNumItems() == 0)
    {
        closeNow();
        return false;
    }

    if (runSingleItemDirectly)
    {
        if (const auto single = getSingleItemResult (popup); single != 0)
        {
            const auto ran = builder->handleResult (single);
            closeNow();
            return ran;
        }
    }

    // The builder holds the commands until the choice is made.
    popup.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&component),
                         [builder, closed = std::move (onClosed)] (int chosen)
                         {
                             // A dismissed popup arrives here with 0 and runs nothing, but closed
                             // is still called, after the command if there was one.
                             builder->handleResult (chosen);

                             if (closed)
                                 closed();
                         });
    // The popup is open but no command has run yet, and the result reports only commands run
    // during this call.
    return false;
}

void ObjectMenu::adoptChild (zek::Object& object)
{
    // The list holds plain pointers, so each entry stands for one reference. An object adopted
    // twice is listed twice and released twice.
    object.addReference();
    children.push_back (&object);
}

void ObjectMenu::clearChildren()
{
    // The list is emptied before the first release, so a release that leads back to this menu does
    // not meet the entries being walked. A moved-from vector has no guaranteed content, hence the
    // clear.
    auto released = std::move (children);
    children.clear();

    for (auto* child : released)
    {
        // The parent link is cut before the release, which may end the child. A child that has
        // since been given another parent keeps it.
        if (child->getParent() == this)
            child->setParent (nullptr);

        child->releaseReference (true);
    }
}

void ObjectMenu::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A change of the target pointer is handled here and not passed on to the base; other
    // variables take the base's route.
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    zek::NameableObject::variableChanged (variable, changedObject);
}

void ObjectMenu::attachVariables()
{
    zek::NameableObject::attachVariables();
    // The base attaches its variables first, then the target is brought in line with the pointer.
    synchronizeTarget();
}

// The target is reached through a lambda because it sits behind getTargetPointer() and is no plain
// member like enabled. The default "true" matches the initializer of that field.
ObjectMenuClass::ObjectMenuClass()
    : CppClassOf ({ "NameableObject", true, { { "nameForFriendlyNames", "\"Menu\"" } }, {
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectMenu&> (o).getTargetPointer(); },
                            false },
        ZEK_VARIABLE (ObjectMenu, enabled, "Boolean", false, { { "default", "true" } }) } })
{
}

//==============================================================================
ObjectMenu* createDefaultMenu (zek::Object* target, zek::Object* context)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (target == nullptr || lookAndFeel == nullptr)
        return nullptr;

    return createMenuOfClass (lookAndFeel->getMenuClass (*target), target, context);
}

ObjectMenu* createMenuOfClass (zek::Class* menuClass, zek::Object* target, zek::Object* context)
{
    auto* created = menuClass != nullptr ? menuClass->createObject() : nullptr;

    if (created == nullptr)
        return nullptr;

    // The registry can build any class, so the result is checked. An object of another type has
    // had no reference taken on it and is destroyed directly.
    auto* menu = dynamic_cast<ObjectMenu*> (created);

    if (menu == nullptr)
    {
        created->destroy();
        return nullptr;
    }

    // The reference is taken before the parent and target are set, so the menu is already held
    // while those calls run. It is the one the caller has to release.
    menu->addReference();
    menu->setParent (context);
    menu->setTarget (target, true);
    return menu;
}

void showPopupMenu (ObjectMenu* menu, Widget* widget, int x, int y)
{
    if (menu == nullptr)
        return;

    zek::Object* parentObject = widget;

    // Without a widget the menu keeps the parent it already had, such as the context given to
    // createMenuOfClass.
    if (parentObject != nullptr)
        menu->setParent (parentObject);

    auto builder = std::make_shared<ObjectMenuBuilder>();
    auto popup = menu->createPopupMenu (*builder);

    if (popup.getNumItems() == 0)
    {
        // No callback will run for an empty popup, so the caller's reference is given back here.
        menu->releaseReference (true);
        return;
    }

    // Shown without a modal loop: the mouse and key handlers that ask for it return at once. The
    // widget that asked (and what owns it) and the menu stay alive until the popup has closed.
    auto owner = std::make_shared<zek::OwnerReference> (zek::retainOwnerReference (parentObject));

    // The component may be deleted while the popup is open; the safe pointer then reads as null
    // and the repaint is skipped.
    juce::Component::SafePointer<juce::Component> asker (widget != nullptr ? widget->getComponent() : nullptr);

    popup.showMenuAsync (popupOptionsAt (x, y), [builder, menu, owner, asker] (int chosen)
    {
        // The window below the closed menu paints itself again before the chosen entry runs: an
        // entry that opens a dialog would otherwise leave the menu's picture on it meanwhile.
        if (auto* top = asker != nullptr ? asker->getTopLevelComponent() : nullptr)
            top->repaint();

        // The command runs before the two releases, since either could end the menu or the widget
        // it works with. On dismissal nothing runs, but both references are still given back.
        builder->handleResult (chosen);
        zek::releaseOwnerReference (*owner);
        menu->releaseReference (true);
    });
}

} // namespace flox
