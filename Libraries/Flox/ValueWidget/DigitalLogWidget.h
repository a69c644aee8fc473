#pragma once

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Utilities/FixedSizeAlphabetBitmap.h"
#include "Flox/Utilities/SkinBitmap.h"

#include <deque>

namespace flox
{

//==============================================================================
/**
    A scrolling log of any object in a bitmap font: every change of the target appends one line
    (the new value, with the unit of a number; " --- " without a target), the newest at the bottom;
    when the lines no longer fit the widget's stored height, the oldest falls off. A new target
    starts a new log.

    Each line sits on a band of one glyph cell's height filled with getLineColour(), opaque black
    here; a subclass colours lines by their text.

    Variables, after those of ObjectValueWidget: backgroundSkin (SkinBitmap,
    "Backgrounds/digital-display-3.png"; kept for skins, not drawn) and alphabet
    (FixedSizeAlphabetBitmap, "unsizefont95.png"). Message thread only.
*/
class DigitalLogWidget : public ObjectValueWidget
{
public:
    /** The line logged for a change to no target. */
    static constexpr const char* noTargetLine = " --- ";

    DigitalLogWidget();
    ~DigitalLogWidget() override;

    SkinBitmap backgroundSkin { "Backgrounds/digital-display-3.png" };
    FixedSizeAlphabetBitmap alphabet { "unsizefont95.png" };

    //==============================================================================
    /** The lines, oldest first. */
    const std::deque<juce::String>& getLines() const noexcept   { return lines; }
    /** How many lines the stored height holds: whole glyph cells; 0 without cells. */
    int getMaximumNumberOfLines();
    /** Adds a line at the bottom; the oldest goes when there are more than fit; repaints. */
    void appendLine (const juce::String& text);

    /** The colour of the band behind a line; opaque black here. */
    virtual juce::Colour getLineColour (const juce::String& line);

    //==============================================================================
    /** Eight glyph cells wide, two high. */
    void computeDefaultSize (int& width, int& height) override;
    /** Empties the log, then follows the target anew: its first line is the target's value, or
        " --- " without one. */
    void updateTarget() override;
    /** Logs the target's value, or " --- " without a target. */
    void targetChanged() override;
    void paint (juce::Graphics& g) override;

private:
    std::deque<juce::String> lines;
};

/** The meta-class "DigitalLogWidget": base "ObjectValueWidget", concrete; backgroundSkin and
    alphabet with their declared defaults. */
class DigitalLogWidgetClass : public zek::CppClassOf<DigitalLogWidget, DigitalLogWidgetClass>
{
public:
    DigitalLogWidgetClass();
};

} // namespace flox
