/*
 * Builds a JUCE document window around one content widget and keeps the stored bounds, the JUCE
 * window and the content in step. createJuceObject makes the window, afterJuceObjectCreated
 * installs the content and enters the window in a shared set, and destroyJuceObject undoes both.
 * User actions reach the nested DocumentWindow, which hands them to its owner's virtual methods,
 * while size and position changes go through boundsChanged to juceWindowBoundsChanged. The
 * updating flag cuts that last path while the window is being made or filled. Drags read the
 * shared set to snap to other windows.
 */
#include "Flox/Window/Window.h"

#include "Flox/Window/FloxToolTipWindow.h"
#include "Flox/Window/ResizableCornerComponentWithFullSizeHitTest.h"
#include "Flox/Window/WindowSnapping.h"
#include "Zek/Application/Program.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ExecutionContext.h"

namespace flox
{

namespace
{
    // The set does not own its windows: afterJuceObjectCreated inserts them and destroyJuceObject
    // erases them, so an entry lasts as long as the JUCE window does.
    std::set<Window*>& liveWindows()
    {
        static std::set<Window*> windows;
        return windows;
    }

    // Holds an empty function until setKeyMappingsSource is called, so it has to be tested before
    // it is called.
    Window::KeyMappingsSource& keyMappingsSource()
    {
        static Window::KeyMappingsSource source;
        return source;
    }

    juce::String getSoftwareName()
    {
        if (auto* program = zek::Program::getInstance())
            return program->getProgramName();

        return {};
    }

    /** The bounding box of the user areas of all displays. */
    juce::Rectangle<int> getAllDisplaysUserArea()
    {
        juce::Rectangle<int> area;

        // The first display replaces the empty start value and later ones extend it: user areas of
        // 1920 x 1040 at 0, 0 and 1280 x 1024 at 1920, 0 give 3200 x 1040.
        for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
            area = area.isEmpty() ? display.userArea : area.getUnion (display.userArea);

        return area;
    }

    /** How far a full-screen window is dragged before it leaves full screen. */
    constexpr int fullScreenDragThreshold = 30;
}

//==============================================================================
Window::Window (Widget* contentWidget)
{
    for (auto* variable : std::initializer_list<zek::Object*> { &content, &appearsOnTaskbar, &semiTransparent })
        variable->setParent (this);

    // There is no JUCE window yet, so the content is only stored here; afterJuceObjectCreated
    // installs it later.
    if (contentWidget != nullptr)
        content.set (contentWidget, false);
}

Window::~Window()
{
    // The base would only delete the JUCE window: this one also leaves the set of live windows.
    deinitialize();
}

void Window::closeRequested()
{
    // Takes down the JUCE window first, while this object and its holder are still intact.
    deinitialize();

    // Out of what holds the window; releasing it there deletes it.
    auto* owner = getParent();

    if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (owner); pointer != nullptr && pointer->get() == this)
    {
        // This deletes the window, so no member may be touched after it; the same holds for the
        // vector and for destroy below.
        pointer->set (nullptr, true);
        return;
    }

    if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (owner); vector != nullptr && vector->remove (this, true))
        return;

    destroy();
}

void Window::setMinimised (bool shouldBeMinimised)
{
    if (auto* window = getDocumentWindow())
        if (window->isMinimised() != shouldBeMinimised)
            window->setMinimised (shouldBeMinimised);
}

Window::DocumentWindow* Window::getDocumentWindow() const
{
    return dynamic_cast<DocumentWindow*> (getJuceObject());
}

//==============================================================================
juce::Component* Window::createJuceObject()
{
    // Each size set below ends in juceWindowBoundsChanged, which would overwrite the stored bounds
    // with the provisional 1280 x 800 before installContent has read them.
    const juce::ScopedValueSetter<bool> whileMaking (updating, true);

    const auto background = juce::LookAndFeel::getDefaultLookAndFeel()
                                .findColour (juce::ResizableWindow::backgroundColourId).darker (0.9f);
    auto window = std::make_unique<DocumentWindow> (*this, getSoftwareName(), background, getRequiredButtons());

    if (isResizable())
        window->installCornerResizer();

    FloxToolTipWindow::getInstance();

    // Set again because the limits applied by installCornerResizer may have shrunk the window on a
    // small display. A window without content keeps this size.
    window->setSize (1280, 800);

    // The source is asked once per window, so replacing it later does not affect windows already
    // made. JUCE does not own the listener, which therefore has to outlive the window.
    if (auto& source = keyMappingsSource())
        if (auto* listener = source())
            window->addKeyListener (listener);

    // The owner ignores this call because updating is still set, but an override of boundsChanged
    // receives it.
    window->boundsChanged();
    window->setDropShadowEnabled (false);
    // Ownership passes to the caller; destroyJuceObject deletes the object in the end.
    return window.release();
}

