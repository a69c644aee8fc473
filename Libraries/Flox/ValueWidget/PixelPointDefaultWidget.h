#pragma once

#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/ValueWidget/LabelStringWidget.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/PixelPoint.h"

namespace flox
{

//==============================================================================
/**
    The default editor of a position in pixels: in one row, a label "x =", the default widget of the
    point's x, a label "y =" and the default widget of its y, each editor attached to its own
    coordinate. The number editors stretch both ways; the labels keep their own size and shorten to
    "x" and "y" while the widget is narrower than wideLabelsWidth. The row is built again at every
    target update; without a PixelPoint target it holds only "<bad target>".

    xLabel and yLabel point at the labels of the current row (empty once they are gone).
    Message thread only.
*/
class PixelPointDefaultWidget : public StackBasedValueWidget<zek::PixelPoint>
{
public:
    PixelPointDefaultWidget();
    /** target (may be null) becomes the target at once. */
    explicit PixelPointDefaultWidget (zek::PixelPoint* target);
    ~PixelPointDefaultWidget() override;

    /** The narrowest width at which the labels read "x =" and "y =". */
    static constexpr int wideLabelsWidth = 120;

    zek::WeakPointer<LabelStringWidget> xLabel;
    zek::WeakPointer<LabelStringWidget> yLabel;

    /** "x =", the x editor, "y =", the y editor. */
    void fillStack (zek::PixelPoint& target) override;

    /** The labels' wording for the new width (while both labels exist), then the template's layout. */
    void resized() override;
};

/** The meta-class "PixelPointDefaultWidget": base "ValueWidget(PixelPoint)", concrete; xLabel and
    yLabel, weak pointers to the static labels. */
class PixelPointDefaultWidgetClass : public zek::CppClassOf<PixelPointDefaultWidget, PixelPointDefaultWidgetClass>
{
public:
    PixelPointDefaultWidgetClass();
};

} // namespace flox
