/*
 * Keeps a widget and its target in step in both directions. A change of the target pointer arrives
 * in variableChanged, which has the attachable follow it through updateTarget, while edits leave
 * through assignToTarget and the accessor. The free functions at the end differ only in how they
 * pick a class: by name, or by asking the look-and-feel about the target. They all finish in
 * instantiateValueWidget, which creates the widget, gives it its parent and only then its target.
 */
#include "Flox/Core/ObjectValueWidget.h"

#include "Flox/Core/FloxLookAndFeel.h"
#include "Zek/Atomic/Trigger.h"
#include "Zek/Standard/Color.h"

namespace flox
{

ObjectValueWidget::ObjectValueWidget()
{
    getTargetPointer().setParent (this);
}

ObjectValueWidget::ObjectValueWidget (zek::Object* initialTarget)
    : zek::Attachable (initialTarget)
{
    getTargetPointer().setParent (this);
}

ObjectValueWidget::~ObjectValueWidget()
{
    // The attachable goes after the widget part: stop hearing of the target before the widget's
    // own overrides are gone.
    detachFromAll();
}

//==============================================================================
zek::Class* ObjectValueWidget::getTargetClass()
{
    // The live target's own class wins over the declared attribute, so the answer can change
    // whenever the widget is pointed elsewhere.
    if (auto* target = getTarget())
        if (auto* cls = target->getClass())
            return cls;

    auto* objectClass = zek::findClass ("Object");

    if (auto* cls = getClass())
        return cls->getClassAttribute ("target", objectClass);

    return objectClass;
}

bool ObjectValueWidget::hasTargetClass (zek::Class* cls)
{
    // This compares identity, not inheritance: a class derived from the target class is refused.
    // The null test keeps a null cls from matching when getTargetClass itself finds nothing.
    return cls != nullptr && cls == getTargetClass();
}

bool ObjectValueWidget::handlesNullTarget()
{
    auto* cls = getClass();
    return cls != nullptr && cls->getBooleanAttribute ("handlesNullTarget", false);
}

//==============================================================================
void ObjectValueWidget::initializeContent()
{
    // The base part comes first, so that the content it sets up exists when the target is
    // synchronized.
    LegacyWidget::initializeContent();
    synchronizeTarget();
}

void ObjectValueWidget::attachVariables()
{
    LegacyWidget::attachVariables();
    // The target may have become reachable only now that the widget lies in a space.
    synchronizeTarget();
}

void ObjectValueWidget::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The address is compared, so only the attachable's own pointer counts as a retargeting;
    // changes of the widget's other variables go on to the base class.
    if (&variable == &getTargetPointer())
    {
        updateTarget();
        return;
    }

    LegacyWidget::variableChanged (variable, changedObject);
}

void ObjectValueWidget::computeDefaultSize (int& width, int& height)
{
    width = 80;
    height = 20;
}

void ObjectValueWidget::assignToTarget (const zek::Object& value, const juce::String& description, const zek::Object* startValue)
{
    auto* target = getTarget();

    if (target == nullptr)
        return;

    if (auto* accessor = getAccessor())
    {
        accessor->assign (*target, value, description, startValue);
        return;
    }

    // A temporary accessor is enough here, since it is needed only for the duration of this one
    // call.
    zek::Accessor plain;
    plain.assign (*target, value, description, startValue);
}

zek::Object* ObjectValueWidget::retainTargetBackup()
{
    auto* target = getTarget();

    if (target == nullptr)
        return nullptr;

    zek::Accessor plain;
    auto* accessor = getAccessor();
    auto* backup = (accessor != nullptr ? accessor : &plain)->createBackup (*target);

    // This reference is the caller's: whoever receives the backup must release it once, as
    // PercentageValueWidget does in releaseDragStartValue.
    if (backup != nullptr)
        backup->addReference();

    return backup;
}

//==============================================================================
ObjectValueWidgetClass::ObjectValueWidgetClass()
    : CppClassOf ({ "LegacyWidget", true, {}, {
        zek::VariableSpec { "ObjectWeakPointer", "target",
                            [] (zek::Object& o) -> zek::Object* { return &static_cast<ObjectValueWidget&> (o).getTargetPointer(); },
                            false } } })
{
}

//==============================================================================
ObjectValueWidget* instantiateValueWidget (zek::Class* valueWidgetClass, zek::Object* target, zek::Object* owner)
{
    // Callers pass on the result of a class lookup unchecked, so an unknown name or a
    // look-and-feel without a proposal ends here as null.
    if (valueWidgetClass == nullptr)
        return nullptr;

    auto* created = valueWidgetClass->createObject();

    if (created == nullptr)
        return nullptr;

    auto* widget = dynamic_cast<ObjectValueWidget*> (created);

    if (widget == nullptr)
    {
        // Counted at 0 and held by nothing: not a value widget, so nobody will take it.
        created->destroy();
        return nullptr;
    }

    // The parent is set before the target, because the accessor is looked for above the widget and
    // the first update may already need it. With a null target, a new widget that points at
    // nothing takes the updateTarget branch below.
    widget->setParent (owner);

    // Repointing the target variable updates the attachable (see variableChanged); a widget that
    // already points there is updated here instead.
    if (widget->getTarget() != target)
        widget->setTarget (target, false);
    else
        widget->updateTarget();

    return widget;
}

ObjectValueWidget* createValueWidgetByClassName (const juce::String& className, zek::Object* target, zek::Object* owner)
{
    return instantiateValueWidget (zek::findClass (className), target, owner);
}

ObjectValueWidget* createDefaultValueWidget (zek::Object* target, zek::Object* owner)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (target == nullptr || lookAndFeel == nullptr)
        return nullptr;

    return instantiateValueWidget (lookAndFeel->getDefaultValueWidgetClass (*target), target, owner);
}

ObjectValueWidget* createEditorWidget (zek::Object* target, zek::Object* owner)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (target == nullptr || lookAndFeel == nullptr)
        return nullptr;

    return instantiateValueWidget (lookAndFeel->getDefaultEditorClass (*target), target, owner);
}

ObjectValueWidget* createToolbarWidget (zek::Object* target, zek::Object* owner)
{
    auto* lookAndFeel = FloxLookAndFeel::getInstance();

    if (target == nullptr || lookAndFeel == nullptr)
        return nullptr;

    // The default widget is a fallback only for a missing toolbar class. When a class is proposed
    // but creates no value widget, the result is null and no default is tried.
    if (auto* toolbarClass = lookAndFeel->getToolbarWidgetClass (*target))
        return instantiateValueWidget (toolbarClass, target, owner);

    return createDefaultValueWidget (target, owner);
}

static bool derivesFrom (zek::Object* object, zek::Class* base)
{
    // Null on either side counts as not derived, so isColorObject and isTriggerObject can be
    // called without checking the object first.
    if (object == nullptr || base == nullptr)
        return false;

    auto* cls = object->getClass();
    return cls != nullptr && cls->inheritsFrom (base);
}

bool isColorObject (zek::Object* object)
{
    return derivesFrom (object, zek::ColorClass::getInstance());
}

bool isTriggerObject (zek::Object* object)
{
    return derivesFrom (object, zek::TriggerClass::getInstance());
}

} // namespace flox