void Window::afterJuceObjectCreated()
{
    {
        // The scope ends before the resized call below, so that call is the first one allowed to
        // store bounds and to place the content.
        const juce::ScopedValueSetter<bool> whileInstalling (updating, true);
        installContent();
    }

    liveWindows().insert (this);

    // Runs the layout once with updating cleared: through boundsChanged it copies the real screen
    // bounds into the stored ones and gives the content its area inside the frame.
    if (auto* window = getDocumentWindow())
        window->resized();
}

void Window::destroyJuceObject (juce::Component* object)
{
    // Detaches the content's component before the content is released, so that the JUCE window
    // never points to a deleted component.
    if (auto* window = dynamic_cast<DocumentWindow*> (object))
        window->clearContentComponent();

    // The content goes with the JUCE window, so initializing this window again shows nothing until
    // new content is set. If this change is reported to variableChanged, installContent returns at
    // once because the pointer is empty.
    content.set (nullptr, true);
    liveWindows().erase (this);
    delete object;
}

void Window::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Both tests are needed: they let through a change of the pointer itself and hold back changes
    // inside the content widget, which must not resize the window.
    if (&variable == &content && &changedObject == &content && getDocumentWindow() != nullptr)
        installContent();

    TypedWidget::variableChanged (variable, changedObject);
}

// Runs from afterJuceObjectCreated for the first content and from variableChanged when the content
// is replaced while the window exists.
void Window::installContent()
{
    auto* window = getDocumentWindow();
    auto* widget = content.get();

    if (window == nullptr || widget == nullptr)
        return;

    // Has to come before getComponent below, which needs the widget's JUCE object.
    widget->initialize();

    auto x = getBoundsX(), y = getBoundsY();

    // The position 0, 0 counts as not placed yet, so even a window stored exactly there opens at
    // the mouse. A position such as 0, 50 is kept.
    if (x == 0 && y == 0)
    {
        const auto mouse = juce::Desktop::getMousePosition();
        x = mouse.x;
        y = mouse.y;
    }

    int width = 0, height = 0;
    widget->layoutOptions.getDefaultSize (width, height);

    const auto border = window->getBorderThickness();
    // Adds the frame around the content: 400 x 300 content with a border of 1 on each side and a
    // title bar of 26 gives a window of 402 x 328.
    setBounds (x, y, width + border.getLeftAndRight(),
               height + window->getFullTitleBarHeight() + border.getTopAndBottom());

    // Fills in a missing caption only. Once set from the first content, it stays when the content
    // is replaced.
    if (caption.getValue().isEmpty())
        caption.setValue (widget->toString());

    const juce::ScopedValueSetter<bool> whileInstalling (updating, true);
    // The widget keeps ownership of its component, and false stops JUCE from resizing the window
    // to fit it, since the size was set above.
    window->setContentNonOwned (widget->getComponent(), false);
}

