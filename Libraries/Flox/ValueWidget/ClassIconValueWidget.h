#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/WidgetOverlay.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace flox
{

//==============================================================================
/**
    Shows the icon of the class a class value names: a background image with an overlay image on
    top, in an overlay layout (22 pixels high, at the top of the widget). The background is the
    class's background icon ("Class/Background/<class>.png", found up its bases), else its class
    icon ("Class/<class>.png"); the overlay is its overlay icon ("Class/Overlay/<class>.png"). A class
    without an image shows none; a value naming no class leaves the icons shown before.

    The two image widgets are made anew at every initialization (by the static library's image
    maker; without it there are none) and belong to the overlay layout; the widget only points at
    them. Variable: semiTransparent (Boolean, false), passed on to both images. Default size
    22 x 22. Message thread only.
*/
class ClassIconValueWidget : public WidgetBasedValueWidget<zek::ClassObject, WidgetOverlay>
{
public:
    ClassIconValueWidget();
    ~ClassIconValueWidget() override;

    /** The height of the icons' layout. */
    static constexpr int iconHeight = 22;

    zek::Boolean semiTransparent;

    /** Paths to show instead of the class's own icons (a table row works them out with the skin);
        cleared by clearIconPaths. An empty background path shows no background. */
    void setIconPaths (const juce::String& backgroundPath, const juce::String& overlayPath);
    void clearIconPaths();

    /** The image widget under (the overlay's content) and over (its overlay), or null. */
    Widget* getBackgroundImage()    { return dynamic_cast<Widget*> (backgroundImage.get()); }
    Widget* getOverlayImage()       { return dynamic_cast<Widget*> (overlayImage.get()); }

    //==============================================================================
    /** The overlay layout shown, then new images with the target's icons in it. */
    void initializeContent() override;
    /** The icons of the target's class, then the attachable's own handling. */
    void updateTarget() override;
    /** The icons of the target's class. */
    void targetChanged() override;
    /** semiTransparent reaches both images; then the value widget's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** 22 x 22. */
    void computeDefaultSize (int& width, int& height) override;

private:
    zek::ObjectWeakPointer backgroundImage, overlayImage;
    bool hasGivenPaths = false;
    juce::String givenBackgroundPath, givenOverlayPath;

    void updateIcons();
    Widget* makeImage();
};

/** The meta-class "ClassIconValueWidget": base "ValueWidget(ClassObject)", concrete; semiTransparent. */
class ClassIconValueWidgetClass : public zek::CppClassOf<ClassIconValueWidget, ClassIconValueWidgetClass>
{
public:
    ClassIconValueWidgetClass();
};

} // namespace flox
