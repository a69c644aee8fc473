/*
 * Builds a tab's face from widgets, paints the tab, and turns mouse input and variable changes
 * into tab actions. The constructor only creates an empty face; buildFace() must run for the parts
 * to appear, and the weak pointers to those parts may be null at any time. A caption change on the
 * shown widget sets label, which makes the bar lay out its tabs again. The close button and the
 * middle click ask the layout for a deferred close, while closeTab() does the closing through a
 * command or the enclosing layout. Colours are worked out at paint time, because they depend on
 * the front tab and the focus.
 */
#include "Flox/Layout/TabBarButton.h"

#include "Flox/Core/DragDescription.h"
#include "Flox/Core/FloxLookAndFeel.h"
#include "Flox/Core/ObjectCommand.h"
#include "Flox/Core/ObjectMenu.h"
#include "Flox/Core/ObjectValueWidget.h"
#include "Flox/Core/WidgetMakers.h"
#include "Flox/Layout/TabBarButtonMenu.h"
#include "Flox/Layout/TabbedLayout.h"
#include "Flox/Utilities/ImageButtonStyle.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/ColorWithAlpha.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace flox
{

namespace
{
    /** The skin image of a tab's close button. */
    const char* const closeTabImage = "close_tab-3.png";

    /** The button style held in widget's variable "style", or null. */
    ButtonStyle* tabFaceStyleOf (zek::Object& widget)
    {
        // A widget without such a variable, or with one of another type, gives null here, since
        // dynamic_cast passes null through.
        auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (widget.findVariable ("style"));
        return pointer != nullptr ? dynamic_cast<ButtonStyle*> (pointer->get()) : nullptr;
    }

    /** widget's variable name when it is of type T, else null: the face's parts come from later
        modules, whose classes are reached by their variables' names. */
    template <class T>
    T* tabFaceVariable (Widget* widget, const char* name)
    {
        // Accepts a null widget, so callers can pass a weak pointer's content without testing it
        // first.
        return widget != nullptr ? dynamic_cast<T*> (widget->findVariable (name)) : nullptr;
    }

    // Keeps a click on a part from pulling the keyboard focus into the tab. buildFace() calls it
    // after the part's initialize().
    void keepTabFacePartFromFocus (Widget& part)
    {
        if (auto* component = part.getComponent())
        {
            component->setFocusContainerType (juce::Component::FocusContainerType::none);
            component->setWantsKeyboardFocus (false);
            component->setMouseClickGrabsKeyboardFocus (false);
        }
    }
}

//==============================================================================
TabBarButton::TabBarButton (TabbedLayout& layout, Widget* tabWidget)
    : juce::TabBarButton ({}, *layout.getTabBar())
{
    // variableChanged() tells these members apart by their addresses.
    for (auto* member : std::initializer_list<zek::Object*> { &icon, &label, &close, &colorLabel, &widget })
        member->setParent (this);

    tabbedLayout.set (&layout, false);
    widget.set (tabWidget, false);

    // The face is held by a plain pointer, so the reference taken here keeps it alive until the
    // destructor releases it.
    face = new StackLayout (StackLayout::vertical, 2);
    face->addReference();
    face->setParent (this);

    setWantsKeyboardFocus (false);

    // Watches the widget, so that objectChanged() hears of its caption. The call is qualified
    // because the class also brings in zek::Object's attach.
    if (tabWidget != nullptr)
        View::attach (*tabWidget);

    // Makes the button findable from the start; later changes of widget reach the same function
    // through variableChanged().
    updateWidgetPointerProperty();
}

TabBarButton::~TabBarButton()
{
    // The order matters: first no more notifications can arrive, then the face is shut down and
    // taken out of the component tree, and only then is the reference released, which may delete
    // it.
    detachFromAll();
    face->deinitialize();
    juce::Component::removeChildComponent (face);
    face->releaseReference();
}

TabbedLayout* TabBarButton::getTabbedLayout()
{
    return dynamic_cast<TabbedLayout*> (tabbedLayout.get());
}

ObjectValueWidget* TabBarButton::getLabelWidget()
{
    // Null before buildFace() has run, and also when no label maker is installed.
    return dynamic_cast<ObjectValueWidget*> (labelWidget.get());
}

ObjectValueWidget* TabBarButton::getCloseButton()
{
    return dynamic_cast<ObjectValueWidget*> (closeButton.get());
}

//==============================================================================
void TabBarButton::buildFace()
{
    // Starts from an empty stack, so a second call replaces the parts instead of doubling them.
    face->clearWidgets (true);

    // The menu button, which owns the tab's menu.
    if (auto maker = ownedMenuWidgetMaker.get())
    {
        if (auto* menuWidget = maker (createTabMenu()))
        {
            if (auto* style = tabFaceStyleOf (*menuWidget))
            {
                style->usesBackground.setValue (false);
                style->customTooltip.setValue ("Menu");
            }

            face->addWidget (menuWidget, true);
            menuWidget->initialize();
            keepTabFacePartFromFocus (*menuWidget);
            menuButton.set (menuWidget, false);
        }
    }

    // The label shows the variable label.
    if (auto* labelString = labelStringWidgetMaker.callOr (nullptr, &label, this))
    {
        if (auto* fontSize = tabFaceVariable<zek::Integer> (labelString, "fontSize"))
            fontSize->setValue (13);

        if (auto* justification = tabFaceVariable<zek::Enumeration> (labelString, "justification"))
            justification->setValue (zek::Justification::middleCenter);

        labelString->layoutOptions.leftMargin.setValue (5.0);
        labelString->layoutOptions.stretchInParentHorizontal.setValue (true);
        // Lets clicks and drags on the text fall through to the button, so selecting, dragging and
        // the right-click menu work over the label too.
        labelString->setInterceptsMouseClicks (false, false);
        face->addWidget (labelString, true);
        labelWidget.set (labelString, false);
    }

    // The close button, only where tabs may be closed.
    auto* layout = getTabbedLayout();

    // Tested only while building: a later change of either variable adds or removes the button
    // only when the face is built again.
    if (layout != nullptr && layout->editable.getValue() && layout->tabsCloseable.getValue())
    {
        // The widget is bound to close, so pressing it arrives in variableChanged() as a change of
        // that variable.
        if (auto* trigger = triggerWidgetMaker.callOr (nullptr, &close, this))
        {
            if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (trigger->findVariable ("style")))
            {
                // An image style already in place is reused with the new overlay; any other style,
                // or none, is replaced.
                auto* imageStyle = dynamic_cast<ImageButtonStyle*> (pointer->get());

                if (imageStyle == nullptr)
                    pointer->set (imageStyle = new ImageButtonStyle (closeTabImage, {}), true);
                else
                    imageStyle->overlay.setValue (closeTabImage);

                imageStyle->usesBackground.setValue (false);
            }

            trigger->layoutOptions.verticalAlignment.setValue (Alignment::center);
            face->addWidget (trigger, true);
            closeButton.set (trigger, false);
        }
    }
    else
    {
        closeButton.set (nullptr, false);
    }

    face->editable.setValue (false);
    face->orientation.setValue (StackLayout::horizontal);
    face->initialize();
    addAndMakeVisible (face);
    resized();

    // The bar laid this tab out when it was added, before it had a face: its length changed with the
    // face, and the bar does not lay itself out again unless its size or its front tab changes.
    owner.resized();
}

