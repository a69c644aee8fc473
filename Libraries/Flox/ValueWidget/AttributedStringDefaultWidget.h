#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Zek/Standard/AttributedString.h"

namespace flox
{

//==============================================================================
/**
    The default display of a formatted text value: the target's attributed text laid out over the
    widget's width, its height following the width. Read-only; the right mouse button offers "Copy",
    which puts the plain text (without fonts or colours) on the system clipboard.

    Without a target (or with a target of another class) it draws nothing, measures 200 x 0 and
    offers no menu. The text layout is kept until the next resize or target change. Message thread
    only.
*/
class AttributedStringDefaultWidget : public ValueWidget<zek::AttributedString>
{
public:
    AttributedStringDefaultWidget() = default;

    /** 200 wide, and as high as the text laid out over 200 pixels. */
    void computeDefaultSize (int& width, int& height) override;
    /** The height follows the width. */
    int getSizeDependency() override;
    /** The height of the target's text laid out over width pixels at most (truncated); 0 without a
        target. */
    int getDependentSize (int width) override;

    /** The text laid out over the component's width (made when the kept layout is empty). */
    void paint (juce::Graphics& g) override;
    /** Drops the kept layout and repaints. */
    void resized() override;
    /** Drops the kept layout and repaints. */
    void targetChanged() override;
    /** With the right button and a target: the context menu, at the mouse. */
    void mouseUp (const juce::MouseEvent& event) override;

    /** The context menu's one item. */
    static constexpr int copyItemId = 1;
    /** The context menu: "Copy" (copyItemId); empty without a target. */
    juce::PopupMenu createContextMenu();
    /** Runs the item of the context menu with that id: copyItemId copies the target's plain text
        to the system clipboard; other ids (0: nothing chosen) do nothing. */
    void performContextMenuItem (int itemId);

    /** The number of lines of the kept layout (0 until painted). */
    int getNumLaidOutLines() const  { return layout.getNumLines(); }

private:
    juce::TextLayout layout;
};

/** The meta-class "AttributedStringDefaultWidget": creatable, base "ValueWidget(AttributedString)". */
class AttributedStringDefaultWidgetClass : public zek::CppClassOf<AttributedStringDefaultWidget, AttributedStringDefaultWidgetClass>
{
public:
    AttributedStringDefaultWidgetClass() : CppClassOf ({ "ValueWidget(AttributedString)", false }) {}
};

} // namespace flox
