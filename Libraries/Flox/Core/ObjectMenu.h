#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/Attachable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace flox
{

class ObjectMenuBuilder;
class Widget;

//==============================================================================
/**
    A context menu over one object, its target. The class of an object's menu is the one the
    look-and-feel names for it ("Menu" after the object's class or a base); createDefaultMenu makes
    one. The entries, the popup and the commands they run belong to the menu module, which builds
    on this base; widgets of earlier modules only hold and aim menus.

    Variables: enabled (Boolean, true), target (the weak pointer to the target). Message thread only.
*/
class ObjectMenu : public zek::Object, public zek::Attachable
{
public:
    ObjectMenu();
    explicit ObjectMenu (zek::Object* target);
    ~ObjectMenu() override;

    /** Whether the menu can be opened: enabled, with a target that is editable. */
    bool isEnabled();
    /** The same answer, declaring to declarator every variable it read (enabled, the target pointer
        and what the target's editability depends on), so that a view can follow it. */
    virtual bool isEnabled (zek::VariableDependenciesDeclarator& declarator);

    /** The skin path of the menu's icon: menus with an icon of their own override it; the base gives
        the icon of the menu's class (menuIconPathOfClass), "" when there is none. */
    virtual juce::String getIconPath();

    /** Adds the menu's entries (commands aimed at the target, other menus); none in the base. */
    virtual void addEntries (ObjectMenuBuilder& /*builder*/) {}

    /** Shows the entries as a popup under component; the chosen command runs when the user picks
        it. With runSingleItemDirectly, a menu of one command runs it at once instead. True when a
        command ran here (the choice in a popup comes later); false too when there is nothing to
        offer. */
    bool showAsPopup (juce::Component& component, bool runSingleItemDirectly);
    /** The same; onClosed runs once the popup is gone (after the chosen command), or at once when
        nothing was shown. */
    bool showAsPopup (juce::Component& component, bool runSingleItemDirectly, std::function<void()> onClosed);

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean enabled { true };
};

//==============================================================================
/** The typed menu base over the target's compiled class. */
template <class Target>
class Menu : public ObjectMenu
{
public:
    Menu() = default;
    explicit Menu (Target* initialTarget) : ObjectMenu (initialTarget) {}

    /** The target when it resolves to a Target, else null. */
    Target* getTypedTarget()    { return dynamic_cast<Target*> (getTarget()); }
};

/** The meta-class "ObjectMenu": abstract, base "Object"; variables enabled and target. The menu
    library registers it. */
class ObjectMenuClass : public zek::CppClassOf<ObjectMenu, ObjectMenuClass>
{
public:
    ObjectMenuClass();
};

//==============================================================================
/** The skin path of the icon of a class, for the default icons of menus and commands ("" when none).
    Icons are found in the skin, which a later module reads: the value-widget library installs it.
    Without it menus and commands have no default icon. */
inline zek::Hook<juce::String (zek::Class* cls)> menuIconPathOfClass;

//==============================================================================
/** A new menu of the class the look-and-feel names for target, owned by context (may be null) and
    aimed at target, counted once: the caller releases it with releaseReference. Null without a
    target, without a FloxLookAndFeel, when there is no menu class or it makes no ObjectMenu. */
ObjectMenu* createDefaultMenu (zek::Object* target, zek::Object* context);

/** Shows menu's entries as a popup at the screen point (x, y) when both are positive, else at the
    mouse; runs the chosen command, then releases the caller's reference on menu (as made by
    createDefaultMenu). A menu with nothing to offer is released at once; null does nothing. */
void showPopupMenu (ObjectMenu* menu, Widget* widget, int x, int y);

} // namespace flox