void Window::juceWindowBoundsChanged()
{
    auto* window = getDocumentWindow();

    if (updating || window == nullptr)
        return;

    // The JUCE window already has these bounds, so they are stored without notification; a
    // notified change could send them back to the window.
    const auto onScreen = window->getScreenBounds();
    bounds.position.x.setValue (onScreen.getX(), zek::Notify::no);
    bounds.position.y.setValue (onScreen.getY(), zek::Notify::no);
    bounds.size.width.setValue (onScreen.getWidth(), zek::Notify::no);
    bounds.size.height.setValue (onScreen.getHeight(), zek::Notify::no);

    auto* widget = content.get();

    if (widget == nullptr)
        return;

    const auto border = window->getBorderThickness();
    const auto titleBarHeight = window->getFullTitleBarHeight();
    // The reverse of the sum in installContent: a 402 x 328 window with a border of 1 and a title
    // bar of 26 leaves the content 400 x 300 at 1, 27.
    const juce::Rectangle<int> area (border.getLeft(),
                                     border.getTop() + titleBarHeight,
                                     getBoundsWidth() - border.getLeftAndRight(),
                                     getBoundsHeight() - border.getTopAndBottom() - titleBarHeight);

    zek::ScopedExecutionSection section (zek::getCurrentExecutionContext(),
                                         "Set " + widget->getName() + " Window Bounds to "
                                           + juce::String (area.getX()) + ", " + juce::String (area.getY()) + ", "
                                           + juce::String (area.getWidth()) + ", " + juce::String (area.getHeight()));
    widget->setBoundsFromRectangle (area);
}

// Returns the live set itself, not a copy. Closing a window erases its entry, so copy the set
// before a loop that may close windows.
const std::set<Window*>& Window::getLiveWindows()
{
    return liveWindows();
}

void Window::setKeyMappingsSource (KeyMappingsSource source)
{
    keyMappingsSource() = std::move (source);
}

//==============================================================================
Window::DocumentWindow::DocumentWindow (Window& ownerToUse, const juce::String& title,
                                        juce::Colour background, int requiredButtons)
    : juce::DocumentWindow (title, background, requiredButtons, false),
      owner (ownerToUse)
{
    // JUCE's own height, read while the window is tall enough to answer it unclipped.
    setSize (1280, 800);
    // Sets the member directly, since JUCE already uses this height.
    titleBarHeight = getTitleBarHeight();

    // Added here rather than by the base's constructor, so that the flags are this class's.
    if (owner.appearsOnTaskbar.getValue())
        addToDesktop();
}

// Defined here because the header only forward-declares the corner resizer, and its unique_ptr
// needs the complete type to delete it.
Window::DocumentWindow::~DocumentWindow() = default;

// Hides JUCE's method, which is not virtual: a call through a juce::DocumentWindow reference would
// leave the remembered height unchanged.
void Window::DocumentWindow::setTitleBarHeight (int newHeight)
{
    titleBarHeight = newHeight;
    juce::DocumentWindow::setTitleBarHeight (newHeight);
}

int Window::DocumentWindow::getFullTitleBarHeight() const
{
    // Kiosk mode counts as having no title bar as well, so the content then starts right below the
    // border.
    return isUsingNativeTitleBar() || isKioskMode() ? 0 : titleBarHeight;
}

void Window::DocumentWindow::installCornerResizer()
{
    // Asks JUCE for its border resizer rather than its corner one, as the corner is supplied
    // below.
    setResizable (true, false);

    cornerResizer = std::make_unique<ResizableCornerComponentWithFullSizeHitTest> (this, getConstrainer());
    cornerResizer->setAlwaysOnTop (true);
    // Calls the Component version because ResizableWindow has its own overloads that warn against
    // adding children directly.
    juce::Component::addAndMakeVisible (cornerResizer.get());

    const auto area = getAllDisplaysUserArea();
    // The maximum never falls below the minimum, even when no display is reported and the area is
    // empty.
    setResizeLimits (100, 50, std::max (100, area.getWidth()), std::max (50, area.getHeight()));
}

//==============================================================================
void Window::DocumentWindow::mouseDown (const juce::MouseEvent& event)
{
    // The event may come from a child component, so it is converted to this window's coordinates.
    // JUCE's own handler is not called, which keeps its dragging from starting as well.
    const auto position = event.getEventRelativeTo (this).getPosition();
    mouseDownX = position.x;
    mouseDownY = position.y;
}

void Window::DocumentWindow::mouseDrag (const juce::MouseEvent& event)
{
    if (isFullScreen())
    {
        // At 30 pixels the window stays full screen, at 31 it leaves. Either way this event moves
        // nothing; moving starts with the next drag event.
        if (event.getDistanceFromDragStart() > fullScreenDragThreshold)
            setFullScreen (false);

        return;
    }

    const auto mouse = event.getScreenPosition();
    // Keeps the grabbed point under the mouse: grabbed at 40, 10 with the mouse now at 500, 300,
    // the proposed corner is 460, 290 before snapping.
    setBoundsConstrained (getSnappedBounds ({ mouse.x - mouseDownX, mouse.y - mouseDownY }));
}

