#include "Flox/ValueWidget/PixelPointDefaultWidget.h"

namespace flox
{

namespace
{
    /** Appends a static label showing text to the row and points label at it. */
    void addPixelPointLabel (PixelPointDefaultWidget& row, const juce::String& text,
                             zek::WeakPointer<LabelStringWidget>& label)
    {
        auto* made = staticLabelMaker.callOr (nullptr, text);
        row.addToStack (made);
        label.set (dynamic_cast<LabelStringWidget*> (made), true);
    }
}

PixelPointDefaultWidget::PixelPointDefaultWidget()
{
    xLabel.setParent (this);
    yLabel.setParent (this);
}

PixelPointDefaultWidget::PixelPointDefaultWidget (zek::PixelPoint* target)
    : PixelPointDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

PixelPointDefaultWidget::~PixelPointDefaultWidget()
{
    xLabel.set (nullptr, false);
    yLabel.set (nullptr, false);
}

void PixelPointDefaultWidget::fillStack (zek::PixelPoint& target)
{
    addPixelPointLabel (*this, "x =", xLabel);
    addToStack (createDefaultValueWidget (&target.x, this));
    addPixelPointLabel (*this, "y =", yLabel);
    addToStack (createDefaultValueWidget (&target.y, this));
}

void PixelPointDefaultWidget::resized()
{
    auto* x = xLabel.get();
    auto* y = yLabel.get();

    if (x != nullptr && y != nullptr)
    {
        const bool wide = getWidth() >= wideLabelsWidth;
        x->caption.setValue (wide ? "x =" : "x");
        y->caption.setValue (wide ? "y =" : "y");
    }

    StackBasedValueWidget::resized();
}

PixelPointDefaultWidgetClass::PixelPointDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(PixelPoint)", false, {},
                    { ZEK_VARIABLE (PixelPointDefaultWidget, xLabel, "WeakPointer(LabelWidget)", false),
                      ZEK_VARIABLE (PixelPointDefaultWidget, yLabel, "WeakPointer(LabelWidget)", false) } })
{
}

} // namespace flox
