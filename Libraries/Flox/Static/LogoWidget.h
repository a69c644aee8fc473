#pragma once

#include "Flox/Core/LegacyWidget.h"

namespace flox
{

//==============================================================================
/**
    The running program's logo: the first of its logo images 0, 1 and 2 (largest first) narrower
    than the widget's smaller side less 50, drawn 25 pixels right of and below the centred position;
    nothing but the background when none is narrow enough. The images are fetched from the running
    program at each initialization of the content (null before, and without a running program).
    Message thread only.
*/
class LogoWidget : public LegacyWidget
{
public:
    LogoWidget() = default;

    /** Asks the running program for its logo images 0, 1 and 2, kept in this order. */
    void initializeContent() override;
    /** Drops the images. */
    void deinitializeContent() override;
    void paint (juce::Graphics& g) override;

    /** The logo image kept for an index (0, 1 or 2); null before initialization. */
    const juce::Image& getLogoImage (int index) const   { return images[(size_t) juce::jlimit (0, 2, index)]; }

private:
    std::array<juce::Image, 3> images;
};

/** The meta-class "LogoWidget": creatable, base "LegacyWidget", no variables. */
class LogoWidgetClass : public zek::CppClassOf<LogoWidget, LogoWidgetClass>
{
public:
    LogoWidgetClass() : CppClassOf ({ "LegacyWidget", false }) {}
};

} // namespace flox
