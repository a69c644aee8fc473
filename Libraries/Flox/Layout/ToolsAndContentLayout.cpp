/*
 * Places a content widget between an optional header tool at the top and an optional footer tool
 * at the bottom. Each tool has a stored height and a margin that separates it from the content,
 * and the space they take together feeds both the placement of the widgets and the layout's
 * default size, so the two agree. Initialising attaches the child widgets and then places them.
 * Later changes to the variables come in through one handler, which attaches, places or repaints
 * as needed and reports a new default size.
 */
#include "Flox/Layout/ToolsAndContentLayout.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** A stored pixel count, never negative. */
    int toolsPixels (const zek::Integer& value)
    {
        return std::max (0, (int) value.getValue());
    }

    /** The space a tool takes from the content: its height and margin, when it is set and has a height. */
    int toolsSpaceOf (const zek::OwnedPointer<Widget>& tool, const zek::Integer& height, const zek::Integer& margin)
    {
        // A tool of height 0 gives up its margin too, so the content reaches the edge as if there
        // were no tool. With height 40 and margin 2 the space is 42.
        if (tool.get() == nullptr || toolsPixels (height) == 0)
            return 0;

        return toolsPixels (height) + toolsPixels (margin);
    }
}

// These numbers repeat the defaults registered in ToolsAndContentLayoutClass below; change them
// together.
ToolsAndContentLayout::ToolsAndContentLayout()
    : ToolsAndContentLayout (40, 22, 2)
{
}

// One margin serves both tools at first; afterwards each has its own variable and can differ.
ToolsAndContentLayout::ToolsAndContentLayout (int headerHeight, int footerHeight, int toolMargin)
    : headerToolHeight (headerHeight),
      headerToolMargin (toolMargin),
      headerSeparatorStyle (SeparatorStyle::none),
      footerToolHeight (footerHeight),
      footerToolMargin (toolMargin),
      footerSeparatorStyle (SeparatorStyle::none)
{
    // The element type is spelled out because the pointers have different types, from which a
    // braced list could not deduce one. The inherited content is not listed, as this class does
    // not declare it.
    for (auto* variable : std::initializer_list<zek::Object*> { &headerTool, &headerToolHeight, &headerToolMargin,
                                                                &headerSeparatorStyle, &footerTool, &footerToolHeight,
                                                                &footerToolMargin, &footerSeparatorStyle })
        variable->setParent (this);

    // Clicks on the layout's empty areas pass through to what lies behind it, while its child
    // widgets still receive theirs.
    setInterceptsMouseClicks (false, true);
}

ToolsAndContentLayout::~ToolsAndContentLayout() = default;

int ToolsAndContentLayout::getHeaderSpace() const
{
    return toolsSpaceOf (headerTool, headerToolHeight, headerToolMargin);
}

int ToolsAndContentLayout::getFooterSpace() const
{
    return toolsSpaceOf (footerTool, footerToolHeight, footerToolMargin);
}

void ToolsAndContentLayout::getChildWidgets (std::vector<Widget*>& list)
{
    for (auto* widget : { content.get(), headerTool.get(), footerTool.get() })
        if (widget != nullptr)
            list.push_back (widget);
}

void ToolsAndContentLayout::childDefaultSizeChangedCallback (Widget& child)
{
    if (&child == content.get())
        defaultSizeChanged();
}

void ToolsAndContentLayout::computeDefaultSize (int& width, int& height)
{
    // The zeros stand for widgets that are not set, so a missing one adds nothing to the maximum
    // or the sum.
    int contentWidth = 0, contentHeight = 0, headerWidth = 0, headerHeight = 0, footerWidth = 0, footerHeight = 0;

    if (auto* widget = content.get())
        widget->layoutOptions.getDefaultSize (contentWidth, contentHeight);

    if (auto* widget = headerTool.get())
        widget->layoutOptions.getDefaultSize (headerWidth, headerHeight);

    if (auto* widget = footerTool.get())
        widget->layoutOptions.getDefaultSize (footerWidth, footerHeight);

    // The tools' own heights do not count: they get the heights the layout gives them.
    width = std::max ({ contentWidth, headerWidth, footerWidth });
    // With the default heights and margins and both tools set, a content 200 high gives 200 + 42 +
    // 24 = 266.
    height = contentHeight + getHeaderSpace() + getFooterSpace();
}

