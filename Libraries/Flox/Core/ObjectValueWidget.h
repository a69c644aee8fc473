#pragma once

#include "Flox/Core/LegacyWidget.h"
#include "Zek/Core/ObjectCast.h"
#include "Zek/Pointer/Attachable.h"

namespace flox
{

//==============================================================================
/**
    A widget that shows and edits one value object, its target.

    The widget's reflected variable "target" is the attachable's weak pointer to the target: setting it
    (from code or from a widget description) moves the observation to the new target, after which every
    change of the target reaches targetChanged(). Edits go the other way only through the attachable's
    accessor, so that each becomes one undoable transaction with a readable description, or is applied
    without history while a continuous edit (a drag) is in progress.

    Message thread only, like every widget.
*/
class ObjectValueWidget : public LegacyWidget, public zek::Attachable
{
public:
    /** An empty target. */
    ObjectValueWidget();
    /** The target pointer starts on target; observation starts when the widget is initialized or
        attached, or on updateTarget(). */
    explicit ObjectValueWidget (zek::Object* target);
    ~ObjectValueWidget() override;

    //==============================================================================
    /** Whether the widget serves targets of cls: cls is the widget's target class. */
    virtual bool hasTargetClass (zek::Class* cls);
    /** The class attribute "handlesNullTarget" of the widget's class (false when absent): widgets that
        work without a target. */
    virtual bool handlesNullTarget();

    /** The class of the current target when it resolves, else the class attribute "target" of the
        widget's class, else "Object". */
    zek::Class* getTargetClass();

    //==============================================================================
    void initializeContent() override;
    void attachVariables() override;
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** 80 by 20 pixels. */
    void computeDefaultSize (int& width, int& height) override;

protected:
    /** Asks the accessor to give the target value: recorded as one undoable change named description,
        or applied without history when description is empty; with startValue (the target's value before
        a continuous edit) the whole edit becomes one change from it. Nothing without a target; a target
        that is not editable is left alone by the accessor. Without an accessor anywhere above the
        widget or in the current service, a plain accessor applies the change the same way. */
    void assignToTarget (const zek::Object& value, const juce::String& description, const zek::Object* startValue);

    /** A detached copy of the target's value made by the accessor, counted once (the caller releases it
        with releaseReference), or null without a target. */
    zek::Object* retainTargetBackup();
};

//==============================================================================
/**
    The typed value-widget base over the target's compiled class: an object value widget whose class
    is generated as "ValueWidget(T)" and carries T as its attribute "target".

    Only a target that is a Target counts: a target of another class is taken as no target at all,
    so updateTarget() calls neither targetChanged() nor editabilityChanged(), changes of that object
    do not reach targetChanged(), and it is not editable.
*/
template <class Target>
class ValueWidget : public ObjectValueWidget
{
public:
    ValueWidget() = default;
    explicit ValueWidget (Target* initialTarget) : ObjectValueWidget (initialTarget) {}

    /** The target when it resolves to a Target, else null. */
    Target* getTypedTarget()    { return zek::castObject<Target> (getTarget()); }

    /** The target resolves and is a Target. */
    bool hasTarget() override   { return getTypedTarget() != nullptr; }

    /** hasTarget() and the target is editable: a target of another class is not. */
    bool isTargetEditable()     { return hasTarget() && ObjectValueWidget::isTargetEditable(); }

    /** Changes of the observed object reach targetChanged() only while it is a Target. */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override
    {
        if (hasTarget())
            ObjectValueWidget::objectChanged (viewed, changedObject);
    }
};

/** The meta-class "ObjectValueWidget": abstract; declares the variable "target". */
class ObjectValueWidgetClass : public zek::CppClassOf<ObjectValueWidget, ObjectValueWidgetClass>
{
public:
    ObjectValueWidgetClass();
};

//==============================================================================
/** Creates a widget of valueWidgetClass under owner and points it at target, updating it at once;
    null when no class is given or it creates no value widget. */
ObjectValueWidget* instantiateValueWidget (zek::Class* valueWidgetClass, zek::Object* target, zek::Object* owner);
/** The class registered under className, instantiated as above; null when the name is not registered. */
ObjectValueWidget* createValueWidgetByClassName (const juce::String& className, zek::Object* target, zek::Object* owner);

/** The look-and-feel's default value-widget class for target, instantiated as above. Null without a
    target, when the installed look-and-feel is not a FloxLookAndFeel, or when it proposes no class. */
ObjectValueWidget* createDefaultValueWidget (zek::Object* target, zek::Object* owner);
/** The look-and-feel's editor class for target, instantiated as above; null as above. */
ObjectValueWidget* createEditorWidget (zek::Object* target, zek::Object* owner);
/** The look-and-feel's toolbar-widget class for target, else its default value widget; null as above. */
ObjectValueWidget* createToolbarWidget (zek::Object* target, zek::Object* owner);

/** The object's class derives from Color. */
bool isColorObject (zek::Object* object);
/** The object's class derives from Trigger. */
bool isTriggerObject (zek::Object* object);

} // namespace flox
