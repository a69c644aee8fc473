/*
 * Keeps a combo box in step with a preset selector and passes the user's picks back to it.
 * refreshItems refills the list and ends in updateText; objectChanged calls updateText alone for
 * changes to the selection or the modified flag before the template's own handling. Both writers
 * raise the refreshing flag, which comboBoxChanged checks so that the widget's own updates are not
 * taken for picks.
 */
#include "Flox/ValueWidget/PresetSelectorComboBoxWidget.h"

namespace flox
{

namespace
{
    /** Listens to one round of a selector's selection declarations for one object. */
    class PresetDependencyFinder : public zek::VariableDependenciesDeclarator
    {
    public:
        explicit PresetDependencyFinder (const zek::Object& objectToFind) noexcept : wanted (objectToFind) {}

        void declareDependency (zek::Object& variable) override
        {
            // Compares addresses, so another object with an equal value is no match. Nothing
            // resets found, hence a new finder for each question.
            if (&variable == &wanted)
                found = true;
        }

        const zek::Object& wanted;
        bool found = false;
    };

    /** The library's name that the display leaves out: its presets are shown by their names alone. */
    constexpr const char* defaultPresetLibraryName = "Default";
}

//==============================================================================
PresetSelectorComboBoxWidget::PresetSelectorComboBoxWidget() = default;

juce::String PresetSelectorComboBoxWidget::getDisplayNameOf (zek::PresetSelector& selector)
{
    const auto presetName = selector.getSelectedPresetName();

    // Without a selected preset there is nothing to name: a library alone ("Lights/") would read as
    // a preset.
    if (presetName.isEmpty())
        return {};

    // Not every selector has this variable. With library "Lights" and preset "Warm" the result is
    // "Lights/Warm"; with "Default", an empty library or no such variable it is "Warm".
    if (auto* library = selector.findVariable ("libraryName"))
    {
        const auto libraryName = library->toString();

        if (libraryName.isNotEmpty() && libraryName != defaultPresetLibraryName)
            return libraryName + "/" + presetName;
    }

    return presetName;
}

bool PresetSelectorComboBoxWidget::isPresetDependency (zek::PresetSelector& selector, const zek::Object& object)
{
    // The modified flag is tested by itself because it counts whether or not the selector declares
    // it among its selection dependencies.
    if (&object == &selector.modified)
        return true;

    PresetDependencyFinder finder (object);
    selector.declareSelectionDependencies (finder);
    return finder.found;
}

juce::String PresetSelectorComboBoxWidget::getDisplayName()
{
    if (auto* selector = getTypedTarget())
        return getDisplayNameOf (*selector);

    return {};
}

//==============================================================================
void PresetSelectorComboBoxWidget::refreshItems()
{
    auto* box = getContentComponent();
    auto* selector = getTypedTarget();

    if (box == nullptr || selector == nullptr)
        return;

    // Refilling and reselecting are not the user's picks.
    const juce::ScopedValueSetter<bool> inRefresh (refreshing, true);

    juce::StringArray names;
    selector->getPresetNames (names);
    const auto shown = getDisplayNameOf (*selector);

    box->clear (juce::dontSendNotification);
    // 0 stands for no match, which is free to use because the item IDs start at 1: the name at
    // index 2 gets ID 3.
    int matchingId = 0;

    for (int i = 0; i < names.size(); ++i)
    {
        box->addItem (names[i], i + 1, {}, {});

        // The loop does not stop at a match, so among equal names the last one wins.
        if (names[i] == shown)
            matchingId = i + 1;
    }

    if (matchingId != 0)
        box->setSelectedId (matchingId, juce::dontSendNotification);

    // Has to follow the selection, which puts the bare item name in the box; this call adds the "
    // *" of a modified selector.
    updateText();
}

void PresetSelectorComboBoxWidget::updateText()
{
    auto* box = getContentComponent();
    auto* selector = getTypedTarget();

    if (box == nullptr || selector == nullptr)
        return;

    auto text = getDisplayNameOf (*selector);

    if (text.isNotEmpty() && selector->modified.getValue())
        text << " *";

    // When called from refreshItems the flag is already true, and this setter restores it to true,
    // so the outer refresh stays covered.
    const juce::ScopedValueSetter<bool> inRefresh (refreshing, true);
    // JUCE selects an item whose text equals this one and otherwise leaves none selected. "Warm *"
    // therefore unticks "Warm", and picking "Warm" again counts as a change.
    box->setText (text, juce::dontSendNotification);
}

void PresetSelectorComboBoxWidget::comboBoxChanged (juce::ComboBox* comboBox)
{
    auto* box = getContentComponent();

    if (refreshing || ! isInitialized() || box == nullptr || comboBox != box)
        return;

    auto* selector = getTypedTarget();

    if (selector == nullptr)
        return;

    // The pick travels by text, not by ID, so the item texts must stay names that selectPreset
    // accepts.
    const auto name = box->getText();

    if (name.isEmpty())
        return;

    // Applying the preset may rebuild the widgets around this one.
    const auto keepWidget = zek::retainOwnerReference (this);
    selector->selectPreset (name, zek::Notify::yes);
}

void PresetSelectorComboBoxWidget::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (auto* selector = getTypedTarget())
        if (isPresetDependency (*selector, changedObject))
            updateText();

    TreeStructuredComboBoxBasedValueWidget::objectChanged (viewed, changedObject);
}

} // namespace flox
