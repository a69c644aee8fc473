/*
 * Shows the name of the pointed object in a child label, and turns drops and a right-click menu
 * into changes of the weak pointer. Reads go through getPointedObject(), so a missing target and
 * an empty pointer look the same to the text and drag code. Writes never modify the pointer in
 * place: itemDropped() and mouseDown() each build a temporary pointer and pass it to
 * assignToTarget(). The drag callbacks share dragHovering with paintOverChildren(), which draws
 * the outline from it.
 */
#include "Flox/ValueWidget/ObjectWeakPointerDefaultWidget.h"

#include "Flox/Core/DragDescription.h"

namespace flox
{

ObjectWeakPointerDefaultWidget::ObjectWeakPointerDefaultWidget()
{
    paintRectangleWhenFocused.setValue (true, zek::Notify::no);

    // The component is looked up when the menu is shown, not while the widget is being
    // constructed.
    showMenu = [this] (juce::PopupMenu& menu)
    {
        return menu.showMenu (juce::PopupMenu::Options().withTargetComponent (getComponent()).withMousePosition());
    };
}

ObjectWeakPointerDefaultWidget::~ObjectWeakPointerDefaultWidget() = default;

//==============================================================================
zek::Object* ObjectWeakPointerDefaultWidget::getPointedObject()
{
    auto* pointer = getTypedTarget();
    return pointer != nullptr ? pointer->get() : nullptr;
}

juce::String ObjectWeakPointerDefaultWidget::getEmptyText()
{
    if (auto* pointer = getTypedTarget())
        if (auto* declaration = pointer->getDeclaration())
            if (auto text = declaration->getStringAttribute ("textWhenEmpty", {}); text.isNotEmpty())
                return text;

    return "<null>";
}

juce::String ObjectWeakPointerDefaultWidget::getText()
{
    if (auto* object = getPointedObject())
        return object->getName();

    return getEmptyText();
}

juce::ReferenceCountedObjectPtr<juce::ReferenceCountedObject>
    ObjectWeakPointerDefaultWidget::getDragDescription (const juce::MouseEvent& event, Widget&)
{
    if (auto* object = getPointedObject())
        return DragDescription::create (*object, event.mods).get();

    return nullptr;
}

//==============================================================================
void ObjectWeakPointerDefaultWidget::initializeContent()
{
    // The label is styled before the base call, which ends with targetChanged(), and without
    // notifications for the single values.
    auto& options = widget.layoutOptions;
    options.marginsUnit.setValue (UICoordinatesUnit::pixels, zek::Notify::no);
    options.marginsLink.setValue (zek::FrameSidesLink::leftRightAndTopBottom, zek::Notify::no);
    options.leftMargin.setValue (6.0, zek::Notify::no);
    options.rightMargin.setValue (6.0, zek::Notify::no);
    widget.justification.setValue (zek::Justification::middleLeft, zek::Notify::no);
    widget.fontSize.setValue (11, zek::Notify::no);

    WidgetBasedValueWidget::initializeContent();
}

void ObjectWeakPointerDefaultWidget::computeDefaultSize (int& width, int& height)
{
    // Skips WidgetBasedValueWidget on purpose: its size would follow the label instead of the
    // usual value widget size.
    ObjectValueWidget::computeDefaultSize (width, height);
}

void ObjectWeakPointerDefaultWidget::targetChanged()
{
    repaint();
}

//==============================================================================
void ObjectWeakPointerDefaultWidget::paint (juce::Graphics& g)
{
    WidgetBasedValueWidget::paint (g);

    const auto text = getText();

    // Setting the caption only when it differs keeps a paint from causing further changes. After a
    // rename from "A" to "B", the next paint sets "B" once and the one after finds them equal.
    if (widget.caption.getValue() != text)
        widget.caption.setValue (text);
}

void ObjectWeakPointerDefaultWidget::paintOverChildren (juce::Graphics& g)
{
    WidgetBasedValueWidget::paintOverChildren (g);

    if (! dragHovering)
        return;

    if (auto* component = getComponent())
    {
        g.setColour (component->findColour (dragHoverColourId, true));
        g.drawRect (component->getLocalBounds(), 2);
    }
}

void ObjectWeakPointerDefaultWidget::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    auto* pointer = getTypedTarget();
    auto* object = getPointedObject();

