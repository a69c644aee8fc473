#include "PalvoSDK/Graphics/Widget/GraphicsWidget.h"

#include "Graphics/Output/GraphicsOutput.h"
#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/GraphicsRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Pointer/Attachable.h"

#include <atomic>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace palvo
{

namespace
{
    bool isVisibleWidget (const GraphicsWidget& widget)        { return widget.visible.getValue(); }
    bool takesInput (const GraphicsWidget& widget)             { return widget.visible.getValue() && ! widget.isReadOnly(); }

    /** A number that no pixel matrix computed before had: a widget that finds another widget where
        its ancestor was (at the same address) does not take the other's matrix for the one it used. */
    juce::uint64 nextPixelFrameGeneration() noexcept
    {
        static std::atomic<juce::uint64> last { 0 };
        return last.fetch_add (1, std::memory_order_relaxed) + 1;
    }

    /** Calls f on each child that takes input, last to first, until one answers true; that answer. */
    template <class Function>
    bool firstTaker (const std::vector<GraphicsWidget*>& children, Function&& f)
    {
        for (auto i = children.size(); i-- > 0;)
            if (takesInput (*children[i]) && f (*children[i]))
                return true;

        return false;
    }

    /** Calls f on each child that takes input, last to first. */
    template <class Function>
    void broadcast (const std::vector<GraphicsWidget*>& children, Function&& f)
    {
        for (auto i = children.size(); i-- > 0;)
            if (takesInput (*children[i]))
                f (*children[i]);
    }

    /** The getWidgetAt walks of children under way on this thread, and whether the thread runs the
        rendering service, asked once when the outermost walk began: the widgets of a walk each
        prepare, and a hit test does not change the service its thread runs. */
    struct HitTestWalks
    {
        int depth = 0;
        bool inRenderingService = false;
    };

    thread_local HitTestWalks hitTestWalks;

    /** Whether this thread runs the rendering service (known without asking during a walk). */
    bool isInRenderingService()
    {
        return hitTestWalks.depth > 0 ? hitTestWalks.inRenderingService : isRunningInRenderingService();
    }

    /** The element variables of a widget: those attached to the engine while it is initialized. */
    template <class Function>
    void forEachElementVariable (GraphicsWidget& widget, Function&& f)
    {
        for (int i = 0, n = widget.getNumVariables(); i < n; ++i)
            if (auto* element = dynamic_cast<Element*> (widget.getVariable (i)))
                f (*element);
    }
}

//==============================================================================
GraphicsWidget::GraphicsWidget()
{
    children.setParent (this);
    mouseCapture.setParent (this);
}

GraphicsWidget::~GraphicsWidget()
{
    // A subclass's members are gone by now: its element variables cannot be detached here, nor its
    // own steps run (destroy() and detachment did both while the object was whole). Only the base's
    // part is undone: the children leave their prepared state.
    if (isPrepared())
        GraphicsWidget::onUnprepare();

    setFlag (preparedFlag | initializedFlag, false);
}

PALVO_DEFINE_STATIC_CLASS (GraphicsWidget)

GraphicsWidget* toGraphicsWidget (zek::Object* object)
{
    return zek::objectCast<GraphicsWidget, GraphicsWidgetClass> (object);
}

void GraphicsWidget::growChildrenAsWidgets (int n) const
{
    const auto count = (size_t) n;

    // The entries past a shorter list keep their objects' casts: another object at one of their
    // addresses is cast again unless it has the same type (see RememberedCast).
    if (childrenAsWidgets.size() < count)
        childrenAsWidgets.resize (count);
}

std::vector<GraphicsWidget*> GraphicsWidget::getLiveChildren() const
{
    // The walks go over a copy: a child may add or remove siblings while it handles the event.
    std::vector<GraphicsWidget*> result;
    const auto n = children.getNumSelected();
    result.reserve ((size_t) n);

    growChildrenAsWidgets (n);

    for (int i = 0; i < n; ++i)
        if (auto* child = getChildAsWidget (i))
            result.push_back (child);

    return result;
}

//==============================================================================
/** Counts a walk under way on this thread for its lifetime. */
class GraphicsWidget::HitTestWalk
{
public:
    HitTestWalk()
    {
        if (hitTestWalks.depth++ == 0)
        {
            hitTestWalks.inRenderingService = isRunningInRenderingService();
            preparationDoneFlags = hitTestWalks.inRenderingService ? preparedFlag | initializedFlag : preparedFlag;
        }
    }

    ~HitTestWalk()
    {
        if (--hitTestWalks.depth == 0)
            preparationDoneFlags = preparedFlag | initializedFlag;
    }

    JUCE_DECLARE_NON_COPYABLE (HitTestWalk)
};

class GraphicsWidget::PixelFrameHold
{
public:
    explicit PixelFrameHold (PixelFrame& f) noexcept : frame (f)   { ++frame.walksUnderWay; }

    ~PixelFrameHold()
    {
        if (--frame.walksUnderWay == 0)
            frame.heldForWalk = false;
    }

private:
    PixelFrame& frame;

    JUCE_DECLARE_NON_COPYABLE (PixelFrameHold)
};

GraphicsWidget* GraphicsWidget::getChildWidgetAt (const juce::MouseEvent& event)
{
    const auto n = children.getNumSelected();

    // The children are read one at a time from the last, as the walk goes: the walk usually stops at
    // the first hit, and a child that changes the list while it answers (which a hit test has no
    // reason to do) only shortens or shifts what is left of the walk.
    const PixelFrameHold hold (pixelFrame);
    const HitTestWalk walk;
    growChildrenAsWidgets (n);

    for (auto i = n; --i >= 0;)
    {
        auto* child = getChildAsWidget (i);

        if (child != nullptr && isVisibleWidget (*child))
            if (auto* found = child->getWidgetAt (event))
                return found;
    }

    return nullptr;
}

juce::MouseCursor GraphicsWidget::getMouseCursor (const juce::MouseEvent& event)
{
    if (isReadOnly())
        return juce::MouseCursor::NormalCursor;

    auto* widget = getWidgetAt (event);

    if (widget != nullptr && widget != this && takesInput (*widget))
        return widget->getMouseCursor (event);

    return juce::MouseCursor::NormalCursor;
}

void GraphicsWidget::mouseMove (const juce::MouseEvent& event)
{
    broadcast (getLiveChildren(), [&] (GraphicsWidget& child) { child.mouseMove (event); });
}

bool GraphicsWidget::mouseDown (const juce::MouseEvent& event)
{
    const auto live = getLiveChildren();

    for (auto i = live.size(); i-- > 0;)
    {
        auto& child = *live[i];

        if (takesInput (child) && child.mouseDown (event))
        {
            mouseCapture.set (&child, true);
            return true;
        }
    }

    return false;
}

void GraphicsWidget::mouseDrag (const juce::MouseEvent& event)
{
    if (auto* captured = mouseCapture.get())
        captured->mouseDrag (event);
}

void GraphicsWidget::mouseUp (const juce::MouseEvent& event)
{
    if (auto* captured = mouseCapture.get())
    {
        captured->mouseUp (event);
        mouseCapture.set (nullptr, true);
    }
}

bool GraphicsWidget::mouseDoubleClick (const juce::MouseEvent& event)
{
    return firstTaker (getLiveChildren(), [&] (GraphicsWidget& child) { return child.mouseDoubleClick (event); });
}

bool GraphicsWidget::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    return firstTaker (getLiveChildren(), [&] (GraphicsWidget& child) { return child.mouseWheelMove (event, wheel); });
}

