/*
 * Turns the flat item list of a JUCE combo box into a tree of sub-menus for its popup. showPopup
 * first lets the owner refill the list; createTreeMenu then cuts the item texts into segments,
 * hangs the items in a temporary tree of ComboMenuNode and copies that tree into a
 * juce::PopupMenu. The picked ID comes back asynchronously through setSelectedId. The code asks
 * getChosenId for the current item, because a text set by setClosedText makes JUCE's own
 * getSelectedId answer 0.
 */
#include "Flox/Utilities/TreeStructuredComboBox.h"

#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"

#include <memory>
#include <vector>

namespace flox
{
namespace
{

/** One row or group of the popup: built for one popup and dropped after it. */
struct ComboMenuNode
{
    juce::String name;
    /** The box's item, or null for a group made only to hold children. */
    const juce::PopupMenu::Item* item = nullptr;
    // Held by pointer so that the node reference append returns stays valid when this vector
    // grows.
    std::vector<std::unique_ptr<ComboMenuNode>> children;

    ComboMenuNode& append (const juce::String& childName, const juce::PopupMenu::Item* childItem)
    {
        children.push_back (std::make_unique<ComboMenuNode>());
        auto& child = *children.back();
        child.name = childName;
        child.item = childItem;
        return child;
    }

    /** Hangs item under this node along segments, from first on. */
    void insert (const juce::StringArray& segments, int first, const juce::PopupMenu::Item& newItem)
    {
        // Separators and headings stay where they are met, whatever their text holds.
        if (newItem.isSeparator || newItem.isSectionHeader)
        {
            append (newItem.text, &newItem);
            return;
        }

        // The last segment makes a row of its own even beside a sibling of that name, so equal
        // texts give two rows. At least one segment must be left from first on.
        if (segments.size() - first == 1)
        {
            append (segments[first], &newItem);
            return;
        }

        // The first node of that name, whatever it is: a later group joins an earlier row or heading.
        for (auto& child : children)
        {
            if (child->name == segments[first])
            {
                // With A/B already there, A/C finds group A at first = 0 and recurses with first =
                // 1, where the single segment left, C, becomes a row beside B.
                child->insert (segments, first + 1, newItem);
                return;
            }
        }

        // The null item marks a plain group, which fill turns into a sub-menu without an ID to
        // pick.
        append (segments[first], nullptr).insert (segments, first + 1, newItem);
    }