    // A valid but empty pointer has nothing to disconnect, so no menu appears.
    if (pointer == nullptr || object == nullptr)
        return;

    // Built before the menu runs, because the object may be gone afterwards; the same text labels
    // the menu item and describes the recorded change.
    const auto caption = "Disconnect from " + object->getName();
    juce::PopupMenu menu;
    menu.addItem (disconnectItemId, caption, true, false);

    if (showMenu == nullptr || showMenu (menu) != disconnectItemId)
        return;

    // The menu ran a modal loop: the target may have gone meanwhile.
    pointer = getTypedTarget();

    if (pointer == nullptr)
        return;

    // The empty value takes the class of the target pointer, so a pointer of a particular class is
    // given a value of that same class.
    const zek::ObjectWeakPointer empty (pointer->getClass(), nullptr);
    assignToTarget (empty, caption, nullptr);
}

void ObjectWeakPointerDefaultWidget::mouseDrag (const juce::MouseEvent& event)
{
    // JUCE reports a drag only after a real movement or a long press, so a slightly unsteady click
    // does not start one.
    if (event.mods.isRightButtonDown() || ! event.mouseWasDraggedSinceMouseDown())
        return;

    widget.startDragging (event);
}

//==============================================================================
bool ObjectWeakPointerDefaultWidget::isInterestedInDragSource (const SourceDetails& details)
{
    auto* pointer = getTypedTarget();

    if (pointer == nullptr || ! isTargetEditable())
        return false;

    auto description = DragDescription::createFromSource (details);

    if (description == nullptr || description->getObjects().size() != 1)
        return false;

    auto* object = description->getObjects().get (0);
    auto* targetClass = pointer->getTargetClass();
    auto* objectClass = object != nullptr ? object->getClass() : nullptr;

    // A pointer without a target class accepts an object of any class. With target class A, an
    // object of A or of a class derived from A passes; a null entry in the drag leaves objectClass
    // null and is refused.
    return objectClass != nullptr && (targetClass == nullptr || objectClass->inheritsFrom (targetClass));
}

void ObjectWeakPointerDefaultWidget::setDragHovering (bool hovering)
{
    dragHovering = hovering;
    repaint();
}

void ObjectWeakPointerDefaultWidget::itemDragEnter (const SourceDetails&)   { setDragHovering (true); }
void ObjectWeakPointerDefaultWidget::itemDragExit (const SourceDetails&)    { setDragHovering (false); }

void ObjectWeakPointerDefaultWidget::itemDropped (const SourceDetails& details)
{
    // Cleared before the checks, so the outline disappears even when the drop is then ignored.
    setDragHovering (false);

    auto* pointer = getTypedTarget();
    auto description = DragDescription::createFromSource (details);

    // Editability, the count of exactly one and the class are decided in
    // isInterestedInDragSource(); only what the code below dereferences is checked here.
    if (pointer == nullptr || description == nullptr || description->getObjects().size() == 0)
        return;

    auto* object = description->getObjects().get (0);

    if (object == nullptr)
        return;

    const zek::ObjectWeakPointer value (pointer->getClass(), object);
    assignToTarget (value, getSetDescription (object->getName()), nullptr);
}

//==============================================================================
ObjectWeakPointerDefaultWidgetClass::ObjectWeakPointerDefaultWidgetClass()
    : CppClassOf ({ "ValueWidget(ObjectWeakPointer)", false, {},
                    { ZEK_VARIABLE (ObjectWeakPointerDefaultWidget, widget, "LabelStringWidget", false) } })
{
}

} // namespace flox
