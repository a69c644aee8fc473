#pragma once

#include "Flox/Core/Widget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace flox
{

//==============================================================================
/**
    A live entry of a popup menu: it shows a widget (its content) in place of a plain text item, as
    commands offer one through ObjectCommand::createMenuItemWidget.

    The toolkit's popup holds its custom entries as reference-counted components of its own, so the
    menu holds a thin entry (makeMenuEntry, addToMenu) that owns this object and shows it as its one
    child; this object is a component sized to the entry. Its ideal size is the content's default size
    (margins included); on every resize the content fills it.

    showSubMenu tells whether hovering the entry opens its sub-menu. The toolkit's popup cannot ask an
    entry this, so an entry that answers false is given no toolkit sub-menu at all (addToMenu): its
    content opens what it has to show itself. Made from code, an entry answers false; made through its
    class (by name), it answers true, the declared default.

    Variables: showSubMenu (Boolean, true), content (OwnedPointer(Widget), none). Message thread only.
*/
class MenuCustomWidget : public zek::Object, public juce::Component
{
public:
    MenuCustomWidget();
    explicit MenuCustomWidget (Widget* content);
    ~MenuCustomWidget() override;

    /** Replaces the content (the previous one goes) and shows the new one. */
    void setContent (Widget* newContent);

    /** Whether hovering the entry opens its sub-menu. */
    bool opensSubMenuOnHover() const    { return showSubMenu.getValue(); }

    /** The content's default size with its margins; 0 x 0 without content. */
    void getIdealSize (int& width, int& height);

    /** The toolkit's popup entry that owns entry (it holds a reference on it until the popup goes).
        Clicking it triggers the menu item. */
    static std::unique_ptr<juce::PopupMenu::CustomComponent> makeMenuEntry (MenuCustomWidget& entry);
    /** Appends entry to menu as item itemId, titled for screen readers with title (else the friendly
        name of the content's class); subMenu goes with it only when the entry opens its sub-menu on
        hover. */
    static void addToMenu (juce::PopupMenu& menu, int itemId, MenuCustomWidget& entry,
                           std::unique_ptr<const juce::PopupMenu> subMenu = nullptr, const juce::String& title = {});

    void resized() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::Boolean showSubMenu { true };
    zek::OwnedPointer<Widget> content;

private:
    void attachContent();
    void detachContent();

    juce::Component* shownComponent = nullptr;
};

/** The meta-class "MenuCustomWidget": base "Object", concrete; variables showSubMenu (default true)
    and content. */
class MenuCustomWidgetClass : public zek::CppClassOf<MenuCustomWidget, MenuCustomWidgetClass>
{
public:
    MenuCustomWidgetClass();
};

} // namespace flox
