#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelSize.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a size in pixels: in one row, a label "Width:", the default widget of the
    size's width, a label "Height:" and the default widget of its height, each editor attached to its
    own extent. The number editors stretch both ways; the labels keep their own size and shorten to
    "W" and "H" while the widget is narrower than wideLabelsWidth. The row is built again at every
    target update; without a PixelSize target it holds only "<bad target>".

    widthLabel and heightLabel point at the labels of the current row (empty once they are gone).
    Message thread only.
*/
class PixelSizeDefaultWidget : public StackBasedValueWidget<zek::PixelSize>
{
public:
    PixelSizeDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit PixelSizeDefaultWidget (zek::PixelSize* target);
    ~PixelSizeDefaultWidget() override;

    /** The narrowest width at which the labels read "Width:" and "Height:". */
    static constexpr int wideLabelsWidth = 180;

    zek::WeakPointer<LabelStringWidget> widthLabel;
    zek::WeakPointer<LabelStringWidget> heightLabel;

    /** "Width:", the width editor, "Height:", the height editor. */
    void fillStack (zek::PixelSize& target) override;

    /** The labels' wording for the new width (while both labels exist), then the template's layout. */
    void resized() override;
};

/** The meta-class "PixelSizeDefaultWidget": base "ValueWidget(PixelSize)", concrete; widthLabel and
    heightLabel, weak pointers to the static labels. */
class PixelSizeDefaultWidgetClass : public zek::CppClassOf<PixelSizeDefaultWidget, PixelSizeDefaultWidgetClass>
{
public:
    PixelSizeDefaultWidgetClass();
};

} // namespace flox
