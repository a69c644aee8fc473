/*
 * Edits a text value as source code in a JUCE code editor. The document member is the working
 * buffer: targetChanged and createComponent copy the value into it, and saveCode writes it back,
 * on Ctrl+Return or after a "Yes" when the editor closes. Until then typed text exists only in the
 * document. The component refers to the document and the tokeniser, so both must outlive it, which
 * sets the order of steps in the destructor and in setTokeniser.
 */
#include "Flox/Editor/SourceCodeEditor.h"

#include "Flox/Editor/FloxCodeEditorComponent.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ModalLoopScope.h"

namespace flox
{

namespace
{
    bool canShowSourceCodeQuestion()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        // Without a message manager, on another thread or with no display, a modal box could not
        // be shown or answered. The desktop is queried only after the thread check has passed.
        return manager != nullptr && manager->isThisTheMessageThread()
                && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    bool askToSaveSourceCode()
    {
        // Counts as "No": where no question can be shown, unsaved text is not written to the
        // target.
        if (! canShowSourceCodeQuestion())
            return false;

        juce::AlertWindow box (SourceCodeEditor::saveQuestionTitle, SourceCodeEditor::saveQuestionMessage,
                               juce::MessageBoxIconType::QuestionIcon);
        box.addButton ("Yes", 1, juce::KeyPress (juce::KeyPress::returnKey));
        box.addButton ("No", 0, juce::KeyPress (juce::KeyPress::escapeKey));

        const zek::ModalLoopScope modalLoop;
        // Only "Yes" returns 1; any other way of ending the box counts as "No".
        return box.runModalLoop() == 1;
    }
}

SourceCodeEditor::SourceCodeEditor (juce::CodeTokeniser* newTokeniser)
    : tokeniser (newTokeniser)
{
    paintRectangleWhenFocused.setValue (true, zek::Notify::no);
    // Return types the line breaks the values hold, not the toolkit's default CR LF.
    document.setNewLineCharacters ("\n");
}

SourceCodeEditor::~SourceCodeEditor()
{
    // The component refers to the document and the tokeniser: it goes first.
    if (component != nullptr)
    {
        removeChildComponent (component.get());
        component.reset();
    }
}

FloxCodeEditorComponent* SourceCodeEditor::getCodeEditor() const noexcept
{
    return dynamic_cast<FloxCodeEditorComponent*> (getContentComponent());
}

//==============================================================================
void SourceCodeEditor::saveCode()
{
    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    // Setting the value notifies others, which may drop the last reference to this widget; this
    // one keeps it alive until the method returns.
    const auto keepWidget = zek::retainOwnerReference (this);
    zek::TransactionScope transaction (getChangeDescription(), *target);
    // If this notification comes back to targetChanged, the text equals the document there and it
    // returns early, so saving does not move the caret.
    target->setValue (document.getAllContent(), zek::Notify::yes);
}

void SourceCodeEditor::goToLine (int lineNumber)
{
    if (auto* editor = getContentComponent())
    {
        // Lines count from 0. The first move drops any selection and the second extends one to the
        // end of the line, so goToLine (0) selects the first line.
        editor->moveCaretTo (juce::CodeDocument::Position (document, lineNumber, 0), false);
        editor->moveCaretToEndOfLine (true);
    }
}

void SourceCodeEditor::setTokeniser (juce::CodeTokeniser* newTokeniser)
{
    // The component keeps a plain pointer to the tokeniser: it is replaced before the old tokeniser goes.
    std::unique_ptr<juce::CodeTokeniser> previous (std::move (tokeniser));
    // The old tokeniser stays alive in previous until the method returns, after the component
    // using it has been replaced.
    tokeniser.reset (newTokeniser);

    if (component == nullptr)
        return;

    removeChildComponent (component.get());
    // The text is kept in the document, so unsaved typing survives the exchange; the caret and
    // selection belong to the component and start anew.
    component.reset (makeCodeEditor());
    placeCodeEditor();
}

bool SourceCodeEditor::hasUnsavedChanges()
{
    auto* target = getTypedTarget();
    // Both sides are trimmed because createComponent loads the value trimmed: a value "x = 1"
    // followed by a line break would otherwise count as edited as soon as it is opened.
    return target != nullptr && document.getAllContent().trim() != target->getValue().trim();
}

//==============================================================================
void SourceCodeEditor::computeDefaultSize (int& width, int& height)
{
    width = 800;
    height = 600;
}

void SourceCodeEditor::deinitializeContent()
{
    // This has to run before the base deinitializes the content. The question comes last in the
    // condition, so it appears only when there is something to save.
    if (component != nullptr && hasUnsavedChanges() && askToSaveSourceCode())
    {
        // The box ran a modal loop: the target may be gone meanwhile.
        if (auto* target = getTypedTarget())
        {
            zek::TransactionScope transaction (getChangeDescription(), *target);
            saveCode();
        }
    }

    JuceBasedValueWidget::deinitializeContent();
}

void SourceCodeEditor::initializeContent()
{
    JuceBasedValueWidget::initializeContent();
    // Applies the inset to the new component at once, since no resize need follow.
    resized();
}

juce::CodeEditorComponent* SourceCodeEditor::createComponent()
{
    auto* editor = makeCodeEditor();

    if (auto* target = getTypedTarget())
        editor->loadContent (target->getValue().trim());

    return editor;
}

void SourceCodeEditor::setupComponent (juce::CodeEditorComponent& /*newComponent*/)
{
    // Each new component starts with its own default state, so the target's editability is applied
    // here, also after setTokeniser.
    editabilityChanged (isTargetEditable());
}

bool SourceCodeEditor::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::returnKey && key.getModifiers().isCtrlDown())
    {
        saveCode();
        return true;
    }

    return JuceBasedValueWidget::keyPressed (key);
}

void SourceCodeEditor::resized()
{
    JuceBasedValueWidget::resized();

    // Leaves a margin of 2 pixels on each side: at 800 by 600 the component gets 796 by 596.
    if (component != nullptr)
        component->setBounds (2, 2, getWidth() - 4, getHeight() - 4);
}

void SourceCodeEditor::targetChanged()
{
    auto* editor = getContentComponent();

    if (editor == nullptr)
        return;

    auto* target = getTypedTarget();
    const auto text = target != nullptr ? target->getValue() : juce::String();

    // Reloading equal text would only disturb the caret and the scroll position.
    if (text == document.getAllContent())
        return;

    const auto caret = editor->getCaretPos();
    const int line = caret.getLineNumber(), index = caret.getIndexInLine();
    editor->loadContent (text);

    if (line < document.getNumLines())
        editor->moveCaretTo (juce::CodeDocument::Position (document, line, index), false);
}

//==============================================================================
FloxCodeEditorComponent* SourceCodeEditor::makeCodeEditor()
{
    return new FloxCodeEditorComponent (document, tokeniser.get(), getTabSize());
}

void SourceCodeEditor::placeCodeEditor()
{
    // The cast to Widget comes before the conversion to an integer, because the address of the
    // Widget base can differ from that of this object; a reader must convert it back to a Widget
    // pointer.
    component->getProperties().set (Widget::widgetPointerProperty,
                                    (juce::int64) (juce::pointer_sized_int) static_cast<Widget*> (this));
    setupComponent (*component);
    component->setBounds (2, 2, getWidth() - 4, getHeight() - 4);
    addAndMakeVisible (component.get());
}

} // namespace flox
