/*
 * Paints a table row as a group heading and turns mouse clicks into changes of the row's expanded
 * flag or into its context menu. initializeContent builds the expand button and the menu button
 * from the row, resized places them and deinitializeContent takes them down, so both pointers are
 * null outside that span and are tested before use. The expand button works on the same flag as a
 * left click on the row. Painting reads the label and the indentation from the row each time and
 * keeps no copy.
 */
#include "Flox/Table/GroupTableRowWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/ExpandButton.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Flox/ValueWidget/OwnedMenuWidget.h"

#include <algorithm>
#include <utility>

namespace flox
{

namespace
{
    /** The look-and-feel's background shaded by steps; mid grey without a FloxLookAndFeel. */
    juce::Colour groupRowShade (int steps)
    {
        auto* lookAndFeel = FloxLookAndFeel::getInstance();
        return lookAndFeel != nullptr ? lookAndFeel->getShadedBackgroundColour (steps) : juce::Colour (0xff808080);
    }
}

GroupTableRowWidget::GroupTableRowWidget()
{
    setGroupBackground();
}

GroupTableRowWidget::GroupTableRowWidget (ObjectTableRow* row)
    : TableRowWidget (row)
{
    setGroupBackground();
}

GroupTableRowWidget::~GroupTableRowWidget()
{
    // Covers a widget destroyed without deinitializeContent; after that call the pointer is
    // already null and nothing happens here.
    releaseMenuWidget();
}

void GroupTableRowWidget::setGroupBackground()
{
    // Alpha 0.8 lets a fifth of what lies behind the row show through.
    background.set (new UniformWidgetBackground (this, groupRowShade (1).withAlpha (0.8f)), false);
}

void GroupTableRowWidget::releaseMenuWidget()
{
    // The member is cleared before the count is given up, so a second call finds null and cannot
    // release the button twice.
    if (auto* menuButton = std::exchange (menuWidget, nullptr))
        menuButton->releaseReference();
}

juce::Button* GroupTableRowWidget::getExpandButton() const
{
    return expandButton.get();
}

Widget* GroupTableRowWidget::getMenuWidget() const
{
    return menuWidget;
}

//==============================================================================
void GroupTableRowWidget::initializeContent()
{
    TableRowWidget::initializeContent();

    layoutOptions.marginsUnit.setValue (UICoordinatesUnit::pixels);
    layoutOptions.marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom);
    layoutOptions.topMargin.setValue (1.0);
    layoutOptions.bottomMargin.setValue (1.0);
    rowHeight.setValue (groupRowHeight);

    auto* row = getTypedTarget();

    // Without a row the margins and the height stay set, but no button is made.
    if (row == nullptr)
        return;

    if (auto* menu = row->createMenu())
    {
        // The menu button shows the menu's icon: this one's is the group's menu image.
        menu->iconName = menuButtonImage;
        // The order matters: createMenu's count on the menu is given up only once the button has
        // been built over it, else the menu could be destroyed too early. The count added to the
        // button is this widget's own, given back by releaseMenuWidget.
        auto* menuButton = new OwnedMenuWidget (menu);
        menu->releaseReference();       // the button holds it now
        menuButton->addReference();
        menuWidget = menuButton;

        auto* style = new ImageButtonStyle (menuButtonImage);
        style->usesTooltip.setValue (false);
        style->usesBackground.setValue (false);
        menuButton->style.set (style, false);
        menuButton->paintRectangleWhenFocused.setValue (false);
        addChildWidget (*menuButton);
    }

    // The button gets the address of the row's flag, so a plain click needs no code here; the
    // listener serves the Ctrl case in buttonClicked.
    expandButton = std::make_unique<ExpandButton> (&row->expanded, 1, 2);
    expandButton->addListener (this);
    addAndMakeVisible (*expandButton);
    // The new buttons have empty bounds, and a layout done earlier did not include them, so it is
    // run again.
    resized();
}

