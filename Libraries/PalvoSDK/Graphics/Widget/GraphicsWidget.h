#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/Graphics/FloatSegment3d.h"
#include "PalvoSDK/Graphics/Widget/RememberedCast.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <utility>
#include <vector>

namespace graphics
{
class GraphicsOutput;
}

namespace palvo
{

class FrameInformation;
class GraphicsRenderer;

//==============================================================================
/**
    An object drawn over rendered images that takes mouse and keyboard input in pixel coordinates.

    Widgets form a tree: each has an ordered list of children (weak: a widget does not own its
    children; a subclass that makes children owns them elsewhere), a "visible" flag and a read-only
    4 x 4 "transform" from its local coordinates into its parent's. The root sits below a
    graphics::GraphicsOutput, whose pixel size fixes the pixel frame (getPixelMatrix).

    Input walks the children from the last to the first, so the child added last is the topmost one;
    drawing walks them from the first to the last. Invisible children get nothing; read-only ones
    (isReadOnly) get no input but are still drawn, updated and notified.
      - broadcast (mouseMove, mouseEnter, mouseExit): every visible, writable child;
      - capture (mouseDown): the first visible, writable child that takes the down becomes the mouse
        capture, which alone receives the following mouseDrag and mouseUp; the capture is empty again
        after the up;
      - first taker (mouseDoubleClick, mouseWheelMove, keyPressed, keyStateChanged, acceptsInput):
        the first visible, writable child answering true ends the walk.

    State: initialize (attaches the widget's element variables to its engine, which prepare does only
    on the rendering-service thread) and prepare (subclasses build their children in onPrepare and
    drop them in onUnprepare). Rendering and getWidgetAt prepare on demand; destruction and
    detachment from the object space deinitialize and unprepare first. A subclass whose object is not
    destroyed through zek::Object::destroy (a member, a local) and that overrides onUnprepare or
    onDeinitialize, or declares element variables, calls deinitialize() and unprepare() in its own
    destructor: the base's destructor can only unprepare the children.

    Registered abstract as "GraphicsWidget", base "Object". The tree takes no lock: the thread that
    owns the widget's object space (the rendering service for widgets under an output).
*/
class GraphicsWidget : public zek::Object
{
public:
    /** Declared "visible" ("Boolean", default true). First after the object's own fields: its value
        then lies next to the head of the pixel frame, both read in every child by a hit-test walk. */
    zek::Boolean visible { true };

private:
    /** What the pixel-frame calls last found and computed. The fields read when a parent's walk
        hit-tests the child come first. */
    struct PixelFrame
    {
        /** Set by the first check made while a walk is under way: the frame holds until the walk ends. */
        bool heldForWalk = false;
        bool matrixKnown = false;
        bool inverseKnown = false;
        /** The matrix's third column is finite: times a zero depth it adds nothing (projectToPixels2d). */
        bool depthColumnFinite = true;
        /** The transform's matrix version the matrix was computed from. */
        juce::uint32 transformVersion = 0;
        /** The widget ancestor when it is the parent itself, else null. */
        const GraphicsWidget* parentWidget = nullptr;
        /** The generation of the widget ancestor's frame the matrix was computed from; 0 when the
            matrix was not computed from a widget ancestor's. */
        juce::uint64 aboveGeneration = 0;
        glm::mat4 matrix { 1.0f };
        /** Changes whenever matrix is computed, unique among all widgets' computations, so that the
            widgets below see when it was recomputed. */
        juce::uint64 generation = 0;

        /** The ancestors from the parent up to the nearest widget (included), or to the top when no
            widget is above: the chain that must still hold for the rest to be reused. */
        std::vector<const zek::Object*> chain;
        bool chainKnown = false;
        /** How many getWidgetAt walks of the children are under way (nested walks count each). */
        int walksUnderWay = 0;
        /** The last object of the chain when it is a widget, else null. */
        GraphicsWidget* widgetAncestor = nullptr;
        /** The first graphics output of the chain, null when there is none. */
        graphics::GraphicsOutput* output = nullptr;
        /** The output's size the matrix of a widget without a widget ancestor was computed from. */
        std::pair<juce::int32, juce::int32> outputSize { 0, 0 };
        glm::mat4 inverse { 1.0f };
    };