void TabBarButton::closeTab()
{
    auto* tabWidget = widget.get();

    if (tabWidget == nullptr)
        return;

    // An empty hook yields null and falls through to the search below. The command starts at a
    // count of 0, so it is held during execution and released afterwards.
    if (auto* command = closeTabCommandMaker.callOr (nullptr, *tabWidget))
    {
        command->addReference();
        command->executeInDefaultContext();
        command->releaseReference();
        return;
    }

    // The layout that holds the widget, however deep it sits under it.
    for (auto* owner = tabWidget->getParent(); owner != nullptr; owner = owner->getParent())
    {
        // Takes the nearest enclosing tabbed layout. The search starts at the parent, so a widget
        // that is itself a tabbed layout is not asked to close itself.
        if (auto* layout = dynamic_cast<TabbedLayout*> (owner))
        {
            layout->closeWidgetLater (*tabWidget);
            return;
        }
    }
}

// Serves both the menu button and the right click, each of which gets a menu of its own.
ObjectMenu* TabBarButton::createTabMenu()
{
    return new TabBarButtonMenu (this);
}

//==============================================================================
bool TabBarButton::isHorizontalBar()
{
    auto* layout = getTabbedLayout();

    if (layout == nullptr)
        return true;

    const auto location = layout->tabsLocation.getValue();
    return location != TabsLocation::left && location != TabsLocation::right;
}