    void fill (juce::PopupMenu& menu, int selectedId) const
    {
        for (auto& child : children)
        {
            if (child->item == nullptr)
            {
                juce::PopupMenu subMenu;
                child->fill (subMenu, selectedId);
                menu.addSubMenu (child->name, subMenu, true);
                continue;
            }

            const auto& source = *child->item;

            if (source.isSeparator)
            {
                menu.addSeparator();
                continue;
            }

            if (source.isSectionHeader)
            {
                menu.addSectionHeader (source.text);
                continue;
            }

            // Only the last segment shows, while the ID stays that of the full item: picking
            // Circle under Layers and Shapes selects Layers/Shapes/Circle.
            juce::PopupMenu::Item row (child->name);
            row.itemID = source.itemID;
            row.isEnabled = source.isEnabled;
            row.isTicked = source.itemID == selectedId;
            row.shortcutKeyDescription = source.shortcutKeyDescription;
            row.colour = source.colour;

            // Item A followed by A/B ends here: row A keeps its own ID and also opens a sub-menu
            // with B.
            if (! child->children.empty())
            {
                juce::PopupMenu subMenu;
                child->fill (subMenu, selectedId);
                row.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
            }

            menu.addItem (std::move (row));
        }
    }
};

/** Whether menu holds any entry that is not a separator. */
bool comboMenuHasRows (const juce::PopupMenu& menu)
{
    for (juce::PopupMenu::MenuItemIterator entries (menu); entries.next();)
        if (! entries.getItem().isSeparator)
            return true;

    return false;
}

} // namespace

//==============================================================================
TreeStructuredComboBox::TreeStructuredComboBox (Owner* boxOwner)
    : juce::ComboBox ("Combo"), owner (boxOwner)
{
    setScrollWheelEnabled (true);
}

TreeStructuredComboBox::~TreeStructuredComboBox() = default;

void TreeStructuredComboBox::addItem (const juce::String& text, int itemId, const juce::String& annotation,
                                      juce::Colour colour)
{
    if (text.isEmpty() || itemId == 0)
        return;

    juce::PopupMenu::Item item (text);
    item.itemID = itemId;
    item.shortcutKeyDescription = annotation;
    item.colour = colour;
    getRootMenu()->addItem (std::move (item));
}

juce::String TreeStructuredComboBox::getItemAnnotation (int index) const
{
    int n = 0;

    // Goes through sub-menus and skips entries with ID 0, as ComboBox counts its items: with item,
    // heading, item, index 1 is the second item.
    for (juce::PopupMenu::MenuItemIterator items (*getRootMenu(), true); items.next();)
        if (items.getItem().itemID != 0 && n++ == index)
            return items.getItem().shortcutKeyDescription;

    return {};
}

void TreeStructuredComboBox::setFont (const juce::Font& newFont)
{
    font = newFont;

    if (auto* label = findTextLabel())
        label->setFont (newFont);
}

void TreeStructuredComboBox::setClosedText (const juce::String& text)
{
    // Read before the label changes: getSelectedId compares the label's text with the item's, so
    // afterwards it would answer 0.
    const int chosen = getChosenId();
    auto* label = findTextLabel();

    if (chosen == 0 || label == nullptr)
        return;

    // ComboBox::setText would look the text up among the items and drop the choice.
    closedTextItemId = chosen;
    closedText = text;

    if (label->getText() != text)
    {
        label->setText (text, juce::dontSendNotification);
        repaint();
    }
}

int TreeStructuredComboBox::getChosenId() const
{
    // Say item 3, Layers/Text, is shown closed as Text: getSelectedId gives 0, but the label
    // equals closedText and ID 3 is still listed, so the answer is 3. If ID 3 has left the list,
    // it is 0.
    if (const int selected = getSelectedId(); selected != 0)
        return selected;

    // The closed text still stands when nothing selected another item since.
    if (closedTextItemId != 0 && getText() == closedText && indexOfItemId (closedTextItemId) >= 0)
        return closedTextItemId;

    return 0;
}

juce::Font TreeStructuredComboBox::getFont()
{
    return font.has_value() ? *font : getLookAndFeel().getComboBoxFont (*this);
}

//==============================================================================
juce::PopupMenu TreeStructuredComboBox::createTreeMenu()
{
    const auto selectedId = getChosenId();

    for (juce::PopupMenu::MenuItemIterator items (*getRootMenu(), true); items.next();)
        if (auto& item = items.getItem(); item.itemID != 0)
            item.isTicked = item.itemID == selectedId;

    juce::PopupMenu menu;

    if (comboMenuHasRows (*getRootMenu()))
    {
        // The nodes point at items inside the root menu, so the list must not change until fill
        // has copied them.
        ComboMenuNode root;

        for (juce::PopupMenu::MenuItemIterator items (*getRootMenu()); items.next();)
        {
            const auto& item = items.getItem();
            // Every separator character breaks, nothing is quoted and empty segments stay: "A//B" is
            // A, "" and B. Without separators the whole text is one segment.
            juce::StringArray segments;
            segments.addTokens (item.text, separators, {});

            // Only an entry without text has no segment: a separator, or an item put into the menu
            // by hand, which then stays at the top as one row.
            if (segments.isEmpty())
                segments.add ({});

            root.insert (segments, 0, item);
        }

        root.fill (menu, selectedId);
    }

    // True for an empty list and for one of separators alone; a heading counts as a row. The added
    // row is disabled, so its ID 1 cannot be picked and mistaken for an item's.
    if (! comboMenuHasRows (menu))
    {
        menu = juce::PopupMenu();
        menu.addItem (1, getTextWhenNoChoicesAvailable(), false, false);
    }

    return menu;
}

juce::PopupMenu::Options TreeStructuredComboBox::getPopupOptions()
{
    return juce::PopupMenu::Options().withTargetComponent (this)
                                     .withItemThatMustBeVisible (getChosenId())
                                     .withMinimumWidth (getWidth())
                                     .withMaximumNumColumns (1)
                                     .withStandardItemHeight (getHeight());
}

void TreeStructuredComboBox::showPopup()
{
    // The box can vanish while the owner refills the list and again while the asynchronous menu is
    // open, so both places test this pointer before touching a member.
    juce::Component::SafePointer<TreeStructuredComboBox> safeThis (this);

    if (owner != nullptr)
    {
        owner->updateComboBoxItems (*this);

        if (safeThis == nullptr)
            return;
    }

    auto menu = createTreeMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (getPopupOptions(), [safeThis] (int result)
    {
        if (auto* box = safeThis.getComponent())
        {
            // Needed even when nothing was picked: JUCE keeps the box marked as having an active
            // popup until hidePopup, and would not open it again on a click.
            box->hidePopup();

            if (result != 0)
                box->setSelectedId (result, juce::sendNotificationAsync);
        }
    });
}

//==============================================================================
void TreeStructuredComboBox::mouseUp (const juce::MouseEvent& event)
{
    // On a release, JUCE's modifiers still hold the button that was let go.
    if (event.mods.isRightButtonDown())
    {
        if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (Widget::findFromComponent (this)))
        {
            if (valueWidget->hasTarget())
            {
                showPopupMenu (createDefaultMenu (valueWidget->getTarget(), valueWidget), valueWidget,
                               event.getScreenX(), event.getScreenY());
                return;
            }
        }
    }

    juce::ComboBox::mouseUp (event);
}

void TreeStructuredComboBox::resized()
{
    // The base goes first: its layout lets the look-and-feel place the label, which can also reset
    // the label's font.
    juce::ComboBox::resized();

    if (font.has_value())
        if (auto* label = findTextLabel())
            label->setFont (*font);
}

// Searched for at each call rather than cached: ComboBox keeps its label private and makes a new
// one when the look-and-feel changes.
juce::Label* TreeStructuredComboBox::findTextLabel() const
{
    for (auto* child : getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;

    return nullptr;
}

} // namespace flox