void GraphicsWidget::mouseEnter (const juce::MouseEvent& event)
{
    broadcast (getLiveChildren(), [&] (GraphicsWidget& child) { child.mouseEnter (event); });
}

void GraphicsWidget::mouseExit (const juce::MouseEvent& event)
{
    broadcast (getLiveChildren(), [&] (GraphicsWidget& child) { child.mouseExit (event); });
}

bool GraphicsWidget::keyPressed (const juce::KeyPress& key)
{
    return firstTaker (getLiveChildren(), [&] (GraphicsWidget& child) { return child.keyPressed (key); });
}

bool GraphicsWidget::keyStateChanged (bool isKeyDown)
{
    return firstTaker (getLiveChildren(), [&] (GraphicsWidget& child) { return child.keyStateChanged (isKeyDown); });
}

bool GraphicsWidget::acceptsInput (zek::Object& input, const glm::vec2& pixelPosition)
{
    return firstTaker (getLiveChildren(), [&] (GraphicsWidget& child) { return child.acceptsInput (input, pixelPosition); });
}

bool GraphicsWidget::takeInput (zek::Object& input, const glm::vec2& pixelPosition)
{
    const auto live = getLiveChildren();

    for (auto i = live.size(); i-- > 0;)
        if (takesInput (*live[i]) && live[i]->acceptsInput (input, pixelPosition))
            return live[i]->takeInput (input, pixelPosition);

    return false;
}

