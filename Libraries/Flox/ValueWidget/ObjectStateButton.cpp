/*
 * Keeps a cached answer to whether the target equals a stored reference, draws the button pressed
 * while it does, and writes the reference into the target on a click. Target updates and new
 * references both run computeTargetEqualsReference() and store the result in
 * targetEqualsReference. Painting reads that flag and never compares the two objects itself. A
 * click does not set the flag: it goes through assignToTarget(), and the flag is computed again in
 * targetChanged().
 */
#include "Flox/ValueWidget/ObjectStateButton.h"

#include "Flox/Utilities/ImageButtonStyle.h"

namespace flox
{

ObjectStateButton::ObjectStateButton()
{
    for (auto* member : std::initializer_list<zek::Object*> { &referenceValue, &copyReferenceValue, &targetEqualsReference })
        member->setParent (this);

    style.set (new ImageButtonStyle(), false);
}

ObjectStateButton::~ObjectStateButton() = default;

//==============================================================================
bool ObjectStateButton::targetEquals (zek::Object* target, zek::Object* reference)
{
    if (target == nullptr || reference == nullptr)
        return false;

    // The class must be exactly ObjectOwnedPointer for the held objects to be compared. If either
    // pointer is empty, the general comparison below decides instead.
    if (target->getClass() == zek::ObjectOwnedPointerClass::getInstance())
    {
        auto* targetPointer = dynamic_cast<zek::ObjectOwnedPointer*> (target);
        auto* referencePointer = dynamic_cast<zek::ObjectOwnedPointer*> (reference);

        if (targetPointer != nullptr && referencePointer != nullptr
             && targetPointer->get() != nullptr && referencePointer->get() != nullptr)
            return targetPointer->get()->equals (*referencePointer->get());
    }

    // The classes are compared for identity, so a reference of a derived class does not match even
    // when its values agree.
    return reference->getClass() == target->getClass() && target->equals (*reference);
}

bool ObjectStateButton::computeTargetEqualsReference()
{
    return targetEquals (hasTarget() ? getTarget() : nullptr, referenceValue.get());
}

void ObjectStateButton::assignStateToTarget (const zek::Object& value)
{
    if (! hasTarget())
        return;

    assignToTarget (value, getSetDescription (value.toString()), nullptr);
}

//==============================================================================
void ObjectStateButton::initializeContent()
{
    ButtonBasedValueWidget::initializeContent();
    targetEqualsReference.setValue (computeTargetEqualsReference());
}

void ObjectStateButton::targetChanged()
{
    ButtonBasedValueWidget::targetChanged();
    targetEqualsReference.setValue (computeTargetEqualsReference());
    repaint();
}

void ObjectStateButton::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &copyReferenceValue)
    {
        // The reference is a clone, so later edits of the target leave it as it was. Fired before
        // initialization or without a target, the trigger leaves the old reference in place.
        if (isInitialized() && hasTarget())
            referenceValue.set (getTarget()->clone (nullptr), true);
    }
    else if (&variable == &targetEqualsReference)
    {
        repaint();
    }
    else if (&variable == &referenceValue)
    {
        targetEqualsReference.setValue (computeTargetEqualsReference());
    }

    ButtonBasedValueWidget::variableChanged (variable, changedObject);
}

void ObjectStateButton::paintButton (juce::Graphics& g, bool shownDown)
{
    // Calls the paint of ObjectValueWidget directly rather than that of the button base, so the
    // style is drawn here, with shownDown as its pressed state.
    ObjectValueWidget::paint (g);

    if (auto* s = style.get())
        s->paint (g, mouseOver.getValue(), shownDown, ! isEditable.getValue());
}

void ObjectStateButton::paint (juce::Graphics& g)
{
    paintButton (g, down.getValue() || targetEqualsReference.getValue());
}

void ObjectStateButton::clicked()
{
    auto* reference = referenceValue.get();

    // There is no test for equality: clicking a button that already looks pressed still assigns
    // the reference.
    if (! isInitialized() || ! isShown() || reference == nullptr || ! hasTarget())
        return;

    assignStateToTarget (*reference);
}

//==============================================================================
ObjectStateButtonClass::ObjectStateButtonClass()
    : CppClassOf ({ "ObjectValueWidget", false, { { "handlesNullTarget", "true" } },
                    { ZEK_VARIABLE (ObjectStateButton, style, "OwnedPointer(ButtonStyle)", false),
                      ZEK_VARIABLE (ObjectStateButton, referenceValue, "ObjectOwnedPointer", false),
                      ZEK_VARIABLE (ObjectStateButton, copyReferenceValue, "Trigger", false),
                      ZEK_VARIABLE (ObjectStateButton, targetEqualsReference, "Boolean", true) } })
{
}

} // namespace flox
