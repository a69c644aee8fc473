/*
 * Implements the widget as an object whose variables drive a separate JUCE component. Setters such
 * as setBounds() and setVisible() change only a variable; variableChanged() then carries the new
 * value to the component, the layout options or the child widgets. The tree is worked out on
 * demand: findParentWidget() climbs the owners, getChildWidgets() scans the variables. A changed
 * default size travels through a trigger variable to the parent widget. The free functions at the
 * end create widgets from classes and pick the widget for a dropped object.
 */
#include "Flox/Core/Widget.h"

#include "Flox/Core/DragAndDropSource.h"
#include "Flox/Core/LegacyWidget.h"
#include "Flox/Core/VectorLayoutInterface.h"
#include "Zek/Container/ObjectOption.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"

#include <algorithm>

namespace flox
{

// The component property in which findFromComponent() looks for the address of the component's
// widget, stored as an integer.
const juce::Identifier Widget::widgetPointerProperty ("widgetPointer");

namespace
{
    /** How far above its owner a widget looks for the parent that hears of its default size:
        the owner itself and its next three owners (a widget held by an owned pointer, an option or
        a vector sits one or two levels below its parent widget). */
    constexpr int defaultSizeParentSearchLevels = 4;

    // Tests the class a container is declared for, so that getChildWidgets() can pass over
    // containers not meant for widgets. A null class, or a missing widget meta-class, gives false.
    bool classInheritsFromWidget (zek::Class* cls)
    {
        auto* widgetClass = WidgetClass::getInstance();
        return cls != nullptr && widgetClass != nullptr && cls->inheritsFrom (widgetClass);
    }

    // A function-local static is built on first use, so the chooser exists however early it is
    // asked for. It starts empty, which widgetFromDroppedSelection() treats as no choice.
    DroppedObjectWidgetChooser& droppedObjectWidgetChooser()
    {
        static DroppedObjectWidgetChooser chooser;
        return chooser;
    }
}

//==============================================================================
Widget::Widget()
    : visibility (zek::ActivationState::active)
{
    for (auto* variable : std::initializer_list<Object*> { &background, &layoutOptions, &caption, &identifier, &bounds,
                                                           &visibility, &defaultSizeChangedTrigger, &documentationClass })
        variable->setParent (this);
}

Widget::~Widget() = default;

//==============================================================================
void Widget::getChildWidgets (std::vector<Widget*>& list)
{
    // Appends to the list without clearing it, and adds direct children only. The order is that of
    // the variables, which decides which child findChildByIdentifier() meets first.
    const auto numVariables = getNumVariables();

    for (int i = 0; i < numVariables; ++i)
    {
        auto* variable = getVariable (i);

        if (variable == nullptr)
            continue;

        if (auto* widget = dynamic_cast<Widget*> (variable))
        {
            list.push_back (widget);
        }
        else if (auto* option = dynamic_cast<zek::ObjectOption*> (variable))
        {
            // An option is judged by the value it holds now, not by a declared class as the
            // pointers and vectors below are.
            if (auto* held = dynamic_cast<Widget*> (option->getValue()))
                list.push_back (held);
        }
        else if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (variable))
        {
            // The target class is checked before the content: a pointer declared for a wider class
            // such as Object adds no child, even while it holds a widget.
            if (pointer->isSet() && classInheritsFromWidget (pointer->getTargetClass()))
                if (auto* held = dynamic_cast<Widget*> (pointer->get()))
                    list.push_back (held);
        }
        else if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
        {
            if (classInheritsFromWidget (vector->getElementClass()))
                for (auto* element : vector->getElements())
                    if (auto* held = dynamic_cast<Widget*> (element))
                        list.push_back (held);
        }
    }
}

bool Widget::usesCaption()
{
    // The nearest parent widget decides, at whatever distance; the list object between a widget
    // and its layout is passed over because it is no widget.
    return dynamic_cast<VectorLayoutInterface*> (findParentWidget (-1)) != nullptr;
}

void Widget::computeDefaultSize (int& width, int& height)
{
    width = 100;
    height = 100;
}

int Widget::getSizeDependency()
{
    return SizeDependency::noSizeDependency;
}

