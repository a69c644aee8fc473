#pragma once

#include "Flox/Core/WidgetBackground.h"

#include <memory>

namespace flox
{

//==============================================================================
/**
    A background drawn from a skin image. Its variable "skin" is a FittedSkinBitmap, a class of the
    utilities module, which this module comes before: the bitmap is made through its meta-class
    when the background is constructed (or, when its class was not registered yet, the first time
    the variable is asked for), and the background owns it as one of its variables. While the utilities library is not registered there is no bitmap:
    getSkin() answers null and the background paints nothing.
*/
class SkinnedWidgetBackground : public WidgetBackground
{
public:
    SkinnedWidgetBackground();
    ~SkinnedWidgetBackground() override;

    /** The bitmap held by the variable "skin", made on first request; null while the class
        "FittedSkinBitmap" is not registered. */
    zek::Object* getSkin();

    /** Paints nothing yet: the fitted drawing of the skin belongs to the bitmap's own class. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area) override;
    using WidgetBackground::paint;

private:
    struct SkinDeleter { void operator() (zek::Object*) const; };
    std::unique_ptr<zek::Object, SkinDeleter> skin;
};

/** The meta-class "SkinnedWidgetBackground": one variable, skin (FittedSkinBitmap). */
class SkinnedWidgetBackgroundClass : public zek::CppClassOf<SkinnedWidgetBackground, SkinnedWidgetBackgroundClass>
{
public:
    SkinnedWidgetBackgroundClass();
};

} // namespace flox
