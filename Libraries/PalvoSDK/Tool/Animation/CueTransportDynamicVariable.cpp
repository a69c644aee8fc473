/*
 * Keeps two cue transports in step: the value this variable holds and the transport its link
 * points to. pushValueToLink sends state, position and a look-ahead to the linked transport, while
 * objectChanged copies that transport's edits back into the value. Both return at once while a
 * copy is under way and hold the same guard flag during their own, which is what stops an edit
 * from bouncing between the two.
 */
#include "PalvoSDK/Tool/Animation/CueTransportDynamicVariable.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Animation.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

namespace
{
    /** The dynamic variable's guard bits held for a scope: copies in either direction under way. */
    class CueDynamicVariableGuard
    {
    public:
        // The flag is set and cleared, not counted, so an inner scope on the same object would
        // clear it while the outer one still runs. Callers therefore test isSynchronising before
        // making a guard.
        explicit CueDynamicVariableGuard (zek::Object& o) : object (o)  { object.setFlag (zek::Object::dynamicVariableGuard, true); }
        ~CueDynamicVariableGuard()                                      { object.setFlag (zek::Object::dynamicVariableGuard, false); }
        CueDynamicVariableGuard (const CueDynamicVariableGuard&) = delete;
        CueDynamicVariableGuard& operator= (const CueDynamicVariableGuard&) = delete;

    private:
        zek::Object& object;
    };

    /** The frame number of the element at or above object; 0 when there is none. */
    juce::int32 findFrameNumber (zek::Object* object)
    {
        for (auto* o = object; o != nullptr; o = o->getParent())
            if (auto* element = dynamic_cast<Element*> (o))
                return (juce::int32) element->getFrameNumber();

        // Still differs from the -1 that a transport's lastSyncFrame holds before its first
        // synchronize.
        return 0;
    }
}

//==============================================================================
CueTransportDynamicVariable::CueTransportDynamicVariable()
{
    stillLookAhead.setParent (this);
    setClass (getStaticClass());
}

CueTransportDynamicVariable::~CueTransportDynamicVariable()
{
    // The bound transport must not call back into a dynamic variable that is going.
    detachFromAll();
}

zek::Class* CueTransportDynamicVariable::getValueClass()
{
    return CueTransport::getStaticClass();
}

void CueTransportDynamicVariable::pushValueToLink()
{
    if (isSynchronising())
        return;

    auto* target = dynamic_cast<CueTransport*> (getLink().get());
    auto* value = dynamic_cast<CueTransport*> (getValue());

    if (target == nullptr || value == nullptr || target == value)
        return;

    const CueDynamicVariableGuard guard (*this);
    CueTransportLookAhead* prediction = value->lookAhead.get();

    if (prediction == nullptr)
    {
        stillLookAhead.position.setValue (value->position.getValue(), zek::Notify::no);
        stillLookAhead.speed.setValue (SpeedFactor::normalSpeed, zek::Notify::no);
        stillLookAhead.running.setValue (false, zek::Notify::no);
        prediction = &stillLookAhead;
    }

    target->synchronize (value->getState(), value->position.getValue(), prediction, findFrameNumber (getParent()));
}

zek::Object* CueTransportDynamicVariable::copyForDefault (const zek::Object& object)
{
    auto* cls = StandalonePlayableCueTransport::getStaticClass();
    auto* created = cls != nullptr ? cls->createObject (nullptr) : nullptr;

    if (created != nullptr)
        object.copyTo (*created);

    return created;
}

void CueTransportDynamicVariable::objectChanged (zek::Object& viewed, zek::Object& changedObject)
{
    if (isSynchronising())
        return;

    auto* target = dynamic_cast<CueTransport*> (&viewed);
    auto* value = getValue();

    // Accepts calls only from the transport linked right now, and never copies a transport onto
    // itself.
    if (target == nullptr || target != getLink().get() || value == nullptr || value == target)
        return;

    // `timeBase` is matched by ancestry because the changed object may lie inside the option.
    // Other changes, such as `remainingTime`, which follows from length and position, are not
    // copied on their own.
    const bool followed = &changedObject == &target->state || &changedObject == &target->position
                       || &changedObject == &target->length || changedObject.isDescendantOf (target->timeBase, false);

    if (! followed)
        return;

    const CueDynamicVariableGuard guard (*this);
    const zek::VolatileTransactionScope transaction (*this);

    // A value that already has a class keeps it, so its more specific kind survives the copy.
    if (value->getClass() == nullptr)
        target->copyClassTo (*value);

    target->copyTo (*value);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CueTransportDynamicVariable)

CueTransportDynamicVariableClass::CueTransportDynamicVariableClass()
    : CppClassOf ({ "DynamicVariable(StandalonePlayableCueTransport)", false })
{
}

} // namespace palvo