void GraphicsWidget::notify()
{
    const auto live = getLiveChildren();

    for (auto i = live.size(); i-- > 0;)
        if (isVisibleWidget (*live[i]))
            live[i]->notify();
}

void GraphicsWidget::update (const FrameInformation& frame)
{
    for (auto* child : getLiveChildren())
        if (isVisibleWidget (*child))
            child->update (frame);
}

void GraphicsWidget::draw (GraphicsRenderer& renderer)
{
    for (auto* child : getLiveChildren())
        if (isVisibleWidget (*child))
            child->render (renderer);
}

void GraphicsWidget::onPrepare()
{
    for (auto* child : getLiveChildren())
        child->prepare();
}

void GraphicsWidget::onUnprepare()
{
    for (auto* child : getLiveChildren())
        child->unprepare();

    children.clear (true);
}

//==============================================================================
void GraphicsWidget::addChild (GraphicsWidget* widget, bool notifyChange)
{
    children.add (widget, notifyChange);
}

void GraphicsWidget::removeAllChildren (bool notifyChange)
{
    for (auto* child : getLiveChildren())
        child->unprepare();

    children.clear (notifyChange);
}

void GraphicsWidget::initialize()
{
    if (isInitialized())
        return;

    setFlag (initializedFlag);
    onInitialize();

    if (auto* engine = findEngine (*this))
        forEachElementVariable (*this, [engine] (Element& element) { element.attachToEngine (engine, true); });
}

void GraphicsWidget::deinitialize()
{
    if (! isInitialized())
        return;

    // Detaching an element that was never attached (no engine was found) is harmless: the element
    // only leaves an update list it is not in.
    forEachElementVariable (*this, [] (Element& element) { element.detachFromEngine(); });
    onDeinitialize();
    setFlag (initializedFlag, false);
}

void GraphicsWidget::prepareIfNeeded()
{
    if (isInRenderingService())
        initialize();

    if (isPrepared())
        return;

    if (auto* attachable = dynamic_cast<zek::Attachable*> (this))
        attachable->synchronizeTarget();

    onPrepare();
    setFlag (preparedFlag);
}

void GraphicsWidget::unprepare()
{
    if (isPrepared())
    {
        onUnprepare();
        setFlag (preparedFlag, false);
    }

    deinitialize();
}

void GraphicsWidget::render (GraphicsRenderer& renderer)
{
    prepare();
    const auto matrix = transform.getMatrix();

    if (! visible.getValue())
        return;

    const auto isZeroColumn = [] (const glm::vec4& column) { return glm::length (column) <= 1.0e-9f; };

    if (isZeroColumn (matrix[0]) && isZeroColumn (matrix[1]) && isZeroColumn (matrix[2]) && isZeroColumn (matrix[3]))
        return;

    renderer.pushWindowMatrix (matrix);
    draw (renderer);
    renderer.popWindowMatrix();
}

//==============================================================================
void GraphicsWidget::updatePixelFrameAncestors() const
{
    auto& frame = pixelFrame;

    if (frame.chainKnown)
    {
        // The chain holds when each remembered ancestor is still the parent of the one before it,
        // and, with no widget at its end, the last one is still the top.
        const zek::Object* object = getParent();
        bool holds = true;

        for (auto* expected : frame.chain)
        {
            if (object != expected)
            {
                holds = false;
                break;
            }

            object = object->getParent();
        }

        if (holds && (frame.widgetAncestor != nullptr || object == nullptr))
            return;
    }

    frame.chain.clear();
    frame.widgetAncestor = nullptr;
    frame.parentWidget = nullptr;
    frame.output = nullptr;
    frame.matrixKnown = false;
    frame.inverseKnown = false;
    frame.aboveGeneration = 0;

    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
    {
        frame.chain.push_back (ancestor);

        if (frame.output == nullptr)
            frame.output = dynamic_cast<graphics::GraphicsOutput*> (ancestor);

        if (auto* widget = dynamic_cast<GraphicsWidget*> (ancestor))
        {
            frame.widgetAncestor = widget;
            break;
        }
    }

    if (frame.chain.size() == 1)
        frame.parentWidget = frame.widgetAncestor;

    frame.chainKnown = true;
}