int Widget::getDependentSize (int)
{
    return 0;
}

//==============================================================================
void Widget::defaultSizeChanged()
{
    // The parent is not told here: the trigger comes back through variableChanged(), which calls
    // defaultSizeChangeDelivered().
    defaultSizeChangedTrigger.trig();
}

// Hiding sets inactive at once. Showing under a parent that is not active only records the wish as
// activationRequested; propagateVisibilityToChildren() of that parent makes it active later.
void Widget::setVisible (bool shouldBeShown)
{
    if (! shouldBeShown)
    {
        visibility.setValue (zek::ActivationState::inactive);
        return;
    }

    // One parent stands for the whole chain, since hiding a widget turns its active descendants to
    // activationRequested level by level.
    auto* ancestor = findParentWidget (-1);
    const bool ancestorActive = ancestor == nullptr
                                 || ancestor->visibility.getValue() == zek::ActivationState::active;

    visibility.setValue (ancestorActive ? zek::ActivationState::active : zek::ActivationState::activationRequested);
}

bool Widget::isShown() const
{
    // A widget waiting for its parent (activationRequested) counts as shown, so true does not mean
    // that it can be seen.
    return visibility.getValue() != zek::ActivationState::inactive;
}

// Stores all four values silently and then reports one change, so the layout options run once and
// never see a half-updated rectangle. From (0, 0, 100, 50), a call with (10, 0, 100, -5) stores x
// 10 and height 0 and notifies once.
void Widget::setBounds (int x, int y, int width, int height)
{
    width = std::max (0, width);
    height = std::max (0, height);

    // Compared after the clamping: a height of -5 on a widget of height 0 is no change. Setting
    // the same bounds again causes no notification and no new layout.
    if (x == getBoundsX() && y == getBoundsY() && width == getBoundsWidth() && height == getBoundsHeight())
        return;

    bounds.position.x.setValue (x, zek::Notify::no);
    bounds.position.y.setValue (y, zek::Notify::no);
    bounds.size.width.setValue (width, zek::Notify::no);
    bounds.size.height.setValue (height, zek::Notify::no);
    bounds.changed();
}

void Widget::setBoundsFromRectangle (juce::Rectangle<int> rectangle)
{
    setBounds (rectangle.getX(), rectangle.getY(), rectangle.getWidth(), rectangle.getHeight());
}

void Widget::setBoundsFromPixelRectangle (const zek::PixelRectangle& rectangle)
{
    setBounds (rectangle.position.x.getValue(), rectangle.position.y.getValue(),
               rectangle.size.width.getValue(), rectangle.size.height.getValue());
}

void Widget::setSize (int width, int height)
{
    setBounds (getBoundsX(), getBoundsY(), width, height);
}

void Widget::fitToDefaultSize()
{
    // Both start at 0 so that an override which leaves one of them unset still gives a defined
    // size. The position is kept by setSize().
    int width = 0, height = 0;
    computeDefaultSize (width, height);
    setSize (width, height);
}

// These four read the bounds variable, which exists without a component. getWidth() and
// getHeight() read the component instead, and the two can differ once the layout options have
// placed it.
int Widget::getBoundsX() const          { return bounds.position.x.getValue(); }
int Widget::getBoundsY() const          { return bounds.position.y.getValue(); }
int Widget::getBoundsWidth() const      { return bounds.size.width.getValue(); }
int Widget::getBoundsHeight() const     { return bounds.size.height.getValue(); }

int Widget::getWidth() const
{
    auto* component = getComponentConst();
    return component != nullptr ? component->getWidth() : 0;
}

int Widget::getHeight() const
{
    auto* component = getComponentConst();
    return component != nullptr ? component->getHeight() : 0;
}

juce::Rectangle<int> Widget::getLocalBounds() const
{
    return { 0, 0, getWidth(), getHeight() };
}

// The distance from the bounds variable to the real position: bounds x 10 with the component at 25
// gives 15. Without a component its position counts as 0, which gives -10.
int Widget::getComponentOffsetX() const
{
    auto* component = getComponentConst();
    return (component != nullptr ? component->getX() : 0) - getBoundsX();
}

