#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Zek/Atomic/SourceCode.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace flox
{

class FloxCodeEditorComponent;

//==============================================================================
/**
    The editor of source code values: a code editor whose document is edited freely and written into
    the target only by saveCode(), on Ctrl+Return, or when the editor closes with unsaved changes and
    the user agrees. The document lives as long as the editor; its code editor component only while
    the editor is initialized, showing the target's text with its leading and trailing white space
    removed. Changes of the target from elsewhere replace the document's text and keep the caret's
    place when its line still exists.

    A tokeniser (optional, owned) colours the code; the editor made by class name has none.
    Message thread only.
*/
class SourceCodeEditor : public JuceBasedValueWidget<zek::SourceCode, juce::CodeEditorComponent>
{
public:
    /** tokeniser (may be null) is owned from now on. */
    explicit SourceCodeEditor (juce::CodeTokeniser* tokeniser = nullptr);
    ~SourceCodeEditor() override;

    /** The question asked, in a modal box with "Yes" and "No", when an editor with unsaved changes
        closes; where no box can be shown (not on the message thread, no display) the answer is no. */
    static constexpr const char* saveQuestionTitle = "Save code modifications?";
    static constexpr const char* saveQuestionMessage = "There are unsaved changes in the code, save them now?";

    //==============================================================================
    /** With a target: the document's whole text becomes the target's, notified, as one undoable
        step "Change <name>". */
    void saveCode();
    /** The indentation step, in spaces: 2. */
    static int getTabSize() noexcept        { return 2; }
    /** Selects the line (from 0) with the caret at its end; nothing without a component. */
    void goToLine (int lineNumber);
    /** Deletes the tokeniser held so far and keeps tokeniser (may be null). An open component is
        replaced by one using the new tokeniser, on the same document: nothing typed is lost. */
    void setTokeniser (juce::CodeTokeniser* tokeniser);

    juce::CodeDocument& getDocument() noexcept          { return document; }
    juce::CodeTokeniser* getTokeniser() const noexcept  { return tokeniser.get(); }
    FloxCodeEditorComponent* getCodeEditor() const noexcept;

    /** Whether the document differs from the target's text, white space at both ends aside. */
    bool hasUnsavedChanges();

    //==============================================================================
    void computeDefaultSize (int& width, int& height) override;
    /** The component, inset by 2 pixels. */
    void initializeContent() override;
    /** Asks whether unsaved changes are saved, then removes and destroys the component. */
    void deinitializeContent() override;
    juce::CodeEditorComponent* createComponent() override;
    /** Only the editability: the text was loaded by createComponent(). */
    void setupComponent (juce::CodeEditorComponent& newComponent) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void targetChanged() override;

private:
    juce::CodeDocument document;
    std::unique_ptr<juce::CodeTokeniser> tokeniser;

    FloxCodeEditorComponent* makeCodeEditor();
    void placeCodeEditor();
};

/** The meta-class "SourceCodeEditor": base "ValueWidget(SourceCode)", concrete. */
class SourceCodeEditorClass : public zek::CppClassOf<SourceCodeEditor, SourceCodeEditorClass>
{
public:
    SourceCodeEditorClass() : CppClassOf ({ "ValueWidget(SourceCode)", false }) {}
};

} // namespace flox
