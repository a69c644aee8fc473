#pragma once

#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"
#include "Flox/Core/StackLayout.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ButtonListener.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Core/Hook.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

class UniformWidgetBackground;

//==============================================================================
/**
    The popup menu row of a command that comes with an auxiliary menu of its own: the command's icon
    and name, as an ordinary menu row shows them, and at the right end a small arrow button that opens
    the auxiliary menu. A click on the row itself runs the command as any menu item does (the popup
    entry that holds the row does that).

    The row is a horizontal stack, 17 pixels high, that stretches across its parent and builds its
    children anew at every initialization: the icon (18 x 10, the command's icon), the name (14
    points, orange for a secret command, else the popup menu's text colour; at alpha 0.3 while the
    command cannot run), a spacer and the arrow button ("auxiliaryMenu-2.png" on the popup menu's
    background colour, 25 wide).

    Popup entries cannot refuse to open a sub-menu on hover, so the row's entry carries none: the
    arrow button opens the auxiliary menu, "menu", as a popup of its own when it is clicked (even
    for a command that cannot run, or one that is gone).

    The enclosing popup entry is reached in two ways, both optional: the nearest ancestor object
    with a Boolean variable "showSubMenu" (the reflected entry), which the row keeps false except
    between a press on the arrow and the pointer leaving the row; and the nearest JUCE popup item
    component around the row, while it is highlighted the arrow's background takes the popup menu's
    highlight colour (read when the row is made), else it is transparent.

    Variables, after those of StackLayout: menu (OwnedPointer(ObjectMenu)). Message thread only.
*/
class CommandWithAuxialiaryMenuWidget : public StackLayout,
                                        public ButtonListener
{
public:
    CommandWithAuxialiaryMenuWidget();
    /** The row of command (not owned: the row follows it and shows nothing of it once it is gone);
        menu (may be null) goes into "menu". */
    CommandWithAuxialiaryMenuWidget (ObjectCommand* command, ObjectMenu* menu);
    ~CommandWithAuxialiaryMenuWidget() override;

    /** The auxiliary menu the arrow button opens. */
    zek::OwnedPointer<ObjectMenu> menu;

    ObjectCommand* getCommand()                     { return command.get(); }
    void setCommand (ObjectCommand* newCommand)     { command.set (newCommand, false); }

    /** The children built by the last initialization (null when gone or not initialized). */
    Button* getArrowButton()                        { return arrowButton.get(); }
    LabelStringWidget* getLabel()                   { return label.get(); }
    /** The arrow button's background colour now (transparent without an arrow button). */
    juce::Colour getArrowBackgroundColour();
    /** The colour of a highlighted popup menu item, as read when the row was made. */
    juce::Colour getHighlightColour() const noexcept    { return highlightColour; }

    /** Whether an auxiliary menu opened by the arrow button is still showing. */
    bool isShowingMenu() const noexcept             { return *menuShowing; }

    //==============================================================================
    void initializeContent() override;
    /** Empties the stack (with notification), so the next initialization builds fresh children. */
    void deinitializeContent() override;

    void mouseExit (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The arrow lets the popup open the sub-menu, and lights up while the command can run. */
    void buttonPressed (Button& button) override;
    /** The arrow goes back to the popup's background, then opens the auxiliary menu. */
    void buttonClicked (Button& button) override;

private:
    /** The Boolean "showSubMenu" of the enclosing popup entry, or null. */
    zek::Object* findShowSubMenu() const;
    void setShowSubMenu (bool shouldShow);
    UniformWidgetBackground* getArrowBackground();
    void setArrowBackgroundColour (juce::Colour colour);
    juce::Colour getPopupBackgroundColour() const;
    void repaintTopLevel();
    void showAuxiliaryMenu (Button& button);

    zek::WeakPointer<ObjectCommand> command;
    zek::WeakPointer<Button> arrowButton;
    zek::WeakPointer<LabelStringWidget> label;
    juce::Colour highlightColour;
    std::shared_ptr<bool> menuShowing = std::make_shared<bool> (false);
};

/** The meta-class "CommandWithAuxialiaryMenuWidget": base "StackLayout", concrete; menu
    (OwnedPointer(ObjectMenu)). */
class CommandWithAuxialiaryMenuWidgetClass : public zek::CppClassOf<CommandWithAuxialiaryMenuWidget, CommandWithAuxialiaryMenuWidgetClass>
{
public:
    CommandWithAuxialiaryMenuWidgetClass();
};

} // namespace flox
