#pragma once

#include "Flox/Core/LayoutOptions.h"
#include "Flox/Core/WidgetBackground.h"
#include "Zek/Atomic/AsyncTrigger.h"
#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Standard/PixelRectangle.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace zek
{
class ObjectSelection;
}

namespace flox
{

//==============================================================================
/**
    The base of every element of the user interface: a reflected object that drives one JUCE
    component. It carries the variables every widget has and turns their changes into changes of its
    component:
    - background (OwnedPointer(WidgetBackground)): the painter of the widget's background, or empty;
    - layoutOptions (LayoutOptions): how the component is placed inside the bounds;
    - caption (String): the text shown for the widget, also the component's name;
    - identifier (String): the name a parent or a program finds the widget by;
    - bounds (PixelRectangle): the area (relative to the parent component) the parent grants;
    - visibility (ActivationState): active (shown), activationRequested (shown once the nearest
      ancestor widget is shown) or inactive (hidden);
    - defaultSizeChangedTrigger (AsyncTrigger): fired when the widget's default size changed; the
      parent widget hears of it when the trigger is delivered;
    - documentationClass (ClassObject): the class whose documentation describes the widget.

    A widget is built in two steps: construction makes the object and its variables, initialize()
    builds its content (child widgets, JUCE children) and places its component; deinitialize() tears
    the content down while the object stays. Two kinds derive from it: LegacyWidget, which is itself
    a juce::Component, and NewWidget, which owns a separate JUCE component while it is initialized.

    Widgets are used on the JUCE message thread only, without locks.
*/
class Widget : public zek::Object
{
public:
    /** Bits of the object's flag word. initializedFlag: the content is built; busyFlag: the content
        is being built or torn down (requests made meanwhile are ignored). */
    static constexpr juce::uint32 initializedFlag = 0x100;
    static constexpr juce::uint32 busyFlag = 0x200;

    Widget();
    ~Widget() override;

    //==============================================================================
    /** Whether the content is built (legacy: the flag; new: the JUCE object exists). */
    virtual bool isInitialized() const = 0;
    /** Builds the content and places the component; nothing when already built. */
    virtual void initialize() = 0;
    /** Tears the content down; the object and its variables stay. */
    virtual void deinitialize() = 0;
    /** Whether the widget has its JUCE component now. */
    virtual bool hasComponent() const = 0;
    /** The widget's JUCE component (a legacy widget is its own), or null. */
    virtual juce::Component* getComponent() = 0;
    virtual const juce::Component* getComponentConst() const = 0;
    using Object::getComponent;

    /** Appends the child widgets: the variables that are widgets, the widgets held by options, by
        owned pointers to a widget class and by owned vectors of a widget class, in declaration order. */
    virtual void getChildWidgets (std::vector<Widget*>& list);
    /** Called with a child whose default size changed; does nothing here. Widgets whose default size
        depends on their children call defaultSizeChanged() from it. */
    virtual void childDefaultSizeChangedCallback (Widget& /*child*/) {}
    /** The caption shown when the caption variable is empty; empty here. */
    virtual juce::String getDefaultCaption() const     { return {}; }
    /** Whether the widget shows its caption (so that editing it makes sense): here, true exactly when
        the nearest ancestor widget is a vector layout. */
    virtual bool usesCaption();

    /** Writes the widget's state (the state variables and child widgets) into the exporter's node. */
    virtual void writeState (zek::ObjectExporter& exporter) const;
    /** Reads a state written by writeState into this widget tree; true when every part was read. */
    virtual bool loadWidget (zek::ObjectImporter& importer);
    /** Writes variable index as part of the state, or nothing. */
    virtual void writeVariable (zek::ObjectExporter& exporter, int index) const;
    /** Reads the entered entry into the variable of that name; true when it was read. */
    virtual bool readVariable (zek::ObjectImporter& importer, const juce::String& name);

    /** The widget's natural size, margins excluded; 100 x 100 here. */
    virtual void computeDefaultSize (int& width, int& height);
    /** Which dimension follows the other (a SizeDependency value); noSizeDependency here. */
    virtual int getSizeDependency();
    /** For a size-dependent widget, the dependent dimension for the other one; 0 here. */
    virtual int getDependentSize (int otherDimension);

    //==============================================================================
    /** Fires defaultSizeChangedTrigger: the parent widget is told when it is delivered. */
    void defaultSizeChanged();

    /** Hiding makes the widget inactive. Showing makes it active when it has no ancestor widget or an
        active one, else activationRequested (it becomes active when that ancestor does). */
    virtual void setVisible (bool shouldBeShown);
    /** True unless the visibility is inactive. */
    bool isShown() const;

    /** Sets the bounds variable (a negative width or height is taken as 0) with one notification;
        nothing when the numbers are those stored. */
    void setBounds (int x, int y, int width, int height);
    void setBoundsFromRectangle (juce::Rectangle<int> rectangle);
    void setBoundsFromPixelRectangle (const zek::PixelRectangle& rectangle);
    /** Sets the size part of the bounds; x and y are kept. */
    void setSize (int width, int height);
    /** Sets the size part of the bounds to computeDefaultSize() (margins not added). */
    void fitToDefaultSize();

