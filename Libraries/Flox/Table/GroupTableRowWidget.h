#pragma once

#include "Flox/Table/TableRowWidget.h"

#include <memory>

namespace flox
{

class ExpandButton;

//==============================================================================
/**
    A row widget shown as a group heading across the whole row: the row's label on a shaded
    background (deeper for deeper rows, darker while the mouse is over it), an expand button at the
    right and, when the row has a context menu, a menu button left of it.

    A left click on the row expands or collapses it; a right click opens the row's menu at the
    mouse; Ctrl+click on the expand button expands or collapses the whole subtree. The row is 20
    pixels high with a margin of 1 pixel above and below. The buttons exist only while the widget is
    initialised. Message thread only.
*/
class GroupTableRowWidget : public TableRowWidget,
                            public juce::Button::Listener
{
public:
    /** The pixels per indentation level, the label's font height and the image of the menu button. */
    static constexpr int indentationStep = 14;
    static constexpr float fontHeight = 12.0f;
    static constexpr const char* menuButtonImage = "MenuButton-3.png";
    static constexpr int groupRowHeight = 20;

    GroupTableRowWidget();
    explicit GroupTableRowWidget (ObjectTableRow* row);
    ~GroupTableRowWidget() override;

    /** The expand button and the menu button while they exist, else null. */
    juce::Button* getExpandButton() const;
    Widget* getMenuWidget() const;

    //==============================================================================
    /** The value widget's initialisation, the margins and the height, then with a row the menu
        button (when the row has a menu) and the expand button bound to the row's expanded flag. */
    void initializeContent() override;
    /** Removes the children; the buttons go. */
    void deinitializeContent() override;
    /** The expand button and the menu button, 18 pixels square, at the right, vertically centred. */
    void resized() override;
    /** Ctrl held: the expand button's new state goes to the row's whole subtree. */
    void buttonClicked (juce::Button* button) override;
    /** Left button: toggles the row's expanded flag; right button: the row's menu at the mouse. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    /** The row widget's painting, then the shade, the label and the indentation band. */
    void paint (juce::Graphics& g) override;

protected:
    /** Shows the row's menu (counted once for this call) at the screen point (x, y) through
        showPopupMenu, which releases it. */
    virtual void showRowMenu (ObjectMenu* menu, int x, int y);

private:
    std::unique_ptr<ExpandButton> expandButton;
    /** Counted once by this widget while it exists. */
    Widget* menuWidget = nullptr;

    void setGroupBackground();
    void releaseMenuWidget();
};

/** The meta-class "GroupTableRowWidget": base "TableRowWidget", concrete, no variables of its own. */
class GroupTableRowWidgetClass : public zek::CppClassOf<GroupTableRowWidget, GroupTableRowWidgetClass>
{
public:
    GroupTableRowWidgetClass();
};

} // namespace flox
