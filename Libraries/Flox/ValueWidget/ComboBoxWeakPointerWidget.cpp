/*
 * Turns a list of candidate objects into combo box items, and a pick back into a weak pointer
 * value. refreshItems rebuilds choices and watchedChoices in step, so item ID i + 1, choices[i]
 * and watchedChoices[i] stand for the same entry; comboBoxChanged relies on this to get from the
 * chosen ID to the object. The refreshing flag keeps the box's own updates from being taken for
 * picks. Painting doesn't use the list: it reads the pointer itself and attaches the repaint
 * invalidator anew each time.
 */
#include "Flox/ValueWidget/ComboBoxWeakPointerWidget.h"

namespace flox
{

ComboBoxWeakPointerWidget::ComboBoxWeakPointerWidget() = default;

ComboBoxWeakPointerWidget::~ComboBoxWeakPointerWidget()
{
    // Detached first, so that a colour change can no longer ask for a repaint of a widget that is
    // going away.
    repaintInvalidator.detachAll();
    clearChoices();
}

//==============================================================================
juce::String ComboBoxWeakPointerWidget::getTextForObject (zek::Object* object)
{
    return object != nullptr ? object->getName() : juce::String ("<No selection>");
}

zek::Color* ComboBoxWeakPointerWidget::getObjectColour (zek::Object& object, zek::VariableDependenciesDeclarator&)
{
    // The cast gives null both when there is no such variable and when it is not a colour, so
    // callers need only one test.
    return dynamic_cast<zek::Color*> (object.findVariable ("colorLabel"));
}

juce::String ComboBoxWeakPointerWidget::getEmptyEntryText()
{
    auto* pointer = getTypedTarget();

    if (pointer == nullptr)
        return {};

    auto* cls = pointer->getClass();
    return cls != nullptr ? cls->getStringAttribute (pointer->getDeclaration(), "textWhenEmpty", {}) : juce::String();
}

void ComboBoxWeakPointerWidget::clearChoices()
{
    // The two vectors share their indices and must be emptied together.
    choices.clear();
    watchedChoices.clear();
}

//==============================================================================
void ComboBoxWeakPointerWidget::refreshItems()
{
    auto* box = getContentComponent();
    auto* pointer = getTypedTarget();

    if (box == nullptr || pointer == nullptr)
        return;

    // What the box does here is showing the value, never a pick.
    const juce::ScopedValueSetter<bool> showing (refreshing, true);
    auto* current = pointer->get();

    clearChoices();
    collectChoices (choices);

    const auto emptyText = getEmptyEntryText();

    // An empty text means the declaration names no empty entry, so none is added. With
    // offersEmptyChoice() false, the entry still appears while the pointer is null, which gives
    // the null value an item to be selected.
    if (emptyText.isNotEmpty() && (offersEmptyChoice() || current == nullptr))
        choices.push_back ({ emptyText, nullptr });

    box->clear (juce::dontSendNotification);

    const auto labelTextColour = findColour (juce::Label::textColourId);
    zek::IgnoreVariableDependenciesDeclarator noDependencies;
    bool currentFound = false;

    for (size_t i = 0; i < choices.size(); ++i)
    {
        const auto& choice = choices[i];
        // IDs start at 1 because JUCE keeps 0 for "nothing selected". Separators and headings use
        // up a number without getting an item: for heading, A, separator, B the items are 2 and 4.
        const int id = (int) i + 1;
        // Pushed before either continue below, with null for entries without an object, so that
        // the indices stay level with choices.
        watchedChoices.push_back (choice.object != nullptr ? std::make_unique<zek::ObjectWeakPointer> (choice.object) : nullptr);

        if (choice.object == nullptr)
        {
            if (choice.text.isEmpty())
            {
                box->addSeparator();
                continue;
            }

            // Without "textWhenEmpty" emptyText is empty, so each text without an object becomes a
            // heading.
            if (choice.text != emptyText)
            {
                box->addSectionHeading (choice.text);
                continue;
            }

            box->addSeparator();
            box->addItem (choice.text, id, {}, labelTextColour);
        }
        else
        {
            auto colour = labelTextColour;

            if (auto* label = getObjectColour (*choice.object, noDependencies); label != nullptr && ! label->isBlack())
                colour = label->getColour();

            box->addItem (choice.text, id, {}, colour);
        }

        // Only the first match is selected when an object is listed twice. For a null pointer only
        // the empty entry can match, since separators and headings have left the loop body by now.
        if (! currentFound && choice.object == current)
        {
            box->setSelectedId (id, juce::dontSendNotification);
            currentFound = true;
        }
    }

    // The list names each choice its own way; the closed box shows the chosen object's name.
    if (currentFound)
    {
        if (current != nullptr)
            box->setClosedText (getTextForObject (current));

        return;
    }

    // Not among the choices: shown by its text, with nothing ticked.
    box->setSelectedItemIndex (-1, juce::dontSendNotification);
    box->setText (getTextForObject (current), juce::dontSendNotification);
}

void ComboBoxWeakPointerWidget::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* box = getContentComponent();
    auto* pointer = getTypedTarget();

