/*
 * Lays out and runs a panel with a header row over a body that opens and closes. Missing header
 * parts are made late, when the panel is first shown or measured, and are wired up in
 * initializeContent(): the label gets the panel's caption and text settings, the button gets
 * expandedState as target. Clicks on the caption are replayed on the button, so both kinds of
 * click take the same path. Changes come back through variableChanged(), which announces a new
 * default size, lays out again, or both. layOut() places the header parts first and gives the
 * label the width they leave.
 */
#include "Flox/Layout/CollapsibleLayout.h"

#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/StackBasedValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <algorithm>

namespace flox
{

namespace
{
    /** The header's least content height, in pixels. */
    constexpr int collapsibleHeaderContentHeight = 24;

    /** The part's variable name when it is of type T, else null: the parts' classes belong to later
        modules and are reached through their variables' names. */
    template <class T>
    T* collapsiblePartVariable (Widget* part, const char* name)
    {
        return part != nullptr ? dynamic_cast<T*> (part->findVariable (name)) : nullptr;
    }

    void collapsiblePartDefaultSize (Widget* part, int& width, int& height)
    {
        width = height = 0;

        if (part != nullptr)
            part->computeDefaultSize (width, height);
    }
}

// The starting values repeat the defaults written in CollapsibleLayoutClass at the end; change
// both together, or a new panel no longer equals the class's default instance. The colour there is
// the same grey: 0x80 is 128, and 128 / 255 is about 0.50196.
CollapsibleLayout::CollapsibleLayout()
    : border ("groupborder8.png"),
      marginSize (2),
      minimumLabelWidth (60),
      fontSize (14),
      textColor (juce::Colour (0xff808080)),
      expandable (true)
{
    for (auto* member : std::initializer_list<zek::Object*> { &expandedState, &gripWidget, &expandButton, &labelWidget,
                                                              &expandableWidget, &collapsedWidget, &border, &marginSize,
                                                              &minimumLabelWidth, &fontSize, &textColor, &draggable,
                                                              &expandable })
        member->setParent (this);
}

CollapsibleLayout::~CollapsibleLayout()
{
    // captionClicks is a member of the panel, so a label component that outlives the panel must
    // not keep a pointer to it; the safe pointer is null when the label has gone already.
    if (auto* label = listenedLabel.getComponent())
        label->removeMouseListener (&captionClicks);
}

bool CollapsibleLayout::isExpanded() const
{
    // expandable overrules expandedState without changing it: a panel that was open shows closed
    // while expandable is false and opens again when it becomes true.
    return expandedState.getValue() && expandable.getValue();
}

void CollapsibleLayout::expand()
{
    if (! expandedState.getValue())
        expandedState.setValue (true);
}

void CollapsibleLayout::collapse()
{
    if (expandedState.getValue())
        expandedState.setValue (false);
}

void CollapsibleLayout::setExpandableWidget (Widget* widget)
{
    // The old widget leaves the component while the pointer still holds it, because set() below
    // gives up that hold. Setting the same widget again skips the removal.
    if (isInitialized())
        if (auto* previous = expandableWidget.get(); previous != nullptr && previous != widget)
            removeChildWidget (*previous);

    expandableWidget.set (widget, true);
}

void CollapsibleLayout::setCollapsedWidget (Widget* widget)
{
    if (isInitialized())
        if (auto* previous = collapsedWidget.get(); previous != nullptr && previous != widget)
            removeChildWidget (*previous);

    collapsedWidget.set (widget, true);
}

int CollapsibleLayout::getMarginPixels() const
{
    return std::clamp ((int) marginSize.getValue(), 0, 1 << 16);
}

//==============================================================================
void CollapsibleLayout::makeMissingParts()
{
    // isSet() spares a part given from outside, for instance a label of another class. A part that
    // cannot be made yet stays empty, and a later call tries again.
    if (! gripWidget.isSet())
        gripWidget.set (gripWidgetMaker.callOr (nullptr), false);

    if (! labelWidget.isSet())
        labelWidget.set (staticLabelMaker.callOr (nullptr, {}), false);

    if (! expandButton.isSet())
        expandButton.set (createDefaultValueWidget (&expandedState, this), false);
}

void CollapsibleLayout::applyLabelVariables()
{
    auto* label = labelWidget.get();

    // May run before the label exists: the three lookups then give null and nothing happens, and
    // initializeContent() calls this again once the parts are made.
    if (auto* size = collapsiblePartVariable<zek::Integer> (label, "fontSize"))
        size->setValue (fontSize.getValue());

    if (auto* colour = collapsiblePartVariable<zek::ColorWithAlpha> (label, "textColor"))
        colour->setColour (textColor.getColour());

    if (auto* dragging = collapsiblePartVariable<zek::Boolean> (label, "draggable"))
        dragging->setValue (draggable.getValue());
}

void CollapsibleLayout::initializeContent()
{
    makeMissingParts();

    // 1. The caption label, with the caption as it is now.
    if (auto* label = labelWidget.get())
    {
        label->caption.setValue (caption.getValue());
        applyLabelVariables();

        if (auto* justification = collapsiblePartVariable<zek::Enumeration> (label, "justification"))
            justification->setValue (zek::Justification::middleLeft);

        addChildWidget (*label);
    }

    // 2. The grip.
    if (auto* grip = gripWidget.get())
        addChildWidget (*grip);

    // 3. The expand button, aimed at expandedState.
    if (auto* button = expandButton.get())
    {
        if (auto* stylePointer = collapsiblePartVariable<zek::ObjectOwnedPointer> (button, "style"))
            if (auto* imageStyle = dynamic_cast<ImageButtonStyle*> (stylePointer->get()))
                imageStyle->setContent ("expandbutton2.png");

        // A button set from outside may aim at another object or at none; one made by
        // makeMissingParts() has this target from the start, and the test spares it a second
        // setTarget().
        if (auto* valueWidget = dynamic_cast<ObjectValueWidget*> (button); valueWidget != nullptr
                                                                            && valueWidget->getTarget() != &expandedState)
            valueWidget->setTarget (&expandedState, true);

        addChildWidget (*button);
    }

    // 4. A click on the caption acts as one on the button: the label takes the clicks (a plain
    // label lets them through) and hands them over.
    if (auto* label = labelWidget.get(); label != nullptr && label->getComponent() != nullptr)
    {
        // The listener also hears the label's nested children. listenedLabel remembers the
        // component itself, so deinitializeContent() and the destructor unhook the right one even
        // if labelWidget holds another label by then.
        auto* labelComponent = label->getComponent();
        labelComponent->setInterceptsMouseClicks (true, true);
        labelComponent->addMouseListener (&captionClicks, true);
        listenedLabel = labelComponent;
    }

    // 5. The body and the collapsed widget.
    attachChildWidgets();
    layOut();
}

void CollapsibleLayout::deinitializeContent()
{
    if (auto* label = listenedLabel.getComponent())
        label->removeMouseListener (&captionClicks);

    listenedLabel = nullptr;
    removeAllChildWidgets();
}

void CollapsibleLayout::removeStaleChildComponents()
{
    if (! isInitialized())
        return;

    // The five pointers that can hold a child. By now the changed pointer has its new widget, so a
    // replaced one matches none of them and is taken out; a widget that another of the pointers
    // holds stays.
    const Widget* kept[] = { gripWidget.get(), expandButton.get(), labelWidget.get(), expandableWidget.get(),
                             collapsedWidget.get() };

    // Counting down, because a removal shifts the children behind it. Children that are no
    // LegacyWidget are passed over and stay.
    for (int i = getNumChildComponents(); --i >= 0;)
        if (auto* child = dynamic_cast<LegacyWidget*> (getChildComponent (i)))
            if (std::find (std::begin (kept), std::end (kept), child) == std::end (kept))
                removeChildComponent (child);
}

void CollapsibleLayout::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &expandedState || &variable == &marginSize || &variable == &minimumLabelWidth
        || &variable == &expandable)
    {
        defaultSizeChanged();

        // The panel's own size may stay (a stretched panel): the body follows the state at once.
        if (isInitialized())
            resized();
    }
    else if (&variable == &fontSize || &variable == &textColor)
    {
        applyLabelVariables();
    }
    else if (&variable == &draggable)
    {
        applyLabelVariables();

        if (isInitialized())
            resized();

        defaultSizeChanged();
    }
    else if (&variable == &expandableWidget || &variable == &collapsedWidget)
    {
        if (isInitialized())
        {
            // Order matters: the replaced widget goes out, the new one is attached, and then
            // resized() gives it its place. Before initialization nothing is attached here, and
            // initializeContent() catches up.
            removeStaleChildComponents();
            attachChildWidgets();
            resized();
        }

        defaultSizeChanged();
    }
    else if (&variable == &border)
    {
        repaint();
    }

    CompositeWidget::variableChanged (variable, changedObject);
}