int Widget::getComponentOffsetY() const
{
    auto* component = getComponentConst();
    return (component != nullptr ? component->getY() : 0) - getBoundsY();
}

void Widget::applyLayoutOptions (bool forceResize)
{
    // Before initialization, new bounds just stay in the variable.
    if (isInitialized())
        layoutOptions.apply (forceResize);
}

//==============================================================================
Widget* Widget::findParentWidget (int maxLevels) const
{
    // Counts the owners examined, widgets or not. With maxLevels 4 the first four owners are
    // examined and the fifth ends the search; 0 finds nothing, and a negative value skips the
    // count and so has no limit.
    int level = 0;

    for (auto* owner = getParent(); owner != nullptr; owner = owner->getParent())
    {
        if (maxLevels >= 0 && level++ >= maxLevels)
            return nullptr;

        // A class default instance ends at its meta-class: nothing above it belongs to the widget tree.
        if (dynamic_cast<zek::Class*> (owner) != nullptr)
            return nullptr;

        if (auto* widget = dynamic_cast<Widget*> (owner))
            return widget;
    }

    return nullptr;
}

// Looks through all direct children before going deeper, then searches each child's subtree in
// turn. A maxDepth of 1 stops at the direct children, and a negative one never reaches 0 and so
// sets no limit. An empty identifier matches the first child that has none.
Widget* Widget::findChildByIdentifier (const juce::String& identifierToFind, bool recursive, int maxDepth)
{
    if (maxDepth == 0)
        return nullptr;

    std::vector<Widget*> children;
    getChildWidgets (children);

    for (auto* child : children)
        if (child->identifier.getValue() == identifierToFind)
            return child;

    if (recursive)
        for (auto* child : children)
            if (auto* found = child->findChildByIdentifier (identifierToFind, true, maxDepth - 1))
                return found;

    return nullptr;
}

// Asks the holder to let go, since the widget cannot do so itself: an owned pointer is emptied, a
// list layout removes the widget from its list. The widget may be destroyed by either, so nothing
// here touches a member afterwards, and callers must not either unless they hold it.
void Widget::removeFromParent()
{
    auto* owner = getParent();

    if (owner == nullptr)
        return;

    if (auto* pointer = dynamic_cast<zek::ObjectOwnedPointer*> (owner))
    {
        if (pointer->get() == this)
            pointer->set (nullptr, true);

        return;
    }

    // The direct owner of a listed widget is the list, so the layout is one step further up.
    if (auto* layout = dynamic_cast<VectorLayoutInterface*> (owner->getParent()))
        layout->removeWidget (*this);
}

//==============================================================================
void Widget::startDragging (const juce::MouseEvent& event)
{
    // A plain click, without movement since the button went down, starts no drag.
    if (! event.mouseWasDraggedSinceMouseDown() || ! hasComponent())
        return;

    auto* component = getComponent();
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (component);

    // One drag at a time: the mouse keeps sending drag events while the first is under way.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    DragAndDropSource* source = nullptr;
    juce::Component* sourceComponent = nullptr;

    // The search begins at the parent, so a component that is itself a drag source does not serve
    // as its own; the nearest one above wins.
    for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
    {
        if (auto* s = dynamic_cast<DragAndDropSource*> (c))
        {
            source = s;
            sourceComponent = c;
            break;
        }
    }

    if (source == nullptr)
        return;

    // Climbs to the direct child of the source, which is what gets dragged: when a label inside a
    // row starts the drag and the source holds the rows, the row goes, not the label.
    auto* childComponent = component;

    while (childComponent != nullptr && childComponent->getParentComponent() != sourceComponent)
        childComponent = childComponent->getParentComponent();

    // Null when that child is a plain JUCE component without a widget.
    auto* dragged = findFromComponent (childComponent);

    if (dragged == nullptr || ! dragged->hasComponent())
        return;

    // The source has the last word: a null description means that this widget is not to be
    // dragged.
    auto description = source->getDragDescription (event, *dragged);

    if (description == nullptr)
        return;

    // An empty image: the container draws a snapshot of the dragged component.
    container->startDragging (juce::var (description.get()), dragged->getComponent(), juce::ScaledImage(),
                              true, nullptr, &event.source);
}

