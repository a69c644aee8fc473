/*
 * Draws a nine-slice skin behind a widget and refreshes the widget when the skin changes. Both
 * constructors make this object the parent of the skin, and variableChanged picks out changes of
 * the skin from those the base class handles.
 */
#include "Flox/Utilities/SkinnedWidgetBackground.h"

#include "Flox/Core/Widget.h"

namespace flox
{

SkinnedWidgetBackground::SkinnedWidgetBackground()
    : skin (SkinFittingType::Sliced, 50)
{
    skin.setParent (this);
}

SkinnedWidgetBackground::SkinnedWidgetBackground (const juce::String& path, int borderSize)
    : skin (SkinFittingType::Sliced, borderSize)
{
    // The path goes in without notification and before the parent is set, so construction causes
    // no refresh.
    skin.bitmapPath.setValue (path, zek::Notify::no);
    skin.setParent (this);
}

void SkinnedWidgetBackground::paint (juce::Graphics& g, juce::Rectangle<int> area)
{
    int offsetX = 0, offsetY = 0;

    // Without a widget the offsets stay 0 and the skin fills the area as given.
    if (auto* owner = getWidget())
    {
        offsetX = owner->getComponentOffsetX();
        offsetY = owner->getComponentOffsetY();
    }

    skin.paintFitted (g, area.getX() + offsetX, area.getY() + offsetY, area.getWidth(), area.getHeight());
}

bool SkinnedWidgetBackground::isOpaque()
{
    return ! skin.hasAlphaChannel();
}

void SkinnedWidgetBackground::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &skin)
        refreshWidget();
    else
        WidgetBackground::variableChanged (variable, changedObject);
}

SkinnedWidgetBackgroundClass::SkinnedWidgetBackgroundClass()
    : CppClassOf ({ "WidgetBackground", false, {},
                    { ZEK_VARIABLE (SkinnedWidgetBackground, skin, "FittedSkinBitmap", false) } })
{
}

} // namespace flox