void CollapsibleLayout::paint (juce::Graphics& g)
{
    CompositeWidget::paint (g);
    border.paint (g, getLocalBounds());
}

int CollapsibleLayout::getHeaderHeight()
{
    // Makes the parts first, so that a panel that was never shown can be measured. Hidden parts do
    // not count: with g = 2 the start value is 24 + 4 = 28, and a shown grip 30 high raises it to
    // 34.
    makeMissingParts();
    const int g = getMarginPixels();
    int headerHeight = collapsibleHeaderContentHeight + 2 * g;
    int width = 0, height = 0;

    if (draggable.getValue())
    {
        collapsiblePartDefaultSize (gripWidget.get(), width, height);
        headerHeight = std::max (headerHeight, height + 2 * g);
    }

    if (expandable.getValue())
    {
        collapsiblePartDefaultSize (expandButton.get(), width, height);
        headerHeight = std::max (headerHeight, height + 2 * g);
    }

    return headerHeight;
}

void CollapsibleLayout::resized()
{
    if (isInitialized())
        layOut();
}

void CollapsibleLayout::layOut()
{
    const int W = getWidth(), H = getHeight();
    const int g = getMarginPixels();
    // Running totals: used is the width taken so far, both side margins included, and headerHeight
    // grows as taller parts turn up. The body needs the final headerHeight and the label needs
    // both, so these two are placed last.
    int headerHeight = collapsibleHeaderContentHeight + 2 * g;
    int used = 2 * g;
    int gw = 0, gh = 0, bw = 0, bh = 0;

    // 1. The grip.
    if (auto* grip = gripWidget.get())
    {
        grip->setVisible (draggable.getValue());

        if (draggable.getValue())
        {
            collapsiblePartDefaultSize (grip, gw, gh);
            grip->setBounds (g, g, gw, gh);
            used += gw;
            headerHeight = std::max (headerHeight, gh + 2 * g);
        }
    }

    // 2. The expand button.
    if (auto* button = expandButton.get())
    {
        button->setVisible (expandable.getValue());

        if (expandable.getValue())
        {
            collapsiblePartDefaultSize (button, bw, bh);
            button->setBounds (g + gw, g, bw, bh);
            used += bw;
            headerHeight = std::max (headerHeight, bh + 2 * g);
        }
    }

    // 3. The widget at the header's right end.
    if (auto* widget = collapsedWidget.get())
    {
        int cw = 0, ch = 0;
        // With W = 200, g = 2, no grip and a shown button 20 wide, used is 24 here and the widget
        // is offered 200 - 2 - 24 = 174. If it takes 50, it stands at x = 148.
        widget->layoutOptions.getSizeInArea (W - g - used, headerHeight, cw, ch);
        widget->setBounds (W - cw - g, g, cw, ch);
        // The label ends where this widget starts: with the numbers above used becomes 76, and the
        // label's x = 24 and width 200 - 76 = 124 reach 148.
        used += g + cw;
        headerHeight = std::max (headerHeight, ch + 2 * g);
    }

    // 4. The body.
    if (auto* widget = expandableWidget.get())
    {
        const bool expanded = isExpanded();
        showExpandableWidget (*widget, expanded);

        int ew = 0, eh = 0;
        // The height offered can be negative, which overrides have to bear: a panel as high as its
        // header, 28 with g = 2, gives 28 - 28 - 2 = -2.
        computeExpandableWidgetSize (*widget, expanded, W - 2 * g, H - headerHeight - g, ew, eh);

        if (eh == 0)
            eh = H - headerHeight - g;

        widget->setBounds (g, headerHeight, ew, eh);
    }

    // 5. The caption label.
    if (auto* label = labelWidget.get())
        label->setBounds (2 * g + bw + gw, g, W - used, headerHeight - 2 * g);
}