    int getBoundsX() const;
    int getBoundsY() const;
    int getBoundsWidth() const;
    int getBoundsHeight() const;

    /** The current size of the JUCE component (0 without one), and (0, 0, width, height). */
    int getWidth() const;
    int getHeight() const;
    juce::Rectangle<int> getLocalBounds() const;
    /** Where the layout options put the component inside the bounds: component x (y) minus bounds x (y). */
    int getComponentOffsetX() const;
    int getComponentOffsetY() const;

    /** When initialized, places the component inside the bounds by the layout options; with
        forceResize the component's resized() runs even when its size did not change. */
    void applyLayoutOptions (bool forceResize);

    /** The nearest ancestor object that is a widget, looking at most maxLevels owners up (negative:
        no limit); null when none. */
    Widget* findParentWidget (int maxLevels = -1) const;
    /** The first child widget with that identifier. maxDepth 0 finds nothing; with recursive, a whole
        level is looked at before each child is searched in turn with maxDepth - 1. */
    Widget* findChildByIdentifier (const juce::String& identifierToFind, bool recursive, int maxDepth);

    /** Whether child, a child widget of this one, may show its component while it is active: true
        here; a layout that shows one child at a time says false for the others, so that a
        visibility given back from above (a window shown again) does not show them all. */
    virtual bool showsChildComponent (const Widget& child);

    /** Takes the widget out of what holds it: an owned pointer is emptied (notified), a vector layout
        removes it from its list; anything else is left alone. The widget is destroyed unless another
        reference holds it. */
    void removeFromParent();

    /** Called from a mouse-drag handler: starts dragging, out of the nearest DragAndDropSource above
        the component, the child of that source through which this widget is reached. Nothing when
        the mouse has not moved, without a drag-and-drop container (or while it drags), or when the
        source gives no description. */
    void startDragging (const juce::MouseEvent& event);

    /** The widget behind a component: the component itself when it is a legacy widget, else the one
        whose address its property "widgetPointer" holds; null otherwise and for null. */
    static Widget* findFromComponent (juce::Component* component);
    /** The widget behind the component that has the keyboard focus, or null. */
    static Widget* getFocusedWidget();

    /** The name of the component property that holds a new widget's address. */
    static const juce::Identifier widgetPointerProperty;

    //==============================================================================
    /** The caption; else the default caption; else the class attribute "friendlyName"; else the
        class's friendly name. */
    juce::String toString() const override;
    /** The class's friendly name, then ": " and the caption when there is one. */
    juce::String getName() const override;
    /** Every variable of a widget is editable. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** Turns the changes of the widget's variables into changes of its component. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** The state-aware export of one variable (computed bounds and empty weak pointers are left out). */
    void exportVariable (zek::ObjectExporter& exporter, int index) const override;

    //==============================================================================
    zek::OwnedPointer<WidgetBackground> background;
    LayoutOptions layoutOptions;
    zek::StringObject caption;
    zek::StringObject identifier;
    zek::PixelRectangle bounds;
    zek::ActivationState visibility;
    zek::AsyncTrigger defaultSizeChangedTrigger;
    zek::ClassObject documentationClass;

    /** The number of variables Widget declares. */
    static constexpr int numWidgetVariables = 8;

protected:
    /** The visibility applied to the component: shown exactly when active, and when the parent
        widget shows it (showsChildComponent). */
    void applyVisibilityToComponent();
    /** Passes a change of this widget's visibility down to the child widgets. */
    void propagateVisibilityToChildren();
    /** Gives the caption to the component as its name, when there is a component. */
    void applyCaptionToComponent();
    /** The parent widget hears that this widget's default size changed (the trigger was delivered). */
    void defaultSizeChangeDelivered();
};

/** The meta-class "Widget": abstract, base "Object". */
class WidgetClass : public zek::CppClassOf<Widget, WidgetClass>
{
public:
    WidgetClass();
};

//==============================================================================
/** A new widget of the class under owner (null: no owner); null when no class is given, when the
    class creates nothing (an abstract class) or creates something that is not a widget. The new
    widget is counted at 0: the caller takes the first reference (or hands it to a holder). */
Widget* createWidget (zek::Class* widgetClass, zek::Object* owner);
/** The same with the class looked up by name; null when the name is not registered. */
Widget* createWidgetByClassName (const juce::String& className, zek::Object* owner);

/** Makes a widget for a dropped object that is not one; answers null when the user chose nothing.
    The menu module installs it (it offers the value-widget classes for the object). */
using DroppedObjectWidgetChooser = std::function<Widget* (zek::Object& object)>;
/** Installs the chooser (an empty one removes it); returns the previous one. */
DroppedObjectWidgetChooser setDroppedObjectWidgetChooser (DroppedObjectWidgetChooser chooser);

/** Turns a dropped selection into a widget. created is set false. A selection that does not hold
    exactly one object gives null; a widget is the answer itself; any other object is offered to the
    installed chooser, and what it makes is the answer (created then true). Null without a chooser. */
Widget* widgetFromDroppedSelection (zek::ObjectSelection& selection, bool& created);

} // namespace flox
