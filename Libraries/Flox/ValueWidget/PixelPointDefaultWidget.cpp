/*
 * Describes a pixel point to the shared pair editor and publishes the inherited label pointers
 * under the names xLabel and yLabel. Both constructors hand the same static description to the
 * base.
 */
#include "Flox/ValueWidget/PixelPointDefaultWidget.h"

namespace flox
{

namespace
{
    // The base keeps only a reference, so this has to outlive every widget. The function maps
    // index 0 to x and any other index to y.
    const PixelPointDefaultWidget::Description pixelPointDescription {
        { "x =", "y =" }, { "x", "y" }, PixelPointDefaultWidget::wideLabelsWidth,
        [] (zek::PixelPoint& point, int index) -> zek::Object& { return index == 0 ? point.x : point.y; }
    };
}

PixelPointDefaultWidget::PixelPointDefaultWidget()
    : PixelPairDefaultWidget (pixelPointDescription)
{
}

PixelPointDefaultWidget::PixelPointDefaultWidget (zek::PixelPoint* target)
    : PixelPointDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

PixelPointDefaultWidgetClass::PixelPointDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(PixelPoint)", false, {},
                    { { "WeakPointer(LabelWidget)", "xLabel",
                        &zek::accessMember<PixelPointDefaultWidget, &PixelPointDefaultWidget::firstLabel>, false },
                      { "WeakPointer(LabelWidget)", "yLabel",
                        &zek::accessMember<PixelPointDefaultWidget, &PixelPointDefaultWidget::secondLabel>, false } } })
{
}

} // namespace flox