juce::Colour TabBarButton::getFillColour()
{
    // Black stands for a tab without a background colour of its own.
    const auto background = getTabBackgroundColour();
    const bool hasBackground = background != juce::Colours::black;
    auto& lookAndFeel = getLookAndFeel();

    if (isFrontTab())
    {
        const auto base = hasBackground ? background
                                        : (lookAndFeel.isColourSpecified (FloxLookAndFeel::selectionColourId)
                                               ? lookAndFeel.findColour (FloxLookAndFeel::selectionColourId) : juce::Colours::orange);
        // Turns transparency into darkness, so the front tab is always opaque: white at alpha 0.5
        // is mixed half with black and becomes a mid grey of about 128. Without the focus inside
        // the layout, the next step halves that again to about 64.
        const auto opaque = base.withAlpha (1.0f).interpolatedWith (juce::Colours::black, 1.0f - base.getFloatAlpha());
        auto* layout = getTabbedLayout();
        const bool focused = layout != nullptr && layout->isFocusInside();
        return focused ? opaque : opaque.interpolatedWith (juce::Colours::black, 0.5f);
    }

    // darker (0.4) divides each channel by 1.4, so 210 becomes about 150 and a back tab stays
    // distinct from the front one.
    if (hasBackground)
        return background.darker (0.4f);

    return lookAndFeel.isColourSpecified (FloxLookAndFeel::backgroundColourId)
               ? lookAndFeel.findColour (FloxLookAndFeel::backgroundColourId) : juce::Colours::darkgrey;
}

void TabBarButton::setLabelTextColour (juce::Colour colour)
{
    // Writes only a different colour: this runs on every paint, and an unconditional change could
    // ask for yet another repaint.
    if (auto* textColor = tabFaceVariable<zek::ColorWithAlpha> (labelWidget.get(), "textColor"))
        if (textColor->getColour() != colour)
            textColor->setColour (colour);
}

//==============================================================================
void TabBarButton::mouseDown (const juce::MouseEvent& event)
{
    // Each press may start one drag; mouseDrag() sets the flag and ignores further movement until
    // the next press.
    dragStarted = false;
    auto* layout = getTabbedLayout();

    if (layout != nullptr)
    {
        layout->repaint();

        // The close is deferred because the base class's mouseDown() still runs on this button
        // below.
        if (event.mods.isMiddleButtonDown() && isClosable())
            layout->closeTabLater (*this);
    }

    juce::TabBarButton::mouseDown (event);
}

void TabBarButton::mouseDrag (const juce::MouseEvent& event)
{
    auto* layout = getTabbedLayout();
    auto* tabWidget = widget.get();

    // JUCE reports a drag only once the mouse has really moved away or been held, so the jitter of
    // a click moves no tab.
    if (dragStarted || ! event.mouseWasDraggedSinceMouseDown() || tabWidget == nullptr
        || layout == nullptr || ! layout->editable.getValue())
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    if (container == nullptr || container->isDragAndDropActive())
        return;

    dragStarted = true;
    // The empty image makes JUCE drag a snapshot of this tab, and the last argument lets the drag
    // leave the window.
    auto payload = DragDescription::create (*tabWidget, event.mods);
    container->startDragging (juce::var (payload.get()), this, juce::ScaledImage(), true);
}

void TabBarButton::mouseUp (const juce::MouseEvent& event)
{
    // On macOS this also covers a click with ctrl held.
    if (event.mods.isPopupMenu())
    {
        if (auto* menu = createTabMenu())
        {
            menu->addReference();
            showPopupMenu (menu, getTabbedLayout(), -1, -1);
        }

        return;
    }

    juce::TabBarButton::mouseUp (event);
}

