#include "Flox/ValueWidget/PixelSizeDefaultWidget.h"

namespace flox
{

namespace
{
    /** Appends a static label showing text to the row and points label at it. */
    void addPixelSizeLabel (PixelSizeDefaultWidget& row, const juce::String& text,
                            zek::WeakPointer<LabelStringWidget>& label)
    {
        auto* made = staticLabelMaker.callOr (nullptr, text);
        row.addToStack (made);
        label.set (dynamic_cast<LabelStringWidget*> (made), true);
    }
}

PixelSizeDefaultWidget::PixelSizeDefaultWidget()
{
    widthLabel.setParent (this);
    heightLabel.setParent (this);
}

PixelSizeDefaultWidget::PixelSizeDefaultWidget (zek::PixelSize* target)
    : PixelSizeDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

PixelSizeDefaultWidget::~PixelSizeDefaultWidget()
{
    widthLabel.set (nullptr, false);
    heightLabel.set (nullptr, false);
}

void PixelSizeDefaultWidget::fillStack (zek::PixelSize& target)
{
    addPixelSizeLabel (*this, "Width:", widthLabel);
    addToStack (createDefaultValueWidget (&target.width, this));
    addPixelSizeLabel (*this, "Height:", heightLabel);
    addToStack (createDefaultValueWidget (&target.height, this));
}

void PixelSizeDefaultWidget::resized()
{
    auto* width = widthLabel.get();
    auto* height = heightLabel.get();

    if (width != nullptr && height != nullptr)
    {
        const bool wide = getWidth() >= wideLabelsWidth;
        width->caption.setValue (wide ? "Width:" : "W");
        height->caption.setValue (wide ? "Height:" : "H");
    }

    StackBasedValueWidget::resized();
}

PixelSizeDefaultWidgetClass::PixelSizeDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(PixelSize)", false, {},
                    { ZEK_VARIABLE (PixelSizeDefaultWidget, widthLabel, "WeakPointer(LabelWidget)", false),
                      ZEK_VARIABLE (PixelSizeDefaultWidget, heightLabel, "WeakPointer(LabelWidget)", false) } })
{
}

} // namespace flox