//==============================================================================
Widget* Widget::findFromComponent (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    // A legacy widget is component and widget in one, so the cast finds it without the property.
    if (auto* legacy = dynamic_cast<LegacyWidget*> (component))
        return legacy;

    const auto* address = component->getProperties().getVarPointer (widgetPointerProperty);

    // A missing property or one of another type means that the component belongs to no widget.
    if (address == nullptr || ! (address->isInt64() || address->isInt()))
        return nullptr;

    // The cast adjusts nothing, so the stored number must be the address of the Widget base, not
    // of a subclass, and must belong to a living widget for as long as the property is set.
    return reinterpret_cast<Widget*> ((juce::pointer_sized_int) static_cast<juce::int64> (*address));
}

Widget* Widget::getFocusedWidget()
{
    // Only the focused component itself is looked up: a plain JUCE component focused inside a
    // widget gives null, because its parents are not searched.
    return findFromComponent (juce::Component::getCurrentlyFocusedComponent());
}

//==============================================================================
juce::String Widget::toString() const
{
    // The most specific text wins: own caption, default caption, the class's friendlyName
    // attribute, and last the general class name.
    if (caption.getValue().isNotEmpty())
        return caption.getValue();

    const auto defaultCaption = getDefaultCaption();

    if (defaultCaption.isNotEmpty())
        return defaultCaption;

    auto* self = const_cast<Widget*> (this);

    if (auto* cls = self->getClass())
    {
        const auto friendlyName = cls->getStringAttribute ("friendlyName", {});

        if (friendlyName.isNotEmpty())
            return friendlyName;
    }

    return getClassFriendlyName();
}

// Puts the class name first, unlike toString(): friendly name Button with caption Play gives
// "Button: Play", and without a caption just "Button".
juce::String Widget::getName() const
{
    auto name = getClassFriendlyName();

    if (caption.getValue().isNotEmpty())
        name << ": " << caption.getValue();

    return name;
}

bool Widget::isVariableEditable (const zek::Object&, zek::VariableDependenciesDeclarator&) const
{
    return true;
}

void Widget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    Object::variableChanged (variable, changedObject);

    // The tests look at variable, the direct member, and not at changedObject, so a change deeper
    // inside, such as the x of bounds, is handled as well.
    if (&variable == &visibility)
    {
        applyVisibilityToComponent();
        propagateVisibilityToChildren();
    }
    else if (&variable == &bounds)
    {
        applyLayoutOptions (false);
    }
    else if (&variable == &caption)
    {
        applyCaptionToComponent();
    }
    else if (&variable == &defaultSizeChangedTrigger)
    {
        defaultSizeChangeDelivered();
    }
    else if (&variable == &background)
    {
        if (auto* component = getComponent())
        {
            // The component is opaque exactly while its background covers it: a background taken
            // away or replaced by a translucent one must not leave it claiming to be.
            if (auto* painter = background.get())
                painter->updateOpacity();
            else
                component->setOpaque (false);

            component->repaint();
        }
    }
}

//==============================================================================
void Widget::applyVisibilityToComponent()
{
    if (auto* component = getComponent())
    {
        // The parent is asked only for an active widget, since any other state hides the component
        // whatever the parent says.
        auto* parent = visibility.getValue() == zek::ActivationState::active ? findParentWidget() : nullptr;
        // The qualified name makes the call non-virtual: an override of setVisible() in the
        // component's class is not run from here.
        component->juce::Component::setVisible (visibility.getValue() == zek::ActivationState::active
                                                 && (parent == nullptr || parent->showsChildComponent (*this)));
    }
}

// An override that returns false keeps the child's component hidden while the child's visibility
// variable stays active.
bool Widget::showsChildComponent (const Widget&)
{
    return true;
}

// Swaps only active and activationRequested, so a child hidden on its own account stays inactive
// when the parent is shown again. Setting a child's visibility brings that child here through its
// own variableChanged(), which carries the change down the tree.
void Widget::propagateVisibilityToChildren()
{
    std::vector<Widget*> children;
    getChildWidgets (children);

    // A widget that is itself only activationRequested counts as not active for its children.
    const bool active = visibility.getValue() == zek::ActivationState::active;

    for (auto* child : children)
    {
        const auto state = child->visibility.getValue();

        if (! active && state == zek::ActivationState::active)
            child->visibility.setValue (zek::ActivationState::activationRequested);
        else if (active && state == zek::ActivationState::activationRequested)
            child->visibility.setValue (zek::ActivationState::active);
    }
}

