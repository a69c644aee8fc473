#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/BrowseButton.h"
#include "Zek/Standard/NativeFile.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a path on this machine (zek::NativeFile): a one-line path field with a
    square browse button at its right. Text typed in the field is stored at once, as one undoable
    step "Set <name> to <path>"; the browse button runs the file value's own chooser (NativeFile::
    browse) as one step "Change <name>". The target's other changes are copied into the field without
    notification; the field keeps its text while that text is being stored (a path typed with a
    trailing separator stays as typed). A read-only target disables the field and the button.

    A widget w x h gives the field (0, 0, max (w - h, 10), h) and the button (w - h, 0, h, h).
    Default size 200 x 20. Message thread only.
*/
class NativeFileDefaultWidget : public ValueWidget<zek::NativeFile>,
                                private juce::TextEditor::Listener,
                                private juce::Button::Listener
{
public:
    NativeFileDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit NativeFileDefaultWidget (zek::NativeFile* target);
    ~NativeFileDefaultWidget() override;

    /** The path field and the browse button while the widget is initialized, else null. */
    juce::TextEditor* getEditor() const noexcept        { return editor.get(); }
    BrowseButton* getBrowseButton() const noexcept      { return button.get(); }

    //==============================================================================
    void computeDefaultSize (int& width, int& height) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void resized() override;
    void targetChanged() override;
    void editabilityChanged (bool editable) override;

private:
    std::unique_ptr<juce::TextEditor> editor;
    std::unique_ptr<BrowseButton> button;
    bool writingFromEditor = false;

    void textEditorTextChanged (juce::TextEditor& editorThatChanged) override;
    void buttonClicked (juce::Button* clicked) override;
};

/** The meta-class "NativeFileDefaultWidget": base "ValueWidget(NativeFile)", concrete. */
class NativeFileDefaultWidgetClass : public zek::CppClassOf<NativeFileDefaultWidget, NativeFileDefaultWidgetClass>
{
public:
    NativeFileDefaultWidgetClass() : CppClassOf ({ "ValueWidget(NativeFile)", false }) {}
};

} // namespace flox