    /** Right after "visible": a parent's hit-test walk reads its head in every child. */
    mutable PixelFrame pixelFrame;

public:
    GraphicsWidget();
    /** Unprepares the children and clears both state bits (the base's own steps only; see the class
        comment). */
    ~GraphicsWidget() override;

    /** Bits of the object's flag word used by widgets. */
    enum StateFlags : juce::uint32
    {
        preparedFlag    = 0x100,
        initializedFlag = 0x200
    };

    //==============================================================================
    /** The children, weak; their class is Selection(GraphicsWidget). */
    zek::Selection<GraphicsWidget> children;
    /** The child that took the last mouse-down, until the next mouse-up; WeakPointer(GraphicsWidget). */
    zek::WeakPointer<GraphicsWidget> mouseCapture;
    /** Declared "transform" ("Matrix4d", read-only): local coordinates into the parent's. */
    graphics::Matrix4d transform;

    //==============================================================================
    // Virtual operations, in slot order. The base walks the children as the class comment says.

    /** Whether the widget refuses input (its parent then passes it nothing). False here. */
    virtual bool isReadOnly() const                                     { return false; }
    /** Reserved slot; does nothing. */
    virtual void reservedOperation()                                    {}
    /** Prepares, then the first non-null answer of the visible children, last to first; else null. */
    virtual GraphicsWidget* getWidgetAt (const juce::MouseEvent& event)
    {
        prepare();
        // Most widgets walked have no children: knowing it reads fewer of their fields.
        return children.hasEntries() && children.getNumSelected() != 0 ? getChildWidgetAt (event) : nullptr;
    }
    /** Read-only: the normal cursor; else the cursor of getWidgetAt's widget when it is another,
        visible and writable widget; else the normal cursor. */
    virtual juce::MouseCursor getMouseCursor (const juce::MouseEvent& event);
    /** Broadcast. */
    virtual void mouseMove (const juce::MouseEvent& event);
    /** Capture: true when a child took the down (it becomes the capture); false leaves the capture. */
    virtual bool mouseDown (const juce::MouseEvent& event);
    /** To the capture, when there is one. */
    virtual void mouseDrag (const juce::MouseEvent& event);
    /** To the capture, when there is one; then the capture is cleared (with a change). */
    virtual void mouseUp (const juce::MouseEvent& event);
    /** First taker. */
    virtual bool mouseDoubleClick (const juce::MouseEvent& event);
    /** First taker, both arguments passed on. */
    virtual bool mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel);
    /** Broadcast. */
    virtual void mouseEnter (const juce::MouseEvent& event);
    /** Broadcast. */
    virtual void mouseExit (const juce::MouseEvent& event);
    /** First taker. */
    virtual bool keyPressed (const juce::KeyPress& key);
    /** First taker. */
    virtual bool keyStateChanged (bool isKeyDown);
    /** Whether the widget would take input (a value or object dropped or pasted by the host) at a
        pixel position: first taker. */
    virtual bool acceptsInput (zek::Object& input, const glm::vec2& pixelPosition);
    /** The takeInput of the first visible, writable child (last to first) whose acceptsInput is true;
        false when none. */
    virtual bool takeInput (zek::Object& input, const glm::vec2& pixelPosition);
    /** notify of every visible child, last to first, read-only ones included. */
    virtual void notify();
    /** update of every visible child, first to last, read-only ones included. */
    virtual void update (const FrameInformation& frame);
    /** render of every visible child, first to last. */
    virtual void draw (GraphicsRenderer& renderer);
    /** prepare of every child, first to last. */
    virtual void onPrepare();
    /** unprepare of every child, then the children are cleared (with a change). */
    virtual void onUnprepare();
    /** Nothing here. */
    virtual void onInitialize()                                         {}
    /** Nothing here. */
    virtual void onDeinitialize()                                       {}

    //==============================================================================
    /** Appends widget at the end of the children (again when it is already there). */
    void addChild (GraphicsWidget* widget, bool notify = true);
    /** Unprepares every child, then clears the children (a change with notify). */
    void removeAllChildren (bool notify = true);

