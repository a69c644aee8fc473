/*
 * Edits an enumeration through a JUCE combo box whose item ids are the element values plus one,
 * since JUCE keeps id 0 for no selection. updateItems builds the list from the target's class and
 * ends in selectTargetValue, which also follows later changes of the target without notifying. A
 * pick by the user arrives in comboBoxChanged, which turns the id back into a value and assigns
 * it. The box may not exist yet, so the methods that use it test for null.
 */
#include "Flox/ValueWidget/EnumerationDefaultWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Utilities/UniformWidgetBackground.h"
#include "Zek/Standard/JustificationFlags.h"

namespace flox
{

EnumerationDefaultWidget::EnumerationDefaultWidget()
{
    justification.setParent (this);

    auto& lookAndFeel = getLookAndFeel();
    auto colour = lookAndFeel.findColour (FloxLookAndFeel::backgroundColourId);

    // Another look-and-feel has no shaded colour to offer, so its plain background colour serves.
    if (auto* flox = dynamic_cast<FloxLookAndFeel*> (&lookAndFeel))
        colour = flox->getShadedBackgroundColour (0);

    // The background finds this widget among its owners when it paints.
    background.set (new UniformWidgetBackground (colour.withAlpha (0.3f)), false);
}

EnumerationDefaultWidget::~EnumerationDefaultWidget()
{
    // The box is held by the base, which is destroyed later; it must not keep a listener that is
    // already gone.
    if (auto* box = getComboBox())
        box->removeListener (this);
}

EnumerationDefaultWidget::ComboBox* EnumerationDefaultWidget::getComboBox() const noexcept
{
    return static_cast<ComboBox*> (getContentComponent());
}

//==============================================================================
EnumerationDefaultWidget::ComboBox::ComboBox (EnumerationDefaultWidget& ownerWidget)
    : juce::ComboBox (juce::String()), owner (ownerWidget)
{
    // A wheel step changes the selection as a pick does, so it also reaches comboBoxChanged and
    // assigns the value.
    setScrollWheelEnabled (true);
}

void EnumerationDefaultWidget::ComboBox::mouseDown (const juce::MouseEvent& event)
{
    // A popup-menu press is held back here and answered on release by mouseUp.
    if (! event.mods.isPopupMenu())
        juce::ComboBox::mouseDown (event);
}

void EnumerationDefaultWidget::ComboBox::mouseUp (const juce::MouseEvent& event)
{
    if (! event.mods.isPopupMenu())
        return;

    if (auto* target = owner.getTypedTarget())
    {
        const auto at = event.getScreenPosition();
        showPopupMenu (createDefaultMenu (target, &owner), &owner, at.x, at.y);
    }
}

bool EnumerationDefaultWidget::ComboBox::keyPressed (const juce::KeyPress& key)
{
    // JUCE would open the list on Return; leaving the key unconsumed lets a parent component have
    // it.
    if (key.getKeyCode() == juce::KeyPress::returnKey && ! key.getModifiers().isCommandDown())
        return false;

    return juce::ComboBox::keyPressed (key);
}

//==============================================================================
bool EnumerationDefaultWidget::acceptsElement (zek::EnumerationClass&, zek::VariableDeclaration*, int)
{
    // updateItems leaves out an element for which this gives false; ids come from element values,
    // so a gap shifts nothing.
    return true;
}

void EnumerationDefaultWidget::getElementText (zek::EnumerationClass& enumerationClass, int index, juce::String& text,
                                               juce::String& detail, bool& separatorBefore)
{
    // The label depends on the current language, so once that changes, the next updateItems finds
    // different texts and refills the list.
    text = enumerationClass.getElementLabel (index, getCurrentLanguage());
    detail = {};
    separatorBefore = false;
}

zek::EnumerationClass* EnumerationDefaultWidget::getTargetEnumerationClass()
{
    if (auto* target = getTypedTarget())
        return target->getEnumerationClass();

    return nullptr;
}

void EnumerationDefaultWidget::selectTargetValue()
{
    auto* box = getComboBox();
    auto* target = getTypedTarget();

    // A value of 2 selects id 3. Notifying would report the target's own value to comboBoxChanged
    // as a new choice.
    if (box != nullptr && target != nullptr)
        box->setSelectedId ((int) (target->getValue() + 1), juce::dontSendNotification);
}

void EnumerationDefaultWidget::updateItems()
{
    auto* box = getComboBox();
    auto* target = getTypedTarget();
    auto* enumerationClass = getTargetEnumerationClass();

    if (box == nullptr || target == nullptr || enumerationClass == nullptr)
        return;

    std::vector<Item> items;

    for (int i = 0; i < enumerationClass->getNumElements(); ++i)
    {
        if (! acceptsElement (*enumerationClass, target->getDeclaration(), i))
            continue;

        Item item;
        item.id = enumerationClass->getElementValue (i) + 1;
        getElementText (*enumerationClass, i, item.text, item.detail, item.separatorBefore);
        items.push_back (item);
    }

    // The items as the combo box shows them: its entries with an id, in order.
    std::vector<Item> shown;

    for (juce::PopupMenu::MenuItemIterator it (*box->getRootMenu()); it.next();)
    {
        const auto& entry = it.getItem();

        if (entry.itemID != 0)
            shown.push_back ({ entry.itemID, entry.text, entry.shortcutKeyDescription, false });
    }

    const auto same = [] (const Item& a, const Item& b) { return a.id == b.id && a.text == b.text && a.detail == b.detail; };

    // An unchanged list is left alone; differing lengths also count as a change.
    if (! std::equal (items.begin(), items.end(), shown.begin(), shown.end(), same))
    {
        // Clearing drops the selection as well; selectTargetValue restores it below.
        box->clear (juce::dontSendNotification);

        for (auto& item : items)
        {
            if (item.separatorBefore)
                box->addSeparator();

            // The detail shows right-aligned in the list, as a shortcut's description does.
            juce::PopupMenu::Item entry (item.text);
            entry.itemID = item.id;
            entry.shortcutKeyDescription = item.detail;
            // Goes through the root menu because ComboBox::addItem takes only a text and an id,
            // with no place for the detail.
            box->getRootMenu()->addItem (entry);
        }
    }

    // Needed even when the list is unchanged, since the target may hold another value.
    selectTargetValue();
}

//==============================================================================
EnumerationDefaultWidget::ComboBox* EnumerationDefaultWidget::createComponent()
{
    auto* box = new ComboBox (*this);
    box->setJustificationType (juce::Justification (zek::justificationToFlags (justification.getValue())));
    return box;
}

void EnumerationDefaultWidget::initializeContent()
{
    JuceBasedValueWidget::initializeContent();

    if (auto* box = getComboBox())
        box->addListener (this);

    updateItems();

    if (hasTarget())
        editabilityChanged (isTargetEditable());
}

void EnumerationDefaultWidget::updateTarget()
{
    // Done before the base's update, so that a selection made from then on finds the new class's
    // ids.
    if (isInitialized())
        updateItems();

    JuceBasedValueWidget::updateTarget();
}

void EnumerationDefaultWidget::targetChanged()
{
    selectTargetValue();
    defaultSizeChanged();
}

void EnumerationDefaultWidget::editabilityChanged (bool editable)
{
    if (auto* box = getComboBox())
    {
        box->setEnabled (editable);
        box->setInterceptsMouseClicks (editable, editable);
    }
}

void EnumerationDefaultWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &justification)
    {
        if (auto* box = getComboBox())
            box->setJustificationType (juce::Justification (zek::justificationToFlags (justification.getValue())));

        return;
    }

    JuceBasedValueWidget::variableChanged (variable, changedObject);
}