void CollapsibleLayout::computeHeaderSize (int& width, int& height)
{
    makeMissingParts();
    const int g = getMarginPixels();
    int gw = 0, gh = 0, bw = 0, bh = 0;

    if (draggable.getValue())
        collapsiblePartDefaultSize (gripWidget.get(), gw, gh);

    if (expandable.getValue())
        collapsiblePartDefaultSize (expandButton.get(), bw, bh);
    else
        bh = collapsibleHeaderContentHeight;

    // As tall as the header is laid out: never below the caption line's height.
    width = bw + gw + 2 * g;
    // With a button 20 by 20, no grip and g = 2 the result is 24 by 28. The label and the
    // collapsed widget add no width, so a subclass that wants room for them has to add it itself.
    height = std::max ({ collapsibleHeaderContentHeight, bh, gh }) + 2 * g;
}

//==============================================================================
void CollapsibleLayout::CaptionClickForwarder::mouseDown (const juce::MouseEvent& event)
{
    forward (event, false);
}

void CollapsibleLayout::CaptionClickForwarder::mouseUp (const juce::MouseEvent& event)
{
    forward (event, true);
}

void CollapsibleLayout::CaptionClickForwarder::forward (const juce::MouseEvent& event, bool isRelease)
{
    // The right button keeps its own meaning on the label.
    if (event.mods.isRightButtonDown() || event.mods.isPopupMenu())
        return;

    // A panel that is not expandable passes no clicks on, since its button is hidden.
    auto* button = owner.expandButton.get();
    auto* buttonComponent = button != nullptr && owner.expandable.getValue() ? button->getComponent() : nullptr;

    if (buttonComponent == nullptr || event.eventComponent == nullptr)
        return;

    // A press, or a release over the label that did not drag, lands on the button's centre; any
    // other release lands outside it, which ends the press without a click.
    const bool clicks = ! isRelease
                        || (event.eventComponent->getLocalBounds().contains (event.getPosition())
                            && ! event.mouseWasDraggedSinceMouseDown());
    // A button 20 by 20 gets (10, 10) for a click; (-1, -1) lies outside its bounds, whatever its
    // size.
    const auto position = clicks ? buttonComponent->getLocalBounds().getCentre() : juce::Point<int> (-1, -1);
    const auto moved = event.getEventRelativeTo (buttonComponent).withNewPosition (position);

    if (isRelease)
        buttonComponent->mouseUp (moved);
    else
        buttonComponent->mouseDown (moved);
}