const GraphicsWidget::PixelFrame& GraphicsWidget::checkPixelFrame() const
{
    auto& frame = pixelFrame;
    // Whatever the answer, it holds for the rest of a walk of the children under way.
    frame.heldForWalk = frame.walksUnderWay > 0;

    updatePixelFrameAncestors();
    const auto version = transform.getMatrixVersion();

    if (auto* above = frame.widgetAncestor)
    {
        const auto& aboveFrame = above->getUpToDatePixelFrame();

        if (frame.matrixKnown && frame.aboveGeneration == aboveFrame.generation && frame.transformVersion == version)
            return frame;

        frame.matrix = aboveFrame.matrix * transform.getMatrix();
        frame.aboveGeneration = aboveFrame.generation;
    }
    else
    {
        // No widget above: the chain went to the top, so its first output is the nearest one.
        const auto size = frame.output != nullptr ? frame.output->getSize() : std::pair<juce::int32, juce::int32> (0, 0);

        if (frame.matrixKnown && frame.outputSize == size && frame.transformVersion == version)
            return frame;

        glm::mat4 pixels (1.0f);
        pixels[0][0] = (float) size.first;
        pixels[1][1] = (float) size.second;
        frame.matrix = pixels * transform.getMatrix();
        frame.outputSize = size;
        frame.aboveGeneration = 0;
    }

    frame.transformVersion = version;
    frame.depthColumnFinite = std::isfinite (frame.matrix[2][0]) && std::isfinite (frame.matrix[2][1])
                               && std::isfinite (frame.matrix[2][2]) && std::isfinite (frame.matrix[2][3]);
    frame.matrixKnown = true;
    frame.inverseKnown = false;
    frame.generation = nextPixelFrameGeneration();
    return frame;
}

std::pair<juce::int32, juce::int32> GraphicsWidget::getOutputSize() const
{
    updatePixelFrameAncestors();

    // The first output of the chain is the nearest; without one, the nearest is that of the widget
    // ancestor, whose own chain goes on from there.
    if (auto* output = pixelFrame.output)
        return output->getSize();

    if (auto* above = pixelFrame.widgetAncestor)
        return above->getOutputSize();

    return { 0, 0 };
}

glm::mat4 GraphicsWidget::getPixelMatrix() const
{
    return getUpToDatePixelFrame().matrix;
}

glm::vec3 GraphicsWidget::unprojectFromPixels (const glm::vec3& pixel) const
{
    getUpToDatePixelFrame();
    auto& frame = pixelFrame;

    if (! frame.inverseKnown)
    {
        frame.inverse = glm::inverse (frame.matrix);
        frame.inverseKnown = true;
    }

    const auto p = frame.inverse * glm::vec4 (pixel, 1.0f);
    return glm::vec3 (p) / p.w;
}

FloatSegment3d GraphicsWidget::getPixelRay (float x, float y) const
{
    return { unprojectFromPixels ({ x, y, -1.0f }), unprojectFromPixels ({ x, y, 1.0f }) };
}

float GraphicsWidget::getPixelSizeAt (const glm::vec3& point) const
{
    const auto q = projectToPixels (point);
    const glm::vec3 offsets[] = { { 1.0f, 0.0f, 0.0f }, { 0.0f, 1.0f, 0.0f }, { -1.0f, 0.0f, 0.0f }, { 0.0f, -1.0f, 0.0f } };
    float sum = 0.0f;

    for (auto& offset : offsets)
        sum += glm::distance (point, unprojectFromPixels (q + offset));

    return sum / 4.0f;
}

//==============================================================================
void GraphicsWidget::variableChanged (zek::Object&, zek::Object& changedObject)
{
    if (&changedObject == &children && isPrepared())
        for (auto* child : getLiveChildren())
            child->prepare();
}

void GraphicsWidget::destroy()
{
    deinitialize();
    unprepare();
    zek::Object::destroy();
}

void GraphicsWidget::detachVariablesFromSpace()
{
    deinitialize();
    unprepare();
    zek::Object::detachVariablesFromSpace();
}

//==============================================================================
GraphicsWidgetClass::GraphicsWidgetClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (GraphicsWidget, visible, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (GraphicsWidget, transform, "Matrix4d", true) } })
{
}

} // namespace palvo
