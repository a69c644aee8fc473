/*
 * Draws a skinned border around one content widget and keeps a caption title above it. The margin
 * and label font size, clamped once, feed the content area, the title area and the default size,
 * so the three must change together. The title exists only between initializeContent and
 * deinitializeContent, and only while the caption is not empty; updateTitle and deleteTitle manage
 * it, and this object holds one reference to it. Changes to variables arrive in variableChanged,
 * which copies label settings into the title, lays out again or repaints.
 */
#include "Flox/Layout/GroupLayout.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/WidgetMakers.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** The largest margin or font size used, in pixels: a size a component can have. */
    constexpr int largestGroupPixels = 1 << 16;

    int groupPixelsOf (const zek::Integer& value)
    {
        // Negative values become 0 and huge ones 65536, so -3 gives 0 and 100000 gives 65536. The
        // cap also keeps sums such as 3 * m + f + 2 far inside the range of int.
        return std::clamp ((int) value.getValue(), 0, largestGroupPixels);
    }

    /** The title's variable name when it is of type T, else null: the title's class belongs to a
        later module and is reached through its variables' names. */
    template <class T>
    T* groupTitleVariable (Widget& title, const char* name)
    {
        // A missing name and a variable of another type both end as null, so callers need just one
        // test.
        return dynamic_cast<T*> (title.findVariable (name));
    }
}

GroupLayout::GroupLayout()
    : borderSkin ("groupborder8.png"),
      labelFontSize (14),
      labelTextColor (1.0, 0.5),
      labelJustification (zek::Justification::topLeft),
      margin (4)
{
    for (auto* member : std::initializer_list<zek::Object*> { &borderSkin, &labelFontSize, &labelTextColor,
                                                              &labelJustification, &margin })
        member->setParent (this);

    caption.setValue ("Group", zek::Notify::no);
    setInterceptsMouseClicks (false, true);
}

GroupLayout::~GroupLayout()
{
    // Gives back the reference taken in updateTitle when deleteTitle has not already done so.
    if (title != nullptr)
        std::exchange (title, nullptr)->releaseReference();
}

int GroupLayout::getMarginPixels() const
{
    return groupPixelsOf (margin);
}

int GroupLayout::getLabelFontPixels() const
{
    return groupPixelsOf (labelFontSize);
}

juce::Rectangle<int> GroupLayout::getContentArea() const
{
    const int m = getMarginPixels();
    const int top = getLabelFontPixels() + 2 * m + 2;
    // With margin 4 and font size 14, top is 14 + 8 + 2 = 24, so a 200 x 100 component gives its
    // content (4, 24, 192, 72).
    return { m, top, std::max (0, getWidth() - 2 * m), std::max (0, getHeight() - m - top) };
}

juce::Rectangle<int> GroupLayout::getTitleArea() const
{
    const int m = getMarginPixels();
    // With the same 4 and 14 the title spans y 4 to 22, which leaves 2 pixels before the content's
    // top at 24.
    return { m, m, std::max (0, getWidth() - 2 * m - 6), m + getLabelFontPixels() };
}

void GroupLayout::computeDefaultSize (int& width, int& height)
{
    width = height = 0;

    auto* widget = content.get();

    if (widget == nullptr)
        return;

    // Inverse of getContentArea: for a 100 x 50 content with margin 4 and font size 14 the result
    // is 108 x 78, and the content area of that size is again 100 x 50. A change to one formula
    // needs the same change in the other.
    widget->layoutOptions.getDefaultSize (width, height);
    const int m = getMarginPixels();
    width += 2 * m;
    height += 3 * m + getLabelFontPixels() + 2;
}

void GroupLayout::childDefaultSizeChangedCallback (Widget& child)
{
    if (&child == content.get())
        defaultSizeChanged();
}

void GroupLayout::initializeContent()
{
    attachChildWidgets();
    updateTitle();
    resized();
}

