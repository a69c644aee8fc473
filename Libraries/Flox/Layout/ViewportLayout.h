#pragma once

#include "Flox/Core/DecoratorLayout.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Standard/PixelPoint.h"
#include "Zek/Standard/PixelSize.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

//==============================================================================
/**
    A decorator layout that shows its content inside a scrollable JUCE viewport. The content gets
    the size it asks for (its default size, or the available size along the axes where it
    stretches); smaller than the view it is placed by justification, larger it scrolls.

    JUCE's viewport keeps a viewed component that is smaller than its view at the view's origin, so
    the viewport does not view the content itself but a holder component, at least as large as the
    view, in which the content's cell (bounds) is placed: a centred 300 x 200 content in a 400 x 300
    layout has the cell (50, 50) and is seen there. Along an axis where the content is larger than
    the view the holder is the content's size and scrolls, so the cell stays at 0 there and the
    content is seen at minus viewPosition.

    viewPosition is the top-left of the visible area in content coordinates; it follows the
    viewport's scrolling, moves the viewport when set, and is saved with the widget's state under
    its own name. viewSize is the visible area's size, written by the viewport. With
    dragWithMiddleClick the middle mouse button pans the content, never past its edges.

    The viewport exists while the layout is initialised. The component lets its children take the
    mouse. Message thread only.
*/
class ViewportLayout : public DecoratorLayout
{
public:
    /** The margin kept around a widget brought into view. */
    static constexpr int ensureVisibleMargin = 10;

    //==============================================================================
    /** The JUCE viewport of a layout: reports its scrolling to the layout and lets a middle-button
        drag anywhere over the content pan it. */
    class Viewport : public juce::Viewport
    {
    public:
        /** Pans the layout's content on middle-button drags over any component inside the viewport. */
        class ViewedListener : public juce::MouseListener
        {
        public:
            explicit ViewedListener (ViewportLayout& owner) : layout (owner) {}

            void mouseDown (const juce::MouseEvent& event) override;
            void mouseDrag (const juce::MouseEvent& event) override;

        private:
            ViewportLayout& layout;
            zek::PixelPoint positionAtPress;

            bool isPanning (const juce::MouseEvent& event) const;
        };

        explicit Viewport (ViewportLayout& owner);
        ~Viewport() override;

        ViewedListener& getViewedListener() noexcept     { return viewedListener; }
        /** While muted, scrolling is not reported to the layout. */
        bool isMuted() const noexcept                   { return muted; }
        void setMuted (bool shouldBeMuted) noexcept     { muted = shouldBeMuted; }

        void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

    private:
        ViewportLayout& layout;
        bool muted = false;
        ViewedListener viewedListener;
    };

    //==============================================================================
    /** The component the viewport views: the content's component is its child. Lets its children take
        the mouse. */
    class ContentHolder : public juce::Component
    {
    public:
        ContentHolder();
    };

    //==============================================================================
    ViewportLayout();
    /** A layout around content (which may be null), with the declared defaults. */
    explicit ViewportLayout (Widget* content);
    ~ViewportLayout() override;

    /** Sets showVerticalScrollbarIfNeeded and showHorizontalScrollbarIfNeeded, notified. */
    void setScrollbarsShown (bool vertical, bool horizontal);
    /** Scrolls (viewPosition, notified) so that widget, somewhere inside the content, lies in the
        visible area with ensureVisibleMargin around it. Nothing without a viewport or content. */
    void ensureWidgetVisible (Widget& widget);

    /** The viewport's values; 0 (or null) without a viewport. */
    int getViewWidth() const;
    int getViewHeight() const;
    int getScrollBarThickness() const;
    Viewport* getViewport() const noexcept          { return viewport.get(); }
    /** The viewport's viewed component, parent of the content's component; null without a viewport. */
    ContentHolder* getContentHolder() const noexcept { return contentHolder.get(); }

    /** Sets viewPosition to (x, y) with one notification (none when it does not change). */
    void setViewPosition (int x, int y);

    //==============================================================================
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Lays out and announces a change of the layout's own default size. */
    void childDefaultSizeChangedCallback (Widget& child) override;
    /** Also writes viewPosition, under its own name. */
    void writeVariable (zek::ObjectExporter& exporter, int index) const override;
    /** Also reads viewPosition back. */
    bool readVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** The content's (0 x 0, no dependency and 0 without content). */
    void computeDefaultSize (int& width, int& height) override;
    int getSizeDependency() override;
    int getDependentSize (int otherDimension) override;
    void initializeContent() override;
    void deinitializeContent() override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    /** The background; without content, the caption centred in the inactive text colour. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    zek::Justification justification;
    zek::Boolean showVerticalScrollbarIfNeeded;
    zek::Boolean showHorizontalScrollbarIfNeeded;
    zek::Boolean reserveSizeForScrollBars;
    zek::Boolean dragWithMiddleClick;
    zek::PixelPoint viewPosition;
    zek::PixelSize viewSize;

private:
    std::unique_ptr<ContentHolder> contentHolder;     // outlives the viewport that views it
    std::unique_ptr<Viewport> viewport;
    bool notificationsMuted = false;

    void applyScrollbars();
    void showContent();
    void viewportScrolled (const juce::Rectangle<int>& visibleArea);
};

/** The meta-class "ViewportLayout": base "DecoratorLayout". */
class ViewportLayoutClass : public zek::CppClassOf<ViewportLayout, ViewportLayoutClass>
{
public:
    ViewportLayoutClass();
};

} // namespace flox