void EnumerationDefaultWidget::comboBoxChanged (juce::ComboBox* changed)
{
    auto* target = getTypedTarget();

    // applyingChoice drops a report that arrives while a choice is still being assigned.
    if (changed == nullptr || target == nullptr || ! isTargetEditable() || applyingChoice)
        return;

    const juce::ScopedValueSetter<bool> applying (applyingChoice, true);
    const int id = changed->getSelectedId();

    // Id 3 gives value 2; id 0, no selection, assigns nothing.
    if (id > 0)
    {
        zek::Enumeration value (target->getEnumerationClass(), id - 1);
        assignToTarget (value, getSetDescription (value), nullptr);
    }

    defaultSizeChanged();
}

void EnumerationDefaultWidget::computeDefaultSize (int& width, int& height)
{
    // The size comes from the items, so the box is made on demand.
    if (getComboBox() == nullptr)
        initialize();

    ObjectValueWidget::computeDefaultSize (width, height);
    auto* box = getComboBox();

    if (box != nullptr && box->getNumItems() == 0)
        updateItems();

    const juce::Font font (20.0f);
    height = (int) font.getHeight();

    // With nothing to measure, the size is 100 by 20.
    if (box == nullptr || box->getNumItems() == 0)
    {
        width = 100;
        return;
    }

    // The text with the most characters (the first of equals) stands for the widest.
    juce::String longest;

    for (int i = 0; i < box->getNumItems(); ++i)
        if (box->getItemText (i).length() > longest.length())
            longest = box->getItemText (i);

    // The height is 20, so a text 60 wide gives 60 + 80 = 140.
    width = font.getStringWidth (longest) + 4 * height;
}

//==============================================================================
EnumerationDefaultWidgetClass::EnumerationDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(Enumeration)", false, {},
                    { ZEK_VARIABLE (EnumerationDefaultWidget, justification, "Justification", false,
                                    { { "default", "\"centredLeft\"" } }) } })
{
}

} // namespace flox