void GroupLayout::deinitializeContent()
{
    // The title goes first, while the layout's own child handling is still in place; the base
    // class knows nothing of this extra child.
    deleteTitle();
    DecoratorLayout::deinitializeContent();
}

void GroupLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &content)
    {
        // A content that left the pointer leaves the component; the title stays.
        if (isInitialized())
        {
            // The title must be named here along with the new content, or it would leave the
            // component while the pointer to it stayed set.
            removeChildComponentsExcept ({ content.get(), title });
            attachChildWidgets();
            resized();
        }

        // Calls CompositeWidget directly and returns, so DecoratorLayout's own handling of a
        // content change does not run on top of the steps above.
        CompositeWidget::variableChanged (variable, changedObject);
        return;
    }

    if (&variable == &labelFontSize || &variable == &labelTextColor || &variable == &labelJustification)
        applyLabelVariablesToTitle();

    // The content's place depends on the font size and the margin, with or without a title.
    if (&variable == &labelFontSize || &variable == &margin)
    {
        defaultSizeChanged();

        if (isInitialized())
            resized();
    }

    if (&variable == &borderSkin)
        repaint();

    DecoratorLayout::variableChanged (variable, changedObject);

    // Matters when the caption turns empty or stops being empty; for other texts updateTitle
    // leaves the existing title alone, since that widget follows the caption itself.
    if (&variable == &caption && isInitialized())
        updateTitle();
}

void GroupLayout::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);
    borderSkin.paint (g, getLocalBounds());
}

void GroupLayout::resized()
{
    DecoratorLayout::resized();

    if (title != nullptr)
        title->setBoundsFromRectangle (getTitleArea());
}

void GroupLayout::updateTitle()
{
    if (caption.getValue().isEmpty())
    {
        deleteTitle();
        return;
    }

    if (title != nullptr)
        return;

    // The maker yields null when it cannot supply a widget; the layout then goes on without a
    // title, and the content keeps its place.
    if ((title = labelStringWidgetMaker.callOr (nullptr, &caption, this)) == nullptr)
        return;

    // This reference is paired with the release in deleteTitle or the destructor. The label
    // settings are copied before the widget becomes a child, and resized then gives it its bounds.
    title->addReference();
    applyLabelVariablesToTitle();
    addChildWidget (*title);
    resized();
}

void GroupLayout::deleteTitle()
{
    if (title == nullptr)
        return;

    // The member is cleared before the removal, so a resized or variableChanged call made during
    // it finds no title. The release comes last because it may destroy the widget.
    auto* removed = std::exchange (title, nullptr);
    removeChildWidget (*removed);
    removed->releaseReference();
}

void GroupLayout::applyLabelVariablesToTitle()
{
    if (title == nullptr)
        return;

    // Each setting is copied only if the title has a variable of that name and type; a title
    // without one keeps its own look.
    if (auto* fontSize = groupTitleVariable<zek::Integer> (*title, "fontSize"))
        fontSize->setValue (labelFontSize.getValue());

    if (auto* textColor = groupTitleVariable<zek::ColorWithAlpha> (*title, "textColor"))
        textColor->setColour (labelTextColor.getColour());

    if (auto* justification = groupTitleVariable<zek::Enumeration> (*title, "justification"))
        justification->setValue (labelJustification.getValue());
}

GroupLayoutClass::GroupLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (GroupLayout, borderSkin, "SkinnedBorder", false, { { "default", "\"groupborder8.png\"" } }),
                      ZEK_VARIABLE (GroupLayout, labelFontSize, "PositiveInteger", false, { { "default", "14" } }),
                      ZEK_VARIABLE (GroupLayout, labelTextColor, "ColorWithAlpha", false),
                      ZEK_VARIABLE (GroupLayout, labelJustification, "Justification", false, { { "default", "\"topLeft\"" } }),
                      ZEK_VARIABLE (GroupLayout, margin, "PositiveInteger", false, { { "default", "4" } }) } })
{
}

} // namespace flox