void GroupTableRowWidget::deinitializeContent()
{
    removeAllChildWidgets();

    if (expandButton != nullptr)
    {
        // The listener is removed and the button leaves its parent while it still exists; only
        // then is it destroyed.
        expandButton->removeListener (this);
        removeChildComponent (expandButton.get());
        expandButton.reset();
    }

    releaseMenuWidget();
    TableRowWidget::deinitializeContent();
}

void GroupTableRowWidget::resized()
{
    const int w = getWidth(), h = getHeight();

    // With w = 200 and h = 20 the expand button covers x 180 to 198 and the menu button 160 to
    // 178, both at y = 1, which leaves gaps of 2 pixels. The null tests are needed because a
    // resize can arrive while there are no buttons.
    if (expandButton != nullptr)
        expandButton->setBounds (w - 20, (h - 18) / 2, 18, 18);

    if (menuWidget != nullptr)
        menuWidget->setBounds (w - 40, (h - 18) / 2, 18, 18);
}

void GroupTableRowWidget::buttonClicked (juce::Button* button)
{
    auto* row = getTypedTarget();

    if (row != nullptr && button != nullptr && button == expandButton.get()
         && juce::ModifierKeys::currentModifiers.isCtrlDown())
        row->setExpanded (button->getToggleState(), true);
}

void GroupTableRowWidget::mouseDown (const juce::MouseEvent& event)
{
    auto* row = getTypedTarget();

    if (row == nullptr)
        return;

    // Left is tested first: with both buttons down the row only toggles and no menu opens.
    if (event.mods.isLeftButtonDown())
    {
        row->expanded.setValue (! row->isExpanded());
    }
    else if (event.mods.isRightButtonDown())
    {
        // The row stays while its menu is made and shown.
        auto rowReference = zek::retainOwnerReference (row);
        showRowMenu (row->createMenu(), event.getScreenX(), event.getScreenY());
    }
}

void GroupTableRowWidget::showRowMenu (ObjectMenu* menu, int x, int y)
{
    showPopupMenu (menu, this, x, y);
}

void GroupTableRowWidget::mouseEnter (const juce::MouseEvent&)
{
    // paint picks the darker shade from isMouseOver, so entering and leaving must each ask for a
    // repaint.
    repaint();
}

void GroupTableRowWidget::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

//==============================================================================
void GroupTableRowWidget::paint (juce::Graphics& g)
{
    TableRowWidget::paint (g);

    auto* row = getTypedTarget();

    if (row == nullptr)
        return;

    const int w = getWidth(), h = getHeight();
    const int levels = row->getIndentation();
    const auto shade = groupRowShade (0);

    // Each level adds 0.3 of opacity: level 0 draws nothing visible, 1 gives 0.3, 3 gives 0.9, and
    // from level 4 on (1.2) the limit holds it at 1.0.
    g.setColour (shade.withAlpha (juce::jlimit (0.0f, 1.0f, 0.3f * (float) levels)));
    g.fillRect (0, 0, w, h);

    // The argument true counts the child components too, so the row stays dark while the mouse is
    // over one of its buttons.
    if (isMouseOver (true))
    {
        g.setColour (juce::Colours::black.withAlpha (0.15f));
        g.fillRect (0, 0, w, h);
    }

    g.setColour (getLookAndFeel().findColour (juce::Label::textColourId));
    g.setFont (juce::Font (fontHeight, juce::Font::plain));
    // The text starts 5 pixels right of the indentation band: at level 2 the band ends at 28 and
    // the label begins at 33.
    g.drawText (row->label.getValue(), juce::Rectangle<int> (indentationStep * levels + 5, 0, w - 5, h),
                juce::Justification::centredLeft, true);

    g.setColour (shade.withAlpha (0.8f));
    g.fillRect (0, 0, std::max (indentationStep * levels, 0), h);
}

//==============================================================================
GroupTableRowWidgetClass::GroupTableRowWidgetClass()
    : CppClassOf ({ "TableRowWidget", false })
{
}

} // namespace flox