void ToolsAndContentLayout::initializeContent()
{
    // Attached first, so that the widgets are in place when they are given their bounds.
    attachChildWidgets();
    resized();
}

void ToolsAndContentLayout::deinitializeContent()
{
    removeAllChildWidgets();
}

void ToolsAndContentLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Variables are recognised by address, so a new one that affects the layout has to be added to
    // these tests as well as to the constructor's list.
    const bool pointerChanged = &variable == &content || &variable == &headerTool || &variable == &footerTool;
    const bool sizeChanged = &variable == &headerToolHeight || &variable == &headerToolMargin
                              || &variable == &footerToolHeight || &variable == &footerToolMargin;

    // Before initialisation there is nothing to attach, since initializeContent does that later; a
    // pointer change then only reports the new default size.
    if (pointerChanged && isInitialized())
    {
        // Takes out the component of a replaced widget while keeping the current three, so that
        // attaching afterwards leaves no stale child behind.
        removeChildComponentsExcept ({ content.get(), headerTool.get(), footerTool.get() });
        attachChildWidgets();
        resized();
    }
    else if (sizeChanged || &variable == &headerSeparatorStyle || &variable == &footerSeparatorStyle)
    {
        resized();
        repaint();
    }

    // A separator style is left out because the line takes no space of its own.
    if (pointerChanged || sizeChanged)
        defaultSizeChanged();

    // The decorator's own handling of content would take the tools out of the component.
    CompositeWidget::variableChanged (variable, changedObject);
}

void ToolsAndContentLayout::paint (juce::Graphics& g)
{
    DecoratorLayout::paint (g);

    if (headerTool.get() != nullptr && headerSeparatorStyle.getValue() == SeparatorStyle::singleLine)
    {
        g.setColour (juce::Colour (separatorLineColour).withAlpha (0.5f));
        // The line is drawn on the last pixel row of the header's height: row 39 for a height of
        // 40. The margin below it stays empty.
        g.drawHorizontalLine (toolsPixels (headerToolHeight) - 1, 0.0f, (float) getWidth());
    }
}

// Example for a height of 300 with both tools at their defaults: the header covers 0 to 40, the
// footer 278 to 300, and the content runs from 42 to 276, which is 234 high. Without a tool, the
// content extends to that edge.
void ToolsAndContentLayout::resized()
{
    const int w = getWidth(), h = getHeight();
    int top = 0, bottom = h;

    if (auto* tool = headerTool.get())
    {
        const int toolHeight = toolsPixels (headerToolHeight);
        tool->setBounds (0, 0, w, toolHeight);
        top = getHeaderSpace();
    }

    if (auto* tool = footerTool.get())
    {
        const int toolHeight = toolsPixels (footerToolHeight);
        // The footer is anchored by its height alone; its margin lies above it and only shortens
        // the content.
        tool->setBounds (0, h - toolHeight, w, toolHeight);
        bottom = h - getFooterSpace();
    }

    if (auto* widget = content.get())
        widget->setBounds (0, top, w, bottom - top);
}

ToolsAndContentLayoutClass::ToolsAndContentLayoutClass()
    : CppClassOf ({ "DecoratorLayout", false, {},
                    { ZEK_VARIABLE (ToolsAndContentLayout, headerTool, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (ToolsAndContentLayout, headerToolHeight, "PositiveInteger", false, { { "default", "40" } }),
                      ZEK_VARIABLE (ToolsAndContentLayout, headerToolMargin, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (ToolsAndContentLayout, headerSeparatorStyle, "SeparatorStyle", false,
                                    { { "default", "\"none\"" } }),
                      ZEK_VARIABLE (ToolsAndContentLayout, footerTool, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (ToolsAndContentLayout, footerToolHeight, "PositiveInteger", false, { { "default", "22" } }),
                      ZEK_VARIABLE (ToolsAndContentLayout, footerToolMargin, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (ToolsAndContentLayout, footerSeparatorStyle, "SeparatorStyle", false,
                                    { { "default", "\"none\"" } }) } })
{
}

} // namespace flox
