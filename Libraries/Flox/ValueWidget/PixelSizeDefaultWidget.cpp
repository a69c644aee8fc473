/*
 * Describes a pixel size to the shared pair editor and publishes the inherited label pointers
 * under the names widthLabel and heightLabel. Both constructors hand the same static description
 * to the base.
 */
#include "Flox/ValueWidget/PixelSizeDefaultWidget.h"

namespace flox
{

namespace
{
    // The base keeps only a reference, so this has to outlive every widget. The function maps
    // index 0 to width and any other index to height.
    const PixelSizeDefaultWidget::Description pixelSizeDescription {
        { "Width:", "Height:" }, { "W", "H" }, PixelSizeDefaultWidget::wideLabelsWidth,
        [] (zek::PixelSize& size, int index) -> zek::Object& { return index == 0 ? size.width : size.height; }
    };
}

PixelSizeDefaultWidget::PixelSizeDefaultWidget()
    : PixelPairDefaultWidget (pixelSizeDescription)
{
}

PixelSizeDefaultWidget::PixelSizeDefaultWidget (zek::PixelSize* target)
    : PixelSizeDefaultWidget()
{
    if (target != nullptr)
        setTarget (target, true);
}

PixelSizeDefaultWidgetClass::PixelSizeDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(PixelSize)", false, {},
                    { { "WeakPointer(LabelWidget)", "widthLabel",
                        &zek::accessMember<PixelSizeDefaultWidget, &PixelSizeDefaultWidget::firstLabel>, false },
                      { "WeakPointer(LabelWidget)", "heightLabel",
                        &zek::accessMember<PixelSizeDefaultWidget, &PixelSizeDefaultWidget::secondLabel>, false } } })
{
}

} // namespace flox
