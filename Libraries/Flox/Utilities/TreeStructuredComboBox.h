#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace flox
{

//==============================================================================
/**
    The drop-down list of the combo-box value widgets: a JUCE combo box named "Combo" whose item list
    stays flat (one row per item, getNumItems counting every item with a non-zero ID, those of
    sub-menus included), but whose popup shows the items as a tree of sub-menus. Each item's text is
    cut into path segments at every character of separators; items that share leading segments are
    grouped under sub-menus named after them, in the order the items were added:

        Layers/Shapes/Circle, Layers/Shapes/Square, Layers/Text, Misc
        -> Layers > (Shapes > (Circle, Square), Text), Misc

    A group is joined only by the items that come after it: an item A followed by A/B makes one row A
    that can be picked and opens a sub-menu B, while A/B followed by A makes a sub-menu A and a
    separate row A. Equal texts give equal rows. Separators and section headings always stay at the
    top level, and a heading takes part in the grouping under its own text. An empty separators text
    cuts nothing: the items are listed flat.

    Before every popup the owner refills the list (Owner::updateComboBoxItems); a right-button
    release on the box opens the default menu of the target of the value widget behind it instead.
    Message thread only.
*/
class TreeStructuredComboBox : public juce::ComboBox
{
public:
    /** Whoever fills the box: told before every popup. It is also the box's listener (registered by
        whoever makes the box) and must outlive the box or stop listening first. */
    class Owner : public juce::ComboBox::Listener
    {
    public:
        ~Owner() override = default;

        /** Called at the start of every popup: the owner brings the item list up to date. It may
            rebuild or even delete the box, in which case no popup is shown. */
        virtual void updateComboBoxItems (TreeStructuredComboBox& comboBox) = 0;
    };

    /** A box for owner (may be null; not owned), with the mouse wheel on and no separators. */
    explicit TreeStructuredComboBox (Owner* owner);
    ~TreeStructuredComboBox() override;

    /** The characters that cut item texts into path segments; empty after construction. */
    juce::String separators;
    /** Told before every popup; may be null. Not owned. */
    Owner* owner = nullptr;

    //==============================================================================
    /** Adds an item whose annotation is shown right-aligned in its popup row (where a menu shows a
        shortcut; it is the menu item's shortcut-key description) and whose text has colour (a
        transparent black colour, the default, means the look-and-feel's). Like the plain addItem, it
        adds nothing when text is empty or itemId is 0. */
    void addItem (const juce::String& text, int itemId, const juce::String& annotation, juce::Colour colour);
    using juce::ComboBox::addItem;

    /** The annotation of the item at index (counted as getItemText counts), empty when it has none
        or there is no such item. */
    juce::String getItemAnnotation (int index) const;

    /** The font of the box's text, which then no longer follows the look-and-feel. */
    void setFont (const juce::Font& newFont);

    /** Shows text in the closed box in place of the text of the selected item, which stays the
        chosen one (getChosenId; ticked and scrolled to in the list). A later selection shows its
        item's text again. */
    void setClosedText (const juce::String& text);
    /** The chosen item's ID: the selected one, or the one whose closed text the box shows; 0 for
        none. (ComboBox::getSelectedId answers 0 while the box shows a text of its own.) */
    int getChosenId() const;
    /** The font of the box's text: the one set, else the look-and-feel's for this box. */
    juce::Font getFont();

    //==============================================================================
    /** The popup that showPopup shows, built afresh from the item list: ticks the selected item in the
        list, then groups the items into sub-menus. Rows carry their item's ID, enablement,
        annotation and colour, and are ticked when their ID is the selected one. Without any row (no
        items) it holds one disabled row, ID 1, with the no-choices text. Does not ask the owner. */
    juce::PopupMenu createTreeMenu();

    /** The options the popup is shown with: under this box, scrolled to the selected item, at least
        as wide as the box, one column, rows as high as the box. */
    juce::PopupMenu::Options getPopupOptions();

    /** Asks the owner to refill the list (stops when that deleted the box), then shows createTreeMenu
        asynchronously; a picked row selects its ID (asynchronous notification) once the popup
        closes, if the box still exists. */
    void showPopup() override;

    /** A right-button release shows the default menu of the target of the value widget behind this
        box, when there is one, and goes no further; anything else is the combo box's. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** The combo box's layout, then the font set by setFont on the text. */
    void resized() override;

private:
    /** The text label the look-and-feel made for the box, or null. */
    juce::Label* findTextLabel() const;

    std::optional<juce::Font> font;
    int closedTextItemId = 0;
    juce::String closedText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TreeStructuredComboBox)
};

} // namespace flox
