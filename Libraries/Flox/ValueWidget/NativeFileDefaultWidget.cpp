/*
 * Edits a file path through a text field and a browse button, both created in initializeContent
 * and dropped in deinitializeContent. Typed text goes through textEditorTextChanged into the
 * target inside a transaction, and a click hands over to the target's own chooser in the same way.
 * Other changes of the target flow back through targetChanged, which writingFromEditor blocks
 * while the field itself is the source.
 */
#include "Flox/ValueWidget/NativeFileDefaultWidget.h"

#include "Zek/Core/Accessor.h"

namespace flox
{

NativeFileDefaultWidget::NativeFileDefaultWidget() = default;

NativeFileDefaultWidget::NativeFileDefaultWidget (zek::NativeFile* target)
{
    if (target != nullptr)
        setTarget (target, true);
}

NativeFileDefaultWidget::~NativeFileDefaultWidget()
{
    // The children go with the component if the widget was never deinitialized.
    if (editor != nullptr)
        editor->removeListener (this);

    if (button != nullptr)
        button->removeListener (this);
}

void NativeFileDefaultWidget::computeDefaultSize (int& width, int& height)
{
    width = 200;
    height = 20;
}

void NativeFileDefaultWidget::initializeContent()
{
    ValueWidget::initializeContent();

    editor = std::make_unique<juce::TextEditor> (juce::String());
    editor->setFont (juce::Font (11.0f));
    editor->setSelectAllWhenFocused (true);
    editor->setScrollbarsShown (false);

    if (auto* target = getTypedTarget())
        editor->setText (target->getFile().getFullPathName(), true);

    addAndMakeVisible (editor.get());
    // The listener is added after the first text is set, because that setText asks for a change
    // message and the initial fill must not be taken for typing.
    editor->addListener (this);

    button = std::make_unique<BrowseButton>();
    addAndMakeVisible (button.get());
    button->addListener (this);

    targetChanged();
    // The new children have no bounds yet, so the layout is run by hand.
    resized();

    const bool editable = isTargetEditable();
    editor->setEnabled (editable);
    button->setEnabled (editable);
}

void NativeFileDefaultWidget::deinitializeContent()
{
    if (editor != nullptr)
        editor->removeListener (this);

    if (button != nullptr)
        button->removeListener (this);

    // The children are detached while they still exist, then deleted, and the base class is torn
    // down last. The null tests in the other methods cover the time after this.
    removeAllChildren();
    editor.reset();
    button.reset();
    ValueWidget::deinitializeContent();
}

void NativeFileDefaultWidget::resized()
{
    ValueWidget::resized();
    const int w = getWidth(), h = getHeight();

    // A widget 200 x 20 gets a field 180 wide and the button at x = 180. At 25 x 20 the field
    // keeps its minimum of 10 and reaches 5 pixels under the button, which starts at x = 5.
    if (editor != nullptr)
        editor->setBounds (0, 0, juce::jmax (w - h, 10), h);

    if (button != nullptr)
        button->setBounds (w - h, 0, h, h);
}

void NativeFileDefaultWidget::targetChanged()
{
    // While the typed text is being stored, the normalized path must not replace what the user is
    // still typing.
    if (editor == nullptr || writingFromEditor)
        return;

    const auto path = hasTarget() ? getTypedTarget()->getFile().getFullPathName() : juce::String();

    if (editor->getText() != path)
        editor->setText (path, false);
}

void NativeFileDefaultWidget::editabilityChanged (bool editable)
{
    if (editor != nullptr)
        editor->setEnabled (editable);

    if (button != nullptr)
        button->setEnabled (editable);
}

void NativeFileDefaultWidget::textEditorTextChanged (juce::TextEditor& changed)
{
    auto* target = getTypedTarget();

    if (editor == nullptr || &changed != editor.get() || target == nullptr || ! isTargetEditable())
        return;

    const auto text = changed.getText();

    if (text == target->getFile().getFullPathName())
        return;

    // juce::File only holds absolute paths: a relative text is taken from the current directory,
    // as a path read from a saved State is. The field keeps what is typed while the stored file
    // (which drops a trailing separator, for one) is set from it.
    const auto file = text.isEmpty() ? juce::File()
                    : juce::File::isAbsolutePath (text) ? juce::File (text)
                    : juce::File::getCurrentWorkingDirectory().getChildFile (text);
    // Declared before the transaction, so it is destroyed after it: the flag stays set until the
    // transaction has ended, then returns to its former value.
    const juce::ScopedValueSetter<bool> typing (writingFromEditor, true);
    zek::TransactionScope transaction (getSetDescription (text), *target);
    target->setFile (file, zek::Notify::yes);
}

void NativeFileDefaultWidget::buttonClicked (juce::Button* clicked)
{
    auto* target = getTypedTarget();

    if (button == nullptr || clicked != button.get() || target == nullptr || ! isTargetEditable())
        return;

    // The chooser runs a modal loop: the widget may be rebuilt meanwhile.
    const auto keepWidget = zek::retainOwnerReference (this);
    // Both references outlive the transaction, since locals are destroyed in reverse order, so its
    // end still finds the target alive.
    const auto keepTarget = zek::retainOwnerReference (target);
    zek::TransactionScope transaction (getChangeDescription(), *target);
    target->browse();
}

} // namespace flox
