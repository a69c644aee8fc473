#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/Attachable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace flox
{

class ObjectMenuBuilder;
class Widget;

//==============================================================================
/**
    A context menu over one object, its target. A menu keeps no entries: each showing fills a fresh
    JUCE popup through a short-lived ObjectMenuBuilder (fill says what to add) and runs the command
    picked. The class of an object's menu is the one the look-and-feel names for it ("Menu" after the
    object's class or a base); createDefaultMenu makes one.

    Sub-menus added while filling are adopted (a counted reference each) and live until the next
    fill or the menu's end.

    Variables: name (String, empty), target (the weak pointer to the target), enabled (Boolean,
    true). Message thread only.
*/
class ObjectMenu : public zek::NameableObject, public zek::Attachable
{
public:
    ObjectMenu();
    explicit ObjectMenu (zek::Object* target, const juce::String& name = {}, const juce::String& iconName = {});
    ~ObjectMenu() override;

    /** The name when not empty; else the target's name (without its parent); else the friendly name
        of the menu's class. */
    juce::String getName() const override;

    /** Whether the menu can be opened: enabled, with a target that is editable. */
    bool isEnabled();
    /** The same answer, declaring to declarator every variable it read (enabled, the target pointer
        and what the target's editability depends on), so that a view can follow it. */
    virtual bool isEnabled (zek::VariableDependenciesDeclarator& declarator);

    /** The skin path of the menu's icon: the icon name when set; else the "MenuItems" image of the
        target's class, else of the menu's class; else the class icon of the target's class (of the
        menu's class when the target's is only the generic object icon). */
    virtual juce::String getIconPath();

    /** Adds the menu's entries through builder (commands aimed at the target, other menus); called by
        ObjectMenuBuilder::fillMenu only. None in the base. */
    virtual void fill (ObjectMenuBuilder& /*builder*/) {}

    //==============================================================================
    /** Fills builder from this menu, in the execution-context section "Menu <name> with target
        <target name>" ("<none>" without target), and returns the finished root popup; a root holding
        one sub-menu alone is replaced by that sub-menu's entries. */
    juce::PopupMenu createPopupMenu (ObjectMenuBuilder& builder);

    /** Shows the popup modally at the screen point (x, y) when both are positive, else at the mouse,
        and runs the chosen command. With runSingleItemDirectly, a popup of one entry runs it at once.
        True when an entry was chosen; false when dismissed or when there is nothing to offer. */
    bool showAt (int x, int y, bool runSingleItemDirectly);
    /** The same, placed against component (at the mouse when null). */
    bool showFor (juce::Component* component, bool runSingleItemDirectly);
    /** The popup's window component, visible, owned by the caller; null when there is nothing to
        offer. The commands are gone with the builder on return. */
    std::unique_ptr<juce::Component> createMenuComponent();

    /** Shows the popup without waiting, placed against component; the chosen command runs when the
        user picks it (the builder holds the commands until then). With runSingleItemDirectly, a
        popup of one entry runs it at once. True when a command ran here; false too when there is
        nothing to offer. onClosed (optional) runs once the popup is gone, or at once when nothing was
        shown. */
    bool showAsPopup (juce::Component& component, bool runSingleItemDirectly, std::function<void()> onClosed = {});

    /** Takes a counted reference on object, released at the next fill or the menu's end. */
    void adoptChild (zek::Object& object);
    /** Releases every adopted object. */
    void clearChildren();
    int getNumChildren() const noexcept     { return (int) children.size(); }

    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    void attachVariables() override;

    zek::Boolean enabled { true };
    /** The skin path of the menu's own icon; empty by default. */
    juce::String iconName;

private:
    /** Fills a fresh popup and shows it modally with options; a single entry runs at once when asked. */
    bool showModally (const juce::PopupMenu::Options& options, bool runSingleItemDirectly);

    std::vector<zek::Object*> children;
};

//==============================================================================
/** The typed menu base over the target's compiled class ("Menu(T)" in the registry). */
template <class Target>
class Menu : public ObjectMenu
{
public:
    Menu() = default;
    explicit Menu (Target* initialTarget, const juce::String& name = {}) : ObjectMenu (initialTarget, name) {}

    /** The target when it resolves to a Target, else null. */
    Target* getTypedTarget()    { return dynamic_cast<Target*> (getTarget()); }
};

/** The meta-class "ObjectMenu": abstract, base "NameableObject", friendly names without the ending
    "Menu"; variables target and enabled. The menu library registers it. */
class ObjectMenuClass : public zek::CppClassOf<ObjectMenu, ObjectMenuClass>
{
public:
    ObjectMenuClass();
};


//==============================================================================
/** A new menu of the class the look-and-feel names for target, owned by context (may be null) and
    aimed at target, counted once: the caller releases it with releaseReference. Null without a
    target, without a FloxLookAndFeel, when there is no menu class or it makes no ObjectMenu. */
ObjectMenu* createDefaultMenu (zek::Object* target, zek::Object* context);

/** A new menu of menuClass, owned by context (may be null) and aimed at target, counted once: the
    caller releases it with releaseReference. Null without a class or when it makes no ObjectMenu. */
ObjectMenu* createMenuOfClass (zek::Class* menuClass, zek::Object* target, zek::Object* context);

/** Shows menu at the screen point (x, y) when both are positive, else at the mouse, made a child
    of widget; returns at once (the mouse and key handlers that ask for it must not block). The
    widget, its owner and the menu are kept alive until the popup closes; then the chosen command
    runs and the caller's reference on menu (as made by createDefaultMenu) is released. A menu with
    nothing to offer is released at once; null does nothing. */
void showPopupMenu (ObjectMenu* menu, Widget* widget, int x, int y);

} // namespace flox