void TabBarButton::resized()
{
    const bool horizontal = isHorizontalBar();
    const int width = juce::Component::getWidth();
    const int height = juce::Component::getHeight();

    face->orientation.setValue (horizontal ? StackLayout::horizontal : StackLayout::vertical);

    if (auto* rotation = tabFaceVariable<zek::Real> (labelWidget.get(), "textRotation"))
    {
        // Set on every layout, also to 0, so the text straightens again when the bar moves from a
        // side to the top or bottom. It is a quarter turn, negative on the left and positive on
        // the right.
        double angle = 0.0;

        if (! horizontal)
            if (auto* layout = getTabbedLayout())
                angle = (layout->tabsLocation.getValue() == TabsLocation::left ? -0.5 : 0.5) * juce::MathConstants<double>::pi;

        rotation->setValue (angle);
    }

    // The inset lies along the tab only: a horizontal tab of 120 by 24 gives a face at x 13, 94
    // wide and 24 high.
    if (horizontal)
        face->setBounds (faceInset, 0, width - 2 * faceInset, height);
    else
        face->setBounds (0, faceInset, width, height - 2 * faceInset);

    // Must come before the close button is placed, which reads the position along the tab that the
    // stack has just given it.
    face->applyLayoutOptions (true);

    // The close button keeps its place along the tab and is centred across it.
    if (auto* closing = closeButton.get())
    {
        if (horizontal)
            closing->setBounds (closing->getBoundsX(), (height - 16) / 2, closeButtonSize, closeButtonSize);
        else
            closing->setBounds ((width - 16) / 2, closing->getBoundsY(), closeButtonSize, closeButtonSize);
    }
}

void TabBarButton::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    auto& lookAndFeel = getLookAndFeel();
    juce::Path path;
    lookAndFeel.createTabButtonShape (*this, path, isMouseOver, isMouseDown);

    juce::DropShadow (juce::Colours::black.withAlpha (0.9f), 2, { 2, 2 }).drawForPath (g, path);

    g.setColour (getFillColour());
    g.fillPath (path);

    const bool front = isFrontTab();
    auto outline = owner.findColour (front ? juce::TabbedButtonBar::frontOutlineColourId
                                           : juce::TabbedButtonBar::tabOutlineColourId);
    outline = outline.withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f);
    g.setColour (outline);
    g.strokePath (path, juce::PathStrokeType (front ? 1.0f : 0.5f));

    // The bar's text colours when the skin sets them, else what reads on the fill.
    const int textColourId = front ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
    // A colour set on the bar itself or in the skin wins; otherwise the text contrasts with the
    // fill just painted.
    const bool textColourSet = owner.isColourSpecified (textColourId) || lookAndFeel.isColourSpecified (textColourId);
    setLabelTextColour (textColourSet ? owner.findColour (textColourId) : getFillColour().contrasting());
}

int TabBarButton::getBestTabLength (int)
{
    // Measures the face's default size along the bar and adds both insets, which resized() takes
    // off again: a face 80 wide asks for a tab of 106. The depth is not used.
    int width = 0, height = 0;
    face->layoutOptions.getDefaultSize (width, height);
    return (isHorizontalBar() ? width : height) + 2 * faceInset;
}

void TabBarButton::variableChanged (zek::Object& variable, zek::Object&)
{
    if (&variable == &colorLabel)
    {
        repaint();
    }
    else if (&variable == &widget)
    {
        updateWidgetPointerProperty();
    }
    else if (&variable == &label)
    {
        // The text decides the tab's length, so the whole bar is laid out again.
        owner.resized();
    }
    else if (&variable == &close)
    {
        if (auto* layout = getTabbedLayout())
            layout->closeTabLater (*this);
    }
}

void TabBarButton::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    auto* tabWidget = widget.get();

    // Other changes of the widget are ignored. The label takes the widget's toString() and not the
    // caption directly.
    if (tabWidget != nullptr && &object == tabWidget && &changedObject == &tabWidget->caption)
        label.setValue (tabWidget->toString());
}

void TabBarButton::updateWidgetPointerProperty()
{
    // The address is stored as a 64-bit integer and holds no reference to the widget. Without a
    // widget the property is removed, so no old address can be looked up.
    if (auto* tabWidget = widget.get())
        getProperties().set (Widget::widgetPointerProperty, (juce::int64) (juce::pointer_sized_int) tabWidget);
    else
        getProperties().remove (Widget::widgetPointerProperty);
}

// The last argument of each variable is its read-only flag, so only close can be set from outside.
// widget is not listed and stays out of the reflected variables.
TabBarButtonClass::TabBarButtonClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (TabBarButton, icon, "String", true),
                      ZEK_VARIABLE (TabBarButton, label, "String", true),
                      ZEK_VARIABLE (TabBarButton, close, "Trigger", false),
                      ZEK_VARIABLE (TabBarButton, colorLabel, "Color", true) } })
{
}

} // namespace flox
