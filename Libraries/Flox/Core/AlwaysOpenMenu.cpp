/*
 * Lays the top-level items of a built popup menu out as one column and does the drawing,
 * highlighting and choosing itself. The constructor copies the items into rows, measure() gives
 * each row its position and height, and getItemArea() turns those into the rectangles shared by
 * painting, hit testing and the placing of custom components. Mouse and keyboard input ends in
 * setHighlightedItem() and chooseItem(), which both ask isItemChoosable() first. A choice leaves
 * through the item's action and the chosen callback, or through a sub-menu that reports to the
 * same callback.
 */
#include "Flox/Core/AlwaysOpenMenu.h"

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectMenuBuilder.h"

namespace flox
{

namespace
{
    /** The text JUCE measures a menu item by: its text, and its shortcut description after three blanks. */
    juce::String menuItemMeasurementText (const juce::PopupMenu::Item& item)
    {
        // The blanks reserve a gap in the measured width: "Copy" with "Ctrl+C" is measured as 4 +
        // 3 + 6 = 13 characters.
        return item.shortcutKeyDescription.isNotEmpty() ? item.text + "   " + item.shortcutKeyDescription : item.text;
    }

    // An empty sub-menu counts as none, so its item is judged by identifier and action alone.
    bool hasSubMenuItems (const juce::PopupMenu::Item& item)
    {
        return item.subMenu != nullptr && item.subMenu->getNumItems() > 0;
    }
}

AlwaysOpenMenu::AlwaysOpenMenu (const juce::PopupMenu& menu, std::function<void (int)> onItemChosen)
    : juce::Component ("menu"),
      chosen (std::move (onItemChosen))
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        rows.push_back ({ it.getItem() });

        // Copies of an item share its reference-counted component, so the child added here stays
        // the same object when rows grows and moves its items.
        if (auto* custom = rows.back().item.customComponent.get())
        {
            // An automatically triggered item is chosen by the menu's own click handling.
            if (custom->isTriggeredAutomatically())
                custom->setInterceptsMouseClicks (false, false);

            addAndMakeVisible (custom);
        }
    }

    setWantsKeyboardFocus (true);
    // Must come before setSize(): it computes the ideal size, and the row positions that resized()
    // reads when the size changes.
    measure();
    setSize (idealWidth, idealHeight);
}

AlwaysOpenMenu::~AlwaysOpenMenu()
{
    // The custom item components belong to the items, which go with the rows.
    removeAllChildren();
}

std::unique_ptr<AlwaysOpenMenu> AlwaysOpenMenu::createForMenu (ObjectMenu& objectMenu)
{
    // Shared because std::function needs a copyable callable, and the callback is copied again for
    // each choice and each sub-menu.
    auto builder = std::make_shared<ObjectMenuBuilder>();
    const auto popup = objectMenu.createPopupMenu (*builder);

    if (popup.getNumItems() == 0)
        return nullptr;

    // The builder holds the commands for as long as the menu (or a copy of its callback) lives.
    return std::make_unique<AlwaysOpenMenu> (popup, [builder] (int itemIdentifier) { builder->handleResult (itemIdentifier); });
}

//==============================================================================
const juce::PopupMenu::Item& AlwaysOpenMenu::getItem (int index) const
{
    jassert (juce::isPositiveAndBelow (index, getNumItems()));  // ask only for items the menu has
    // Out of range, the nearest item is returned: with three items, 7 gives item 2 and -1 gives
    // item 0.
    return rows[(size_t) juce::jlimit (0, juce::jmax (0, getNumItems() - 1), index)].item;
}

juce::Rectangle<int> AlwaysOpenMenu::getItemArea (int index) const
{
    if (! juce::isPositiveAndBelow (index, getNumItems()))
        return {};

    const auto border = getLookAndFeel().getPopupMenuBorderSizeWithOptions (options);
    const auto& row = rows[(size_t) index];
    // With a width of 200 and a border of 2, a row starts at x = 2 and is 196 wide; a component
    // narrower than its two borders gives width 0, not a negative one.
    return { border, row.y, juce::jmax (0, getWidth() - 2 * border), row.height };
}

int AlwaysOpenMenu::getItemIndexAt (juce::Point<int> position) const
{
    // Rows are stacked without overlap, so the first hit is the only one; a point on the border
    // hits none.
    for (int i = 0; i < getNumItems(); ++i)
        if (getItemArea (i).contains (position))
            return i;

    return -1;
}

bool AlwaysOpenMenu::isItemChoosable (int index) const
{
    // Callers pass on the -1 of a missed hit test unchecked; it is refused here.
    if (! juce::isPositiveAndBelow (index, getNumItems()))
        return false;

    const auto& item = rows[(size_t) index].item;

    if (item.isSeparator || item.isSectionHeader || ! item.isEnabled)
        return false;

    return item.itemID != 0 || item.action != nullptr || hasSubMenuItems (item);
}

void AlwaysOpenMenu::chooseItem (int index)
{
    if (! isItemChoosable (index))
        return;

    // A sub-menu takes precedence: the item's own identifier and action are then not used.
    if (hasSubMenuItems (rows[(size_t) index].item))
    {
        showSubMenu (index);
        return;
    }

    // Both may delete this menu: what they need is copied first.
    const auto identifier = rows[(size_t) index].item.itemID;
    const auto action = rows[(size_t) index].item.action;
    const auto callback = chosen;

    if (action != nullptr)
        action();

    // Identifier 0 means the item has none: an item with only an action reports nothing.
    if (identifier != 0 && callback != nullptr)
        callback (identifier);
}

