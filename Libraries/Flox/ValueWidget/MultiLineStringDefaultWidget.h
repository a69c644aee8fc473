#pragma once

#include "Flox/Core/JuceBasedValueWidget.h"
#include "Zek/Atomic/MultiLineString.h"

namespace flox
{

//==============================================================================
/**
    The default editor of multi-line texts (and of every text value derived from them): a word-wrapped
    JUCE text editor in the default monospaced typeface at 12 pixels, where Return starts a new line
    and Tab is typed. Every change of the editor's text that differs from the target's is written to
    the target at once as one undoable step "Change <name>"; the target's own changes are copied into
    the editor without notification. A read-only target gives a read-only editor without caret
    scrolling.

    The editor shows its scroll bars only when the widget is taller than 36 pixels. Default size: as
    high as the text's lines at the font's height (at least one) + 12, as wide as its widest line +
    twice the font height; 10 x 0 without a target or editor. Message thread only.
*/
class MultiLineStringDefaultWidget : public JuceBasedValueWidget<zek::MultiLineString, juce::TextEditor>,
                                     private juce::TextEditor::Listener
{
public:
    MultiLineStringDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit MultiLineStringDefaultWidget (zek::MultiLineString* target);
    ~MultiLineStringDefaultWidget() override;

    /** The editor's font height, and the widget height above which scroll bars show. */
    static constexpr float fontHeight = 12.0f;
    static constexpr int tallestWithoutScrollBars = 36;

    /** The editor while the widget is initialized, else null. */
    juce::TextEditor* getEditor() const noexcept    { return getContentComponent(); }

    //==============================================================================
    juce::TextEditor* createComponent() override;
    void destroyComponent (juce::TextEditor* editor) override;
    void resized() override;
    void computeDefaultSize (int& width, int& height) override;
    void updateTarget() override;
    void targetChanged() override;
    void editabilityChanged (bool editable) override;

private:
    void textEditorTextChanged (juce::TextEditor& editor) override;
};

/** The meta-class "MultiLineStringDefaultWidget": base "ValueWidget(MultiLineString)", concrete. */
class MultiLineStringDefaultWidgetClass : public zek::CppClassOf<MultiLineStringDefaultWidget, MultiLineStringDefaultWidgetClass>
{
public:
    MultiLineStringDefaultWidgetClass() : CppClassOf ({ "ValueWidget(MultiLineString)", false }) {}
};

} // namespace flox
