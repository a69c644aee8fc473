#pragma once

#include "Flox/Core/CompositeWidget.h"
#include "Flox/Utilities/SkinnedBorder.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"

namespace flox
{

//==============================================================================
/**
    The base of panels with a header row and a body. The header holds, from the left, a drag grip
    (shown when draggable), an expand button (shown when expandable), the caption label and, at its
    right end, the collapsedWidget; the body is the expandableWidget. A click on the button or on the
    caption turns expandedState over (one undoable step). The panel counts as expanded only when
    both expandedState and expandable are true; subclasses decide what the body does then
    (showExpandableWidget, computeExpandableWidgetSize).

    The grip, the button and the label are members held in owned pointers (gripWidget, expandButton,
    labelWidget). Their classes belong to later modules: the grip comes from gripWidgetMaker, the
    label from staticLabelMaker and the button is the look-and-feel's default value widget of
    expandedState (its target). The parts are made when the panel is first shown or measured (a new
    panel holds none, so it equals its class's default instance), each one that can be made then.

    Laying out, with g = marginSize: the header is max(24, the parts' heights) + 2g high (28 with the
    defaults) and the body gets (g, header, the width the subclass gives, the height it gives, or all
    the height left above a bottom margin g). The border is drawn over the whole panel.
    minimumLabelWidth is declared and announces a default-size change, but does not limit the label.

    Message thread only.
*/
class CollapsibleLayout : public CompositeWidget
{
public:
    CollapsibleLayout();
    ~CollapsibleLayout() override;

    zek::Boolean expandedState;
    zek::OwnedPointer<Widget> gripWidget;
    zek::OwnedPointer<Widget> expandButton;
    zek::OwnedPointer<Widget> labelWidget;
    zek::OwnedPointer<Widget> expandableWidget;
    zek::OwnedPointer<Widget> collapsedWidget;
    SkinnedBorder border;
    zek::PositiveInteger marginSize;
    zek::PositiveInteger minimumLabelWidth;
    zek::PositiveInteger fontSize;
    zek::ColorWithAlpha textColor;
    zek::Boolean draggable;
    zek::Boolean expandable;

    /** expandedState and expandable are both true. */
    bool isExpanded() const;
    /** expandedState := true (false), notified, when it is not so already. */
    void expand();
    void collapse();
    /** When initialized, the previous widget leaves the component; then the pointer takes widget
        (notified), which puts it in place. */
    void setExpandableWidget (Widget* widget);
    void setCollapsedWidget (Widget* widget);

    /** The margin in pixels, never negative. */
    int getMarginPixels() const;
    /** The header's height as laid out: max(24, the shown grip's, button's and collapsed widget's
        heights) + 2g. */
    int getHeaderHeight();

    /** Shows or hides the body for the expanded state. */
    virtual void showExpandableWidget (Widget& widget, bool expanded) = 0;
    /** The body's size in the space left under the header; a height of 0 means all that space. */
    virtual void computeExpandableWidgetSize (Widget& widget, bool expanded, int availableWidth, int availableHeight,
                                              int& width, int& height) = 0;

    /** The listener that hands the caption label's presses and releases to the expand button (the
        label takes clicks while the panel is shown). */
    juce::MouseListener& getCaptionClickListener() noexcept     { return captionClicks; }

    bool usesCaption() override     { return true; }
    void initializeContent() override;
    void deinitializeContent() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The widget background, then border over the whole panel. */
    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** The header's default size: (the button's width when expandable) + (the grip's when
        draggable) + 2g by (the button's height when expandable, else 24; raised to the grip's when
        draggable) + 2g. */
    void computeHeaderSize (int& width, int& height);

private:
    /** Places the parts, the collapsed widget and the body. */
    void layOut();
    /** Makes the grip, the button and the label that are missing and can be made. */
    void makeMissingParts();
    /** The label's variables from the panel's. */
    void applyLabelVariables();
    /** Takes out of the component every child widget that no pointer of the panel holds. */
    void removeStaleChildComponents();

    /** Hands presses and releases on the caption label to the expand button. */
    struct CaptionClickForwarder : public juce::MouseListener
    {
        explicit CaptionClickForwarder (CollapsibleLayout& layout) : owner (layout) {}
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void forward (const juce::MouseEvent& event, bool isRelease);

        CollapsibleLayout& owner;
    };

    CaptionClickForwarder captionClicks { *this };
    juce::Component::SafePointer<juce::Component> listenedLabel;
};

/** The meta-class "CollapsibleLayout": abstract, base "CompositeWidget". */
class CollapsibleLayoutClass : public zek::CppClassOf<CollapsibleLayout, CollapsibleLayoutClass>
{
public:
    CollapsibleLayoutClass();
};

} // namespace flox
