#pragma once

#include "Flox/Core/TypedWidget.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <set>

namespace flox
{

class ResizableCornerComponentWithFullSizeHitTest;

//==============================================================================
/**
    A top-level window: a widget whose JUCE object is a document window (Window::DocumentWindow)
    holding one content widget. Its variables, after those of Widget:
    - content (OwnedPointer(Widget)): the content widget; the window is its parent;
    - appearsOnTaskbar (Boolean): whether the native window has a taskbar entry;
    - semiTransparent (Boolean): whether the native window goes without title bar, buttons, shadow
      and taskbar entry.

    The window sizes itself from its content's default size, keeps its stored bounds equal to its
    place on screen (the content fills the area inside the frame), snaps to the edges of the displays
    and of the other windows while dragged, and reports what the user does (close, double-click,
    activation, keys) to its virtual operations.

    While the JUCE window exists the window is in the set of live windows (getLiveWindows).

    Message thread only.
*/
class Window : public TypedWidget<juce::DocumentWindow>
{
public:
    class DocumentWindow;

    /** A window holding content (null: none); the window takes it. */
    explicit Window (Widget* contentWidget = nullptr);
    /** Deinitializes first: the JUCE window leaves the set of live windows. */
    ~Window() override;

    //==============================================================================
    /** The title-bar buttons, as JUCE's document window codes them (1 minimise, 2 maximise, 4 close). */
    virtual int getRequiredButtons() = 0;
    /** The user closed the window (close button or the system): deinitializes the window and takes
        it out of what holds it (an owned pointer or vector), which deletes it; a window that nothing
        holds is destroyed. */
    virtual void closeRequested();
    /** The title bar was double-clicked; nothing here. */
    virtual void titleBarDoubleClicked() {}
    /** The window was double-clicked anywhere; nothing here. */
    virtual void doubleClicked() {}
    /** The window was activated (brought to front, moved) or lost the activation; nothing here. */
    virtual void activated (bool /*isActive*/) {}
    /** A key pressed in the window; false here (JUCE's handling applies). */
    virtual bool keyPressed (const juce::KeyPress& /*key*/)    { return false; }
    /** Whether the user may resize the window; true here. */
    virtual bool isResizable()                                  { return true; }

    //==============================================================================
    /** Minimises or restores the JUCE window when its state differs; nothing without one. */
    void setMinimised (bool shouldBeMinimised);
    /** The JUCE window while the widget is initialized, else null. */
    DocumentWindow* getDocumentWindow() const;

    //==============================================================================
    juce::Component* createJuceObject() override;
    void afterJuceObjectCreated() override;
    void destroyJuceObject (juce::Component* object) override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    //==============================================================================
    /** The windows whose JUCE window exists. Message thread only. */
    static const std::set<Window*>& getLiveWindows();

    /** Where windows find the key mappings of the running UI service (its command manager's): the
        service installs the source while it runs (an empty one removes it). Windows made while a
        source answers a listener take it as key listener; without one no key listener is added. */
    using KeyMappingsSource = std::function<juce::KeyListener*()>;
    static void setKeyMappingsSource (KeyMappingsSource source);

    /** Whether the JUCE window is being made or the content installed: bounds notifications of the
        JUCE window are ignored meanwhile. */
    bool isUpdating() const noexcept   { return updating; }

    //==============================================================================
    zek::OwnedPointer<Widget> content;
    zek::Boolean appearsOnTaskbar;
    zek::Boolean semiTransparent;

    /** The size of the resizable corner, in pixels. */
    static constexpr int cornerResizerSize = 18;

protected:
    /** Initializes the content widget and makes its component the JUCE window's content, sizing the
        window around the content's default size (and placing it at the mouse when its stored
        position is 0, 0); nothing without content or without a JUCE window. */
    void installContent();

private:
    friend class DocumentWindow;

    /** The JUCE window's bounds became the stored bounds; the content is placed inside the frame. */
    void juceWindowBoundsChanged();

    bool updating = false;
};

//==============================================================================
/**
    The JUCE window of a Window. It replaces JUCE's dragging with one that snaps (see mouseDrag),
    passes the user's actions to its widget, keeps a resizable corner that answers over its whole
    rectangle, and leaves out the decorations that its widget's flags remove.
*/
class Window::DocumentWindow : public juce::DocumentWindow,
                               public juce::DragAndDropContainer
{
public:
    DocumentWindow (Window& owner, const juce::String& title, juce::Colour background, int requiredButtons);
    ~DocumentWindow() override;

    /** Sets the title bar's height (JUCE's), remembering it for getFullTitleBarHeight. */
    void setTitleBarHeight (int newHeight);
    /** The title bar's height as set, also while the window is too small to show all of it (JUCE's
        getTitleBarHeight then answers less); 0 with a native title bar. The content sits below it. */
    int getFullTitleBarHeight() const;

    Window& getOwner() const noexcept   { return owner; }

    /** Only remembers where the mouse went down (window coordinates). */
    void mouseDown (const juce::MouseEvent& event) override;
    /** A full-screen window leaves full screen once dragged more than 30 pixels. Any other window
        moves with the mouse, its edges snapping to the displays' and the other windows' edges. */
    void mouseDrag (const juce::MouseEvent& event) override;
    /** titleBarDoubleClicked when the mouse went down in the title bar, then doubleClicked, then
        JUCE's handling. */
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void userTriedToCloseWindow() override;
    /** A later look-and-feel change leaves the title bar as it is. */
    void lookAndFeelChanged() override {}
    /** An opaque window gets a 1-pixel outline of the alert window's outline colour. */
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void moved() override;
    void broughtToFront() override;
    void activeWindowStatusChanged() override;
    /** JUCE's flags, without the taskbar entry unless appearsOnTaskbar; a semi-transparent window
        keeps only the semi-transparency flag. */
    int getDesktopWindowStyleFlags() const override;
    /** JUCE's border when opaque, else none. */
    juce::BorderSize<int> getContentComponentBorder() override;
    void closeButtonPressed() override;
    /** No drag out of a window becomes an external file drop. */
    bool shouldDropFilesWhenDraggedExternally (const juce::DragAndDropTarget::SourceDetails&,
                                               juce::StringArray&, bool&) override   { return false; }

    /** The stored bounds follow the window; called after resized, moved and construction. */
    virtual void boundsChanged();

    /** Where a drag with the top-left corner at proposedTopLeft (screen) puts the window: snapped to
        the user areas of the displays (in the desktop's order), then to the other live windows. */
    juce::Rectangle<int> getSnappedBounds (juce::Point<int> proposedTopLeft) const;

    /** The corner resizer of a resizable window, else null. */
    ResizableCornerComponentWithFullSizeHitTest* getCornerResizer() const noexcept   { return cornerResizer.get(); }
    /** Makes the window resizable with a border and the full-size corner resizer. */
    void installCornerResizer();

private:
    Window& owner;
    int mouseDownX = 0, mouseDownY = 0;
    int titleBarHeight = 0;
    std::unique_ptr<ResizableCornerComponentWithFullSizeHitTest> cornerResizer;
};

/** The meta-class "Window": abstract, base "NewWidget". */
class WindowClass : public zek::CppClassOf<Window, WindowClass>
{
public:
    WindowClass();
};

} // namespace flox