    /** When not initialized: marks it, onInitialize, then attaches every element variable to the
        widget's engine (registered for per-frame updates). */
    void initialize();
    /** When initialized: detaches the element variables from the engine, onDeinitialize, unmarks. */
    void deinitialize();
    /** On the rendering-service thread, initialize first. Then, when not prepared: a widget that is
        also a zek::Attachable synchronizes its target; onPrepare; marks it prepared. A widget both
        initialized and prepared returns at once (every hit test and draw prepares). */
    void prepare()
    {
        // Only the rendering service's thread initializes: during a walk on another thread, a
        // prepared widget has nothing left to do (the walk asked once which thread it runs on).
        if (! isPreparedForThisThread())
            prepareIfNeeded();
    }
    /** Whether prepare() has nothing to do (it then makes no call). */
    bool isPreparedForThisThread() const noexcept
    {
        return (~getFlags() & preparationDoneFlags) == 0;
    }
    /** When prepared: onUnprepare, unmarks; then deinitialize in every case. */
    void unprepare();
    bool isInitialized() const noexcept                 { return hasFlag (initializedFlag); }
    bool isPrepared() const noexcept                    { return hasFlag (preparedFlag); }

    /** Prepares; when visible and the transform is not all zero, draws between pushWindowMatrix
        (transform) and popWindowMatrix on the renderer. */
    void render (GraphicsRenderer& renderer);

    //==============================================================================
    // The pixel frame below is remembered between calls (the ancestors found, the pixel matrix and its
    // inverse) and checked on each call against what it was computed from: the parent chain (by the
    // parents' addresses), the transform, the widget ancestor's matrix and the output's size. A change
    // of any of them, reparenting included, is therefore seen by the next call. One exception: while
    // getWidgetAt walks a widget's children, that widget's frame is checked once, at the first call
    // during the walk, and holds until the walk ends, so that a thousand handles tested against it do
    // not each check the chain above again (a hit test does not move its own ancestors). Like the
    // tree, these calls are for one thread at a time.

    /** The pixel size (width, height) of the nearest graphics output among the ancestors; (0, 0)
        when there is none. */
    std::pair<juce::int32, juce::int32> getOutputSize() const;
    /** Widget-local coordinates to output pixels: the nearest widget ancestor's pixel matrix times
        the transform; for a root, diag (width, height, 1, 1) times the transform. */
    glm::mat4 getPixelMatrix() const;
    /** (point, 1) through the pixel matrix, divided by its fourth component. */
    glm::vec3 projectToPixels (const glm::vec3& point) const
    {
        const auto p = getUpToDatePixelFrame().matrix * glm::vec4 (point, 1.0f);
        return glm::vec3 (p) / p.w;
    }
    /** x and y of projectToPixels (point, 0): the same values, with the depth column left out while
        it is finite (a point of the plane z = 0 multiplies it by zero). */
    glm::vec2 projectToPixels2d (const glm::vec2& point) const
    {
        const auto& frame = getUpToDatePixelFrame();

        if (! frame.depthColumnFinite)
            return glm::vec2 (projectToPixels (glm::vec3 (point, 0.0f)));

        return projectPointOfPlane (frame.matrix, point);
    }
    /** projectToPixels2d without a call, for the hit tests of a parent's walk: true, with the pixel,
        when the pixel frame holds through the parent's walk (see below) and its depth column is
        finite; false, with nothing changed, otherwise (projectToPixels2d then answers). */
    bool projectToPixels2dInParentsWalk (const glm::vec2& point, glm::vec2& pixel) const noexcept
    {
        if (! (isPixelFrameHeldByParentsWalk() && pixelFrame.depthColumnFinite))
            return false;

        pixel = projectPointOfPlane (pixelFrame.matrix, point);
        return true;
    }
    /** (pixel, 1) through the inverse pixel matrix, divided by its fourth component. A degenerate
        matrix gives meaningless values (no check is made). */
    glm::vec3 unprojectFromPixels (const glm::vec3& pixel) const;
    /** From unprojectFromPixels (x, y, -1) to unprojectFromPixels (x, y, +1). */
    FloatSegment3d getPixelRay (float x, float y) const;
    FloatSegment3d getPixelRay (int x, int y) const     { return getPixelRay ((float) x, (float) y); }
    /** The mean local distance from point to the points one pixel away from its projection in x and y
        (both ways): the local length of one pixel at point. */
    float getPixelSizeAt (const glm::vec3& point) const;

