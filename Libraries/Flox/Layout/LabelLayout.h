#pragma once

#include "Flox/Layout/DecoratorLayout.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/StringObject.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that writes a label beside its content: above it (label position 0), on its
    left (1), below it (2) or on its right (3). A label on the left or right takes labelWidth pixels
    across; one above or below takes a strip of labelHeight pixels.

    Variables, after those of DecoratorLayout: labelText (String), labelPosition (Integer, 0),
    labelWidth (Integer, 100). Message thread only.
*/
class LabelLayout : public DecoratorLayout
{
public:
    enum LabelPosition : int { top = 0, left = 1, bottom = 2, right = 3 };

    /** The height of a label above or below the content. */
    static constexpr int labelHeight = 18;

    LabelLayout();
    /** content (taken over; may be null) labelled with text at a position. */
    LabelLayout (Widget* contentWidget, const juce::String& text, int position);
    ~LabelLayout() override;

    /** Where the label is written. */
    juce::Rectangle<int> getLabelArea() const;
    juce::Rectangle<int> getContentArea() const override;
    void computeDefaultSize (int& width, int& height) override;
    void paint (juce::Graphics& g) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    zek::StringObject labelText;
    zek::Integer labelPosition;
    zek::Integer labelWidth { 100 };

private:
    int getLabelWidthPixels() const;
    bool isBeside() const;
};

/** The meta-class "LabelLayout": base "DecoratorLayout". */
class LabelLayoutClass : public zek::CppClassOf<LabelLayout, LabelLayoutClass>
{
public:
    LabelLayoutClass();
};

} // namespace flox