void Widget::applyCaptionToComponent()
{
    if (auto* component = getComponent())
        component->setName (caption.getValue());
}

void Widget::defaultSizeChangeDelivered()
{
    // The widget may have been deinitialized between the trigger and its delivery.
    if (! isInitialized())
        return;

    // The limit keeps the notice to a close parent; a widget held further down than that reports
    // to nobody.
    auto* parentWidget = findParentWidget (defaultSizeParentSearchLevels);

    if (parentWidget == nullptr)
        return;

    // The parent hears of the child first, so that it can update its own default size before it is
    // placed again below.
    parentWidget->childDefaultSizeChangedCallback (*this);

    // The parent's own placement depends on its default size unless it stretches both ways.
    if (parentWidget->layoutOptions.horizontalAlignment.getValue() != Alignment::stretch
         || parentWidget->layoutOptions.verticalAlignment.getValue() != Alignment::stretch)
        parentWidget->applyLayoutOptions (false);
}

//==============================================================================
WidgetClass::WidgetClass()
    : CppClassOf ({ "Object", true, {},
                    { ZEK_VARIABLE (Widget, background, "OwnedPointer(WidgetBackground)", false),
                      ZEK_VARIABLE (Widget, layoutOptions, "LayoutOptions", false),
                      ZEK_VARIABLE (Widget, caption, "String", false),
                      ZEK_VARIABLE (Widget, identifier, "String", false),
                      ZEK_VARIABLE (Widget, bounds, "PixelRectangle", false),
                      ZEK_VARIABLE (Widget, visibility, "ActivationState", false, { { "default", "\"active\"" } }),
                      ZEK_VARIABLE (Widget, defaultSizeChangedTrigger, "AsyncTrigger", false),
                      ZEK_VARIABLE (Widget, documentationClass, "ClassObject", false) } })
{
}

//==============================================================================
Widget* createWidget (zek::Class* widgetClass, zek::Object* owner)
{
    // Accepting null lets createWidgetByClassName() pass on the result of its class lookup
    // unchecked.
    if (widgetClass == nullptr)
        return nullptr;

    auto* object = widgetClass->createObject (owner);

    if (object == nullptr)
        return nullptr;

    if (auto* widget = dynamic_cast<Widget*> (object))
    {
        // This sets the parent link only and puts the widget into no variable or list; that is
        // left to the caller.
        widget->setParent (owner);
        return widget;
    }

    // Not a widget: nobody would ever hold it.
    object->destroy();
    return nullptr;
}

Widget* createWidgetByClassName (const juce::String& className, zek::Object* owner)
{
    return createWidget (zek::findClass (className), owner);
}

// Returns the chooser it replaces, so that a caller can put it back later; an empty one switches
// the choice off.
DroppedObjectWidgetChooser setDroppedObjectWidgetChooser (DroppedObjectWidgetChooser chooser)
{
    auto previous = std::move (droppedObjectWidgetChooser());
    droppedObjectWidgetChooser() = std::move (chooser);
    return previous;
}

// Gives a widget for exactly one dropped object. A dropped widget is returned as it is, with
// created false; for another object the chooser may make one, with created true. The caller needs
// the flag to tell a new widget from one that may still have a place elsewhere.
Widget* widgetFromDroppedSelection (zek::ObjectSelection& selection, bool& created)
{
    // Set first, so that each early return leaves it defined.
    created = false;

    if (selection.size() != 1)
        return nullptr;

    auto* object = selection.get (0);

    if (object == nullptr)
        return nullptr;

    if (auto* widget = dynamic_cast<Widget*> (object))
        return widget;

    auto& chooser = droppedObjectWidgetChooser();

    if (! chooser)
        return nullptr;

    auto* widget = chooser (*object);
    // The chooser may decline with null, and then nothing counts as created.
    created = widget != nullptr;
    return widget;
}

} // namespace flox