    //==============================================================================
    /** When the change comes from the children list and the widget is prepared, prepares every child. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** Deinitializes, unprepares, then as zek::Object. */
    void destroy() override;
    /** Deinitializes, unprepares, then as zek::Object. */
    void detachVariablesFromSpace() override;

    /** The registered meta-class, null outside the Widget library's lifetime. */
    static zek::Class* getStaticClass() noexcept;

private:
    /** The state flags with which prepare() has nothing to do on this thread: both, but only
        preparedFlag while a getWidgetAt walk of children runs on a thread that does not run the
        rendering service. */
    static inline thread_local juce::uint32 preparationDoneFlags = preparedFlag | initializedFlag;

    /** prepare() for a widget not both initialized and prepared. */
    void prepareIfNeeded();
    /** getWidgetAt's walk of the children, for a prepared widget that has some. */
    GraphicsWidget* getChildWidgetAt (const juce::MouseEvent& event);
    /** The children from the first to the last, deleted ones dropped first. */
    std::vector<GraphicsWidget*> getLiveChildren() const;

    /** The children's entries as widgets, by position (the walks run at every mouse event). It never
        shrinks, so that a walk needs no bounds check for an index below the count it began with,
        whatever a child's answer does to the list meanwhile. */
    mutable std::vector<RememberedCast<GraphicsWidget>> childrenAsWidgets;

    /** Makes childrenAsWidgets hold at least n entries. */
    void growChildrenAsWidgets (int n) const;
    /** The child at index as a widget, through its remembered cast (index below the entries grown). A
        child is told from an earlier one at its address by its type: a walk reads its first bytes
        anyway, for its virtual call. */
    GraphicsWidget* getChildAsWidget (int index) const
    {
        auto* object = children.zek::ObjectSelection::get (index);
        return childrenAsWidgets[(size_t) index].get (object, RememberedCast<GraphicsWidget>::typeStampOf (object));
    }


    /** Holds the pixel frame for the duration of a walk of the children (see the pixel-frame calls). */
    class PixelFrameHold;
    /** Counts a getWidgetAt walk under way on this thread for its lifetime. */
    class HitTestWalk;


    /** Checks the remembered chain against the parents, finding the ancestors again when it changed. */
    void updatePixelFrameAncestors() const;
    /** The pixel frame, its matrix up to date (the inverse is computed on demand). */
    const PixelFrame& getUpToDatePixelFrame() const
    {
        const auto& frame = pixelFrame;

        if (frame.heldForWalk || isPixelFrameHeldByParentsWalk())
            return frame;

        return checkPixelFrame();
    }
    /** A child hit-tested by its parent's walk: the parent's frame is held for the walk and was not
        recomputed since this matrix was, and the transform is the one used. This is the answer the
        full check would give, without walking the chain. Makes no call: a transform whose cache
        must be rebuilt is left to the full check (the rebuild changes its version). */
    bool isPixelFrameHeldByParentsWalk() const noexcept
    {
        const auto& frame = pixelFrame;
        auto* above = frame.parentWidget;

        return above != nullptr && getParent() == above && above->pixelFrame.heldForWalk
                && frame.aboveGeneration == above->pixelFrame.generation && transform.hasMatrixVersion (frame.transformVersion);
    }
    /** x and y of a point of the plane z = 0 through a matrix whose depth column is finite. */
    static glm::vec2 projectPointOfPlane (const glm::mat4& m, const glm::vec2& point) noexcept
    {
        const auto p = (m[0] * point.x + m[1] * point.y) + m[3];
        return glm::vec2 (p) / p.w;
    }
    /** Checks the pixel frame against what it was computed from, recomputing what changed. */
    const PixelFrame& checkPixelFrame() const;

    JUCE_DECLARE_NON_COPYABLE (GraphicsWidget)
};

/** Safe cast of an object to a graphics widget: null when it is none. */
GraphicsWidget* toGraphicsWidget (zek::Object* object);

/** The meta-class "GraphicsWidget": abstract, base "Object"; variables "visible" and "transform". */
class GraphicsWidgetClass : public zek::CppClassOf<GraphicsWidget, GraphicsWidgetClass>
{
public:
    GraphicsWidgetClass();
};

} // namespace palvo
