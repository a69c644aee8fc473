/*
 * Keeps two stacked image widgets in step with the class that the target names. initializeContent
 * makes the images and hands them to the overlay layout, while weak pointers let the other methods
 * reach them later. updateIcons is the one place that chooses the paths: given paths win, then the
 * icons of the target's class. The helpers ignore a null image, so paths and transparency can be
 * set before the images exist.
 */
#include "Flox/ValueWidget/ClassIconValueWidget.h"

#include "Flox/Core/WidgetMakers.h"
#include "Flox/Utilities/IconPaths.h"
#include "Flox/Utilities/SkinBitmap.h"

namespace flox
{

namespace
{
    /** Shows the skin image at path in an image widget (its variable "skin"). */
    void setClassIconImagePath (Widget* image, const juce::String& path)
    {
        // An image without a "skin" variable of the expected type is left as it is.
        if (image != nullptr)
            if (auto* skin = dynamic_cast<SkinBitmap*> (image->findVariable ("skin")))
                skin->bitmapPath.setValue (path);
    }

    void setClassIconSemiTransparent (Widget* image, bool semiTransparent)
    {
        if (image != nullptr)
            if (auto* flag = dynamic_cast<zek::Boolean*> (image->findVariable ("semiTransparent")))
                flag->setValue (semiTransparent);
    }
}

ClassIconValueWidget::ClassIconValueWidget()
{
    semiTransparent.setParent (this);
}

ClassIconValueWidget::~ClassIconValueWidget() = default;

//==============================================================================
Widget* ClassIconValueWidget::makeImage()
{
    // Without a maker the result is null, which the helper below and the callers accept. The flag
    // is passed on here because variableChanged reaches only images that already exist.
    auto* image = imageWidgetMaker.callOr (nullptr, juce::String());
    setClassIconSemiTransparent (image, semiTransparent.getValue());
    return image;
}

void ClassIconValueWidget::initializeContent()
{
    WidgetBasedValueWidget::initializeContent();

    auto* background = makeImage();
    auto* over = makeImage();
    // The weak pointers have to be set before updateIcons, which finds the images through them.
    backgroundImage.set (background, false);
    overlayImage.set (over, false);
    updateIcons();

    widget.content.set (background, true);
    widget.overlay.set (over, true);
    widget.layoutOptions.setFixedHeight (iconHeight);
    widget.layoutOptions.verticalAlignment.setValue (Alignment::origin);
}

void ClassIconValueWidget::setIconPaths (const juce::String& backgroundPath, const juce::String& overlayPath)
{
    // Repeated calls with the same paths stop here, so the images are not given their paths again.
    // The flag is needed besides the strings, since two empty paths are a valid choice that
    // differs from having none given.
    if (hasGivenPaths && givenBackgroundPath == backgroundPath && givenOverlayPath == overlayPath)
        return;

    hasGivenPaths = true;
    givenBackgroundPath = backgroundPath;
    givenOverlayPath = overlayPath;
    updateIcons();
}

void ClassIconValueWidget::clearIconPaths()
{
    if (! hasGivenPaths)
        return;

    hasGivenPaths = false;
    givenBackgroundPath = {};
    givenOverlayPath = {};
    // Goes back to the icons of the target's class; if the target names no class, the images keep
    // the paths last given.
    updateIcons();
}

void ClassIconValueWidget::updateIcons()
{
    // Given paths replace both icons at once, even when one is empty, and the target is not
    // consulted.
    if (hasGivenPaths)
    {
        setClassIconImagePath (getBackgroundImage(), givenBackgroundPath);
        setClassIconImagePath (getOverlayImage(), givenOverlayPath);
        return;
    }

    auto* target = getTypedTarget();

    if (target == nullptr)
        return;

    auto* cls = target->getClass();

    if (cls == nullptr)
        return;

    auto backgroundPath = getClassBackgroundIconPath (cls);

    // Only the background falls back to the class icon; the overlay path is used as found, so an
    // empty one replaces the overlay of the class shown before.
    if (backgroundPath.isEmpty())
        backgroundPath = getClassIconPath (cls, 0);

    setClassIconImagePath (getBackgroundImage(), backgroundPath);
    setClassIconImagePath (getOverlayImage(), getClassOverlayIconPath (cls));
}

void ClassIconValueWidget::updateTarget()
{
    updateIcons();
    WidgetBasedValueWidget::updateTarget();
}

void ClassIconValueWidget::targetChanged()
{
    updateIcons();
}

void ClassIconValueWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &semiTransparent)
    {
        setClassIconSemiTransparent (getBackgroundImage(), semiTransparent.getValue());
        setClassIconSemiTransparent (getOverlayImage(), semiTransparent.getValue());
    }

    WidgetBasedValueWidget::variableChanged (variable, changedObject);
}

void ClassIconValueWidget::computeDefaultSize (int& width, int& height)
{
    width = iconHeight;
    height = iconHeight;
}

//==============================================================================
ClassIconValueWidgetClass::ClassIconValueWidgetClass()
    : CppClassOf ({ "ValueWidget(ClassObject)", false, {},
                    { ZEK_VARIABLE (ClassIconValueWidget, semiTransparent, "Boolean", false) } })
{
}

} // namespace flox
