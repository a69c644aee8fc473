/*
 * Builds a menu row from an icon, a name and an arrow button that opens a second menu.
 * initializeContent creates the children from command and menu, and deinitializeContent removes
 * them. A press on the arrow raises a "showSubMenu" flag looked up among the ancestors and may
 * highlight the button; the click then opens the menu, and leaving the row lowers the flag. The
 * highlight lives in the colour of the arrow's background, which the mouse handlers and paint both
 * write.
 */
#include "Flox/ValueWidget/CommandWithAuxialiaryMenuWidget.h"

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Utilities/Button.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/SpacerWidget.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Atomic/Boolean.h"

namespace flox
{

CommandWithAuxialiaryMenuWidget::CommandWithAuxialiaryMenuWidget()
    : CommandWithAuxialiaryMenuWidget (nullptr, nullptr)
{
}

CommandWithAuxialiaryMenuWidget::CommandWithAuxialiaryMenuWidget (ObjectCommand* rowCommand, ObjectMenu* auxiliaryMenu)
    : StackLayout (vertical, 2),
      highlightColour (findColour (juce::PopupMenu::highlightedBackgroundColourId))
{
    for (auto* member : std::initializer_list<zek::Object*> { &menu, &command, &arrowButton, &label })
        member->setParent (this);

    command.set (rowCommand, false);
    menu.set (auxiliaryMenu, false);
    // Transparent, so that what is drawn behind the row stays visible.
    background.set (new UniformWidgetBackground (juce::Colours::transparentBlack), false);
}

CommandWithAuxialiaryMenuWidget::~CommandWithAuxialiaryMenuWidget() = default;

//==============================================================================
void CommandWithAuxialiaryMenuWidget::initializeContent()
{
    layoutOptions.stretchInParentHorizontal.setValue (true);
    layoutOptions.setFixedHeight (17);
    // The constructor set the stack up as vertical; the row needs its children side by side.
    orientation.setValue (horizontal);

    auto* rowCommand = command.get();
    // Sampled once while the row is built: the label's colour is not worked out again when the
    // command's state changes later.
    const auto runnable = rowCommand != nullptr && rowCommand->canExecute();

    // Without a command the maker gets an empty path. When no widget comes back, the row simply
    // has no icon.
    if (auto* icon = imageWidgetMaker.callOr (nullptr, rowCommand != nullptr ? rowCommand->getIconPath() : juce::String()))
    {
        auto& options = icon->layoutOptions;
        // Across, the icon takes 4 + 18 + 4 = 26 pixels. Down, the margins 1 and -1 cancel out, so
        // it still counts as 10 high within the row's 17.
        options.setFixedWidth (18);
        options.setFixedHeight (10);
        options.verticalAlignment.setValue (Alignment::center);
        options.leftMargin.setValue (4);
        options.rightMargin.setValue (4);
        options.topMargin.setValue (1);
        options.bottomMargin.setValue (-1);
        addWidget (icon, false);

        if (auto* iconComponent = icon->getComponent())
            iconComponent->setInterceptsMouseClicks (false, false);
    }

    if (auto* made = staticLabelMaker.callOr (nullptr, rowCommand != nullptr ? rowCommand->getName() : juce::String()))
    {
        // A widget of another kind is still added below, but it keeps its own look and label stays
        // unset.
        if (auto* name = dynamic_cast<LabelStringWidget*> (made))
        {
            const auto secret = rowCommand != nullptr && isSecretCommand.callOr (false, *rowCommand);
            auto colour = secret ? juce::Colour (0xffffa500) : findColour (juce::PopupMenu::textColourId);

            // Applied after the choice between orange and the normal text colour, so a secret
            // command that cannot run is faded orange.
            if (! runnable)
                colour = colour.withAlpha (0.3f);

            name->textColor.setColour (colour);
            name->fontSize.setValue (14);
            label.set (name, false);
        }

        addWidget (made, false);
    }

    addWidget (new SpacerWidget(), false);

    auto* button = new Button (new ImageButtonStyle ("auxiliaryMenu-2.png", juce::String()));
    arrowButton.set (button, false);
    // Has to be a UniformWidgetBackground: getArrowBackground casts to that type, and with another
    // kind the highlight would silently do nothing.
    button->background.set (new UniformWidgetBackground (getPopupBackgroundColour()), false);
    button->layoutOptions.setFixedWidth (25);
    button->paintRectangleWhenFocused.setValue (false);
    button->addButtonListener (this);
    addWidget (button, false);

    // Announced once, after the whole row has been put together.
    widgets.changed();
    StackLayout::initializeContent();
    // JUCE looks at the second flag only when the first is false, so the row takes clicks itself
    // and the arrow button still gets its own.
    setInterceptsMouseClicks (true, false);

    setShowSubMenu (false);
}

void CommandWithAuxialiaryMenuWidget::deinitializeContent()
{
    // The listener goes before clearWidgets, while the button is certain to exist.
    if (auto* button = arrowButton.get())
        button->removeButtonListener (this);

    clearWidgets (true);
    StackLayout::deinitializeContent();
}

//==============================================================================
void CommandWithAuxialiaryMenuWidget::buttonPressed (Button& button)
{
    // The flag is raised even when the command cannot run; only the highlight below depends on
    // that.
    setShowSubMenu (true);

    if (auto* rowCommand = command.get(); rowCommand != nullptr && rowCommand->canExecute() && arrowButton.get() == &button)
        setArrowBackgroundColour (highlightColour);
}

void CommandWithAuxialiaryMenuWidget::buttonClicked (Button& button)
{
    // The highlight of the press is taken back before the menu opens.
    setArrowBackgroundColour (getPopupBackgroundColour());
    repaintTopLevel();
    showAuxiliaryMenu (button);
}

void CommandWithAuxialiaryMenuWidget::showAuxiliaryMenu (Button& button)
{
    auto* auxiliaryMenu = menu.get();

    if (auxiliaryMenu == nullptr)
        return;

    // A command chosen from the auxiliary menu may rebuild the popup that holds this row.
    auto reference = std::make_shared<zek::OwnerReference> (zek::retainOwnerReference (this));
    *menuShowing = true;

    // The callback holds menuShowing and the owner reference by copy and does not capture this.
    // The flag is written first and the reference released last, because that release may let the
    // row be destroyed.
    auxiliaryMenu->showAsPopup (button, false, [showing = menuShowing, reference]
    {
        *showing = false;
        zek::releaseOwnerReference (*reference);
    });
}

void CommandWithAuxialiaryMenuWidget::mouseExit (const juce::MouseEvent& event)
{
    // JUCE also reports an exit when the pointer moves from the row onto a child, so going to the
    // arrow resets flag and colour; the press sets them again.
    setShowSubMenu (false);
    setArrowBackgroundColour (getPopupBackgroundColour());
    repaintTopLevel();
    StackLayout::mouseExit (event);
}

void CommandWithAuxialiaryMenuWidget::paint (juce::Graphics& g)
{
    // Inside a popup item the arrow follows the item's highlight and overrides what the mouse
    // handlers set. Elsewhere no such parent is found and their colour stays.
    if (getArrowBackground() != nullptr)
        if (auto* item = findParentComponentOfClass<juce::PopupMenu::CustomComponent>())
            setArrowBackgroundColour (item->isItemHighlighted() ? highlightColour : juce::Colours::transparentBlack);

    StackLayout::paint (g);
}

//==============================================================================
zek::Object* CommandWithAuxialiaryMenuWidget::findShowSubMenu() const
{
    // The search starts at the parent, not at the row. It gives null for a row without a parent,
    // and setShowSubMenu then does nothing.
    auto* parentObject = getParent();
    return parentObject != nullptr ? parentObject->findVariableInAncestors ("showSubMenu", zek::BooleanClass::getInstance())
                                   : nullptr;
}

void CommandWithAuxialiaryMenuWidget::setShowSubMenu (bool shouldShow)
{
    if (auto* flag = dynamic_cast<zek::Boolean*> (findShowSubMenu()))
        flag->setValue (shouldShow);
}

UniformWidgetBackground* CommandWithAuxialiaryMenuWidget::getArrowBackground()
{
    auto* button = arrowButton.get();
    // Null before the button is made as well as for a background of another type; callers treat
    // both alike.
    return button != nullptr ? dynamic_cast<UniformWidgetBackground*> (button->background.get()) : nullptr;
}

juce::Colour CommandWithAuxialiaryMenuWidget::getArrowBackgroundColour()
{
    auto* arrowBackground = getArrowBackground();
    return arrowBackground != nullptr ? arrowBackground->color.getColour() : juce::Colours::transparentBlack;
}

void CommandWithAuxialiaryMenuWidget::setArrowBackgroundColour (juce::Colour colour)
{
    // Painting sets it too: only a real change repaints the button.
    if (auto* arrowBackground = getArrowBackground(); arrowBackground != nullptr && arrowBackground->color.getColour() != colour)
        arrowBackground->color.setColour (colour);
}

juce::Colour CommandWithAuxialiaryMenuWidget::getPopupBackgroundColour() const
{
    return findColour (juce::PopupMenu::backgroundColourId);
}

void CommandWithAuxialiaryMenuWidget::repaintTopLevel()
{
    if (auto* top = getTopLevelComponent())
        top->repaint();
}

//==============================================================================
CommandWithAuxialiaryMenuWidgetClass::CommandWithAuxialiaryMenuWidgetClass()
    : CppClassOf ({ "StackLayout", false, {},
                    { ZEK_VARIABLE (CommandWithAuxialiaryMenuWidget, menu, "OwnedPointer(ObjectMenu)", false) } })
{
}

} // namespace flox