//==============================================================================
CollapsibleLayoutClass::CollapsibleLayoutClass()
    : CppClassOf ({ "CompositeWidget", true, {},
                    { ZEK_VARIABLE (CollapsibleLayout, expandedState, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (CollapsibleLayout, gripWidget, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (CollapsibleLayout, expandButton, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (CollapsibleLayout, labelWidget, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (CollapsibleLayout, expandableWidget, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (CollapsibleLayout, collapsedWidget, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (CollapsibleLayout, border, "SkinnedBorder", false, { { "default", "\"groupborder8.png\"" } }),
                      ZEK_VARIABLE (CollapsibleLayout, marginSize, "PositiveInteger", false, { { "default", "2" } }),
                      ZEK_VARIABLE (CollapsibleLayout, minimumLabelWidth, "PositiveInteger", false, { { "default", "60" } }),
                      ZEK_VARIABLE (CollapsibleLayout, fontSize, "PositiveInteger", false, { { "default", "14" } }),
                      ZEK_VARIABLE (CollapsibleLayout, textColor, "ColorWithAlpha", false,
                                    { { "default", "{red=0.501960814, green=0.501960814, blue=0.501960814, alpha=1.}" } }),
                      ZEK_VARIABLE (CollapsibleLayout, draggable, "Boolean", false, { { "default", "false" } }),
                      ZEK_VARIABLE (CollapsibleLayout, expandable, "Boolean", false, { { "default", "true" } }) } })
{
}

} // namespace flox
