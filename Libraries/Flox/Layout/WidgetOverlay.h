#pragma once

#include "Flox/Core/DecoratorLayout.h"

namespace flox
{

//==============================================================================
/**
    A decorator that shows a second widget, the overlay (overlay: OwnedPointer(Widget), empty),
    over its content: both cover the whole layout, and the overlay's component stays on top of
    the content's. The layout measures as the larger of the two in each dimension.

    Message thread only.
*/
class WidgetOverlay : public DecoratorLayout
{
public:
    /** An overlay layout around content (may be null), without overlay. */
    explicit WidgetOverlay (Widget* content = nullptr);
    ~WidgetOverlay() override;

    /** The content when set, then the overlay when set. */
    void getChildWidgets (std::vector<Widget*>& list) override;
    /** A change of content or overlay, while the layout is built: the children are attached again
        (the overlay on top) and laid out. Then the widget base's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Passes on the default-size changes of the content and the overlay, and no other. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    /** The larger of the children's default widths and of their heights (margins and limits
        included); a missing child counts 0 x 0. */
    void computeDefaultSize (int& width, int& height) override;

    /** Attaches the content, then the overlay on top. */
    void initializeContent() override;
    /** Removes every child widget's component. */
    void deinitializeContent() override;
    /** The content and the overlay both fill the layout. */
    void resized() override;

    zek::OwnedPointer<Widget> overlay;

private:
    void attachContentAndOverlay();
};

/** The meta-class "WidgetOverlay": base "DecoratorLayout", the variable overlay. */
class WidgetOverlayClass : public zek::CppClassOf<WidgetOverlay, WidgetOverlayClass>
{
public:
    WidgetOverlayClass();
};

} // namespace flox