    // While refreshItems runs, a callback from the box must not write the target.
    if (refreshing || ! isInitialized() || box == nullptr || comboBox != box || pointer == nullptr)
        return;

    // A chosen ID of 0 gives index -1, which clears the pointer: chosen stays null and only the
    // step's description needs a text.
    const int index = box->getChosenId() - 1;
    zek::Object* chosen = nullptr;
    juce::String text;

    if (index < 0)
    {
        text = getEmptyEntryText();

        if (text.isEmpty())
            text = "<empty>";
    }
    else
    {
        if (index >= (int) choices.size())
            return;

        // The raw pointer in the entry may dangle by now, so it is compared with the watched one
        // and not dereferenced.
        const auto& choice = choices[(size_t) index];

        // A candidate deleted since the list was made is not assigned.
        if (choice.object != nullptr
             && (watchedChoices[(size_t) index] == nullptr || watchedChoices[(size_t) index]->getCachedTarget() != choice.object))
            return;

        chosen = choice.object;
        text = choice.text;
    }

    const zek::ObjectWeakPointer value (pointer->getClass(), chosen);
    assignToTarget (value, getSetDescription (text), nullptr);
}

void ComboBoxWeakPointerWidget::updateTarget()
{
    TreeStructuredComboBoxBasedValueWidget::updateTarget();

    if (isInitialized())
        refreshItems();
}

void ComboBoxWeakPointerWidget::paint (juce::Graphics& g)
{
    // The dependencies are gathered again on each paint; without this, the colour of an object
    // pointed to earlier would go on causing repaints.
    repaintInvalidator.detachAll();

    if (auto* pointer = getTypedTarget())
    {
        if (auto* object = pointer->get())
        {
            if (auto* colour = getObjectColour (*object, repaintInvalidator))
            {
                // Attached before the test for black, so that a label changing from black to a
                // colour repaints the widget too.
                repaintInvalidator.attach (*colour);

                if (! colour->isBlack())
                {
                    g.setColour (colour->getColour().withAlpha (tintAlpha));
                    g.fillRect (0, 0, getWidth() - untintedWidth, getHeight());
                }
            }
        }
    }

    TreeStructuredComboBoxBasedValueWidget::paint (g);
}

//==============================================================================
ComboBoxWeakPointerWidgetClass::ComboBoxWeakPointerWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectWeakPointer)", true, {},
                    { ZEK_VARIABLE (ComboBoxWeakPointerWidget, prefixSeparators, "String", false, { { "default", "\"/\"" } }),
                      ZEK_VARIABLE (ComboBoxWeakPointerWidget, italic, "Boolean", false) } })
{
}

} // namespace flox