void AlwaysOpenMenu::showSubMenu (int index)
{
    const auto& item = rows[(size_t) index].item;
    // The popup expects screen coordinates: an item at (2, 24) in a menu at (100, 300) gives a
    // target at (102, 324).
    const auto area = getItemArea (index) + getScreenPosition();

    // The result arrives later, when this menu may be gone, so the lambda holds a copy of the
    // callback and not this. A sub-menu dismissed without a choice gives 0, which is not passed
    // on.
    item.subMenu->showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (area),
                                 [callback = chosen] (int identifier)
                                 {
                                     if (identifier != 0 && callback != nullptr)
                                         callback (identifier);
                                 });
}

//==============================================================================
void AlwaysOpenMenu::measure()
{
    auto& lookAndFeel = getLookAndFeel();
    const auto border = lookAndFeel.getPopupMenuBorderSizeWithOptions (options);
    auto widest = 0;
    auto y = border;

    // With a border of 2 and items of 80 x 20 and 110 x 24, the rows start at y = 2 and 22, and
    // the ideal size is 114 x 48.
    for (auto& row : rows)
    {
        int width = 0, height = 0;

        if (auto* custom = row.item.customComponent.get())
            custom->getIdealSize (width, height);
        else
            lookAndFeel.getIdealPopupMenuItemSizeWithOptions (menuItemMeasurementText (row.item), row.item.isSeparator,
                                                              options.getStandardItemHeight(), width, height, options);

        row.y = y;
        row.height = juce::jmax (0, height);
        y += row.height;
        widest = juce::jmax (widest, width);
    }

    idealWidth = widest + 2 * border;
    idealHeight = y + border;
}

void AlwaysOpenMenu::resized()
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* custom = rows[(size_t) i].item.customComponent.get())
            custom->setBounds (getItemArea (i));
}

void AlwaysOpenMenu::lookAndFeelChanged()
{
    // The rows are measured again before the custom components are placed from them. The component
    // keeps its size; only the ideal size follows the new look.
    measure();
    resized();
    repaint();
}

void AlwaysOpenMenu::paint (juce::Graphics& g)
{
    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.drawPopupMenuBackgroundWithOptions (g, getWidth(), getHeight(), options);

    for (int i = 0; i < getNumItems(); ++i)
    {
        const auto& item = rows[(size_t) i].item;

        // A custom component is a child and paints itself.
        if (item.customComponent != nullptr)
            continue;

        // Drawn as JUCE draws its own item components: in the item's own coordinates.
        const auto area = getItemArea (i);
        // Restores origin and clip after each item; otherwise the offsets of successive items
        // would add up.
        juce::Graphics::ScopedSaveState saved (g);
        g.setOrigin (area.getPosition());
        g.reduceClipRegion (area.withZeroOrigin());
        lookAndFeel.drawPopupMenuItemWithOptions (g, area.withZeroOrigin(), i == highlighted, item, options);
    }
}

//==============================================================================
void AlwaysOpenMenu::setHighlightedItem (int index)
{
    // An item that cannot be chosen, such as a separator, clears the highlight.
    if (! isItemChoosable (index))
        index = -1;

    // Spares a repaint for every mouse move within the same item.
    if (index == highlighted)
        return;

    // Custom components draw their own highlight, so both the one losing it and the one gaining it
    // are told; -1 on either side is skipped.
    for (auto changed : { highlighted, index })
        if (juce::isPositiveAndBelow (changed, getNumItems()))
            if (auto* custom = rows[(size_t) changed].item.customComponent.get())
                custom->setHighlighted (changed == index);

    highlighted = index;
    repaint();
}

// Steps over items that cannot be chosen: with a separator at 1, Down from item 0 highlights item
// 2. When no choosable item follows, the highlight stays. step must not be 0.
void AlwaysOpenMenu::moveHighlight (int step)
{
    // From the first (or last) item when none is highlighted; no wrapping.
    for (auto i = highlighted < 0 ? (step > 0 ? 0 : getNumItems() - 1) : highlighted + step;
         juce::isPositiveAndBelow (i, getNumItems()); i += step)
    {
        if (isItemChoosable (i))
        {
            setHighlightedItem (i);
            return;
        }
    }
}

void AlwaysOpenMenu::mouseMove (const juce::MouseEvent& event)
{
    setHighlightedItem (getItemIndexAt (event.getPosition()));
}

// While a button is held JUCE sends drags instead of moves, so the highlight has to follow these
// too.
void AlwaysOpenMenu::mouseDrag (const juce::MouseEvent& event)
{
    setHighlightedItem (getItemIndexAt (event.getPosition()));
}

void AlwaysOpenMenu::mouseExit (const juce::MouseEvent&)
{
    setHighlightedItem (-1);
}

void AlwaysOpenMenu::mouseUp (const juce::MouseEvent& event)
{
    // The release decides, not the press: the user can slide to another item, or leave the menu to
    // cancel.
    if (event.mods.isPopupMenu() || ! getLocalBounds().contains (event.getPosition()))
        return;

    chooseItem (getItemIndexAt (event.getPosition()));
}

bool AlwaysOpenMenu::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::downKey)
    {
        moveHighlight (1);
        return true;
    }

    if (key == juce::KeyPress::upKey)
    {
        moveHighlight (-1);
        return true;
    }

    if ((key == juce::KeyPress::returnKey || key == juce::KeyPress::rightKey) && highlighted >= 0)
    {
        // Right only opens sub-menus; on a plain item the key is left unhandled for others to use.
        if (key == juce::KeyPress::rightKey && ! hasSubMenuItems (rows[(size_t) highlighted].item))
            return false;

        chooseItem (highlighted);
        return true;
    }

    return false;
}

} // namespace flox