juce::Rectangle<int> Window::DocumentWindow::getSnappedBounds (juce::Point<int> proposedTopLeft) const
{
    std::vector<juce::Rectangle<int>> displayAreas, otherWindows;

    for (auto& display : juce::Desktop::getInstance().getDisplays().displays)
        displayAreas.push_back (display.userArea);

    for (auto* window : liveWindows())
        if (window != &owner)
            if (auto* other = window->getDocumentWindow())
                otherWindows.push_back (other->getScreenBounds());

    return WindowSnapping::snap (getBounds().withPosition (proposedTopLeft), displayAreas, otherWindows);
}

void Window::DocumentWindow::mouseDoubleClick (const juce::MouseEvent& event)
{
    // Either handler of the owner may close the window and so delete this object. The pointer then
    // turns null and nothing of this object or its owner is touched again.
    const juce::Component::SafePointer<juce::Component> stillThere (this);

    if (mouseDownY < getTitleBarHeight())
        owner.titleBarDoubleClicked();

    if (stillThere != nullptr)
        owner.doubleClicked();

    if (stillThere != nullptr)
        juce::DocumentWindow::mouseDoubleClick (event);
}

void Window::DocumentWindow::userTriedToCloseWindow()
{
    owner.closeRequested();     // deletes this window
}

void Window::DocumentWindow::closeButtonPressed()
{
    owner.closeRequested();     // deletes this window
}

void Window::DocumentWindow::paintOverChildren (juce::Graphics& g)
{
    if (! isOpaque())
        return;

    // Painted over the children so that the content cannot cover the outline.
    g.setColour (findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}

bool Window::DocumentWindow::keyPressed (const juce::KeyPress& key)
{
    // The owner's handler may delete this window and still return false; the pointer then keeps
    // JUCE's handler from running on a deleted object.
    const juce::Component::SafePointer<juce::Component> stillThere (this);

    if (owner.keyPressed (key))
        return true;

    return stillThere != nullptr && juce::DocumentWindow::keyPressed (key);
}

void Window::DocumentWindow::resized()
{
    juce::DocumentWindow::resized();

    // The resizer is still null when the constructor sets the size. Later it follows the bottom
    // right corner: at 1280 x 800 it sits at 1262, 782.
    if (cornerResizer != nullptr)
        cornerResizer->setBounds (getWidth() - cornerResizerSize, getHeight() - cornerResizerSize,
                                  cornerResizerSize, cornerResizerSize);

    boundsChanged();
}

void Window::DocumentWindow::moved()
{
    juce::DocumentWindow::moved();
    boundsChanged();
    // Moves made by code count as activation too, not only drags by the user.
    owner.activated (true);
}

void Window::DocumentWindow::broughtToFront()
{
    owner.activated (true);
}

void Window::DocumentWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();
    owner.activated (isActiveWindow());
}

int Window::DocumentWindow::getDesktopWindowStyleFlags() const
{
    auto flags = juce::DocumentWindow::getDesktopWindowStyleFlags();

    if (! owner.appearsOnTaskbar.getValue())
        flags &= ~juce::ComponentPeer::windowAppearsOnTaskbar;

    if (owner.semiTransparent.getValue())
        flags &= juce::ComponentPeer::windowIsSemiTransparent;

    return flags;
}

juce::BorderSize<int> Window::DocumentWindow::getContentComponentBorder()
{
    if (isOpaque())
        return juce::DocumentWindow::getContentComponentBorder();

    return {};
}

void Window::DocumentWindow::boundsChanged()
{
    // The owner drops the call while its updating flag is set.
    owner.juceWindowBoundsChanged();
}

//==============================================================================
WindowClass::WindowClass()
    : CppClassOf ({ "NewWidget", true, {},
                    { ZEK_VARIABLE (Window, content, "OwnedPointer(Widget)", false),
                      ZEK_VARIABLE (Window, appearsOnTaskbar, "Boolean", false),
                      ZEK_VARIABLE (Window, semiTransparent, "Boolean", false) } })
{
}

} // namespace flox
