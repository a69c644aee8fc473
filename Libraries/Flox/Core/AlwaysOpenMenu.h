#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace flox
{

class ObjectMenu;

//==============================================================================
/**
    A JUCE popup menu shown as an ordinary component that stays open: the items of a built
    juce::PopupMenu (read through PopupMenu::MenuItemIterator, top level only) laid out in one
    column and drawn by the look-and-feel's popup-menu drawing, so that a menu can sit in a layout or
    a popup like any widget. JUCE keeps its own menu window private; this one takes its place.

    The component is named "menu", as JUCE's menu windows are, so that a popup the menu sits in (or
    that opened it) treats clicks on it as clicks inside. Its ideal size (getIdealWidth,
    getIdealHeight) is the size it is made with.

    The mouse over an item that can be chosen highlights it; the arrow keys move the highlight and
    Return chooses. Choosing an item runs its action, then tells onItemChosen its identifier; an item
    with a sub-menu opens that sub-menu as a JUCE popup menu beside the item instead, and an item
    chosen there is told the same way. Separators, section headers, disabled items and items without
    identifier or action cannot be chosen. A custom item component is placed in its row (one that is
    triggered automatically lets its clicks through to the menu); custom items that trigger
    themselves are not supported. Either callback may delete the menu.

    Message thread only.
*/
class AlwaysOpenMenu : public juce::Component
{
public:
    /** A menu of the top-level items of menu, sized to its ideal size. */
    AlwaysOpenMenu (const juce::PopupMenu& menu, std::function<void (int itemIdentifier)> onItemChosen);
    ~AlwaysOpenMenu() override;

    /** The entries of an object's menu as an always-open menu whose choice runs the chosen command;
        null when the menu offers nothing. The menu keeps the commands until it goes. */
    static std::unique_ptr<AlwaysOpenMenu> createForMenu (ObjectMenu& objectMenu);

    //==============================================================================
    int getNumItems() const noexcept                    { return (int) rows.size(); }
    const juce::PopupMenu::Item& getItem (int index) const;
    /** The area of item index in the component. */
    juce::Rectangle<int> getItemArea (int index) const;
    /** The index of the item under a point of the component, or -1. */
    int getItemIndexAt (juce::Point<int> position) const;
    /** Whether item index can be chosen. */
    bool isItemChoosable (int index) const;

    /** The highlighted item, or -1. */
    int getHighlightedItemIndex() const noexcept        { return highlighted; }
    /** Chooses item index as a click on it would; nothing when it cannot be chosen. */
    void chooseItem (int index);

    int getIdealWidth() const noexcept                  { return idealWidth; }
    int getIdealHeight() const noexcept                 { return idealHeight; }

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void lookAndFeelChanged() override;

private:
    struct Row
    {
        juce::PopupMenu::Item item;
        int y = 0, height = 0;
    };

    std::vector<Row> rows;
    std::function<void (int)> chosen;
    juce::PopupMenu::Options options;
    int highlighted = -1;
    int idealWidth = 0, idealHeight = 0;

    void measure();
    void setHighlightedItem (int index);
    void moveHighlight (int step);
    void showSubMenu (int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlwaysOpenMenu)
};

} // namespace flox
