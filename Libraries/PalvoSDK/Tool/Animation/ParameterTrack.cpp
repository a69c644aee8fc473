/*
 * Drives one target parameter from a function of an input position, with the position of a cue
 * transport as a special case. An ordinary target has the function's value written into it. A
 * transport position goes through the track's look-ahead instead, which maps the enclosing cue's
 * prediction through the same function, so present position, future position and speed come from
 * one source. The rest splits a track, relates it to its element and canvas, and supplies the key
 * hooks and the template classes that expose its two variables.
 */
#include "PalvoSDK/Tool/Animation/ParameterTrack.h"

#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/ElementTrack.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Tool/Function/Function.h"
#include "PalvoSDK/Tool/Function/KeyframeFunction.h"
#include "PalvoSDK/Tool/Function/PositionedKey.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Core/Accessor.h"

namespace palvo
{

namespace
{
    /** The slope of a position track's function is measured over this step of its input. */
    constexpr double positionTrackSlopeStep = 0.001;
}

//==============================================================================
PositionTrackCueTransportLookAhead::PositionTrackCueTransportLookAhead() = default;
PositionTrackCueTransportLookAhead::~PositionTrackCueTransportLookAhead() = default;

ParameterTrack* PositionTrackCueTransportLookAhead::getTrack() const
{
    // The parent is the track because ParameterTrack's constructor makes itself the parent of its
    // look-ahead; under another parent the cast gives null.
    return dynamic_cast<ParameterTrack*> (getParent());
}

double PositionTrackCueTransportLookAhead::getPositionAt (double deltaTime)
{
    const auto sourcePosition = DecoratorCueTransportLookAhead::getPositionAt (deltaTime);
    auto* track = getTrack();
    auto* function = track != nullptr ? track->getFunction() : nullptr;

    if (function == nullptr)
        return 0.0;

    // With a function that doubles its input, a source position of 2 gives 4 here. A value that
    // cannot be computed counts as 0.
    zek::Seconds position;
    return function->computeValue (sourcePosition, position) ? position.getValue() : 0.0;
}

double PositionTrackCueTransportLookAhead::getSpeed()
{
    const auto sourceSpeed = DecoratorCueTransportLookAhead::getSpeed();
    const auto y = DecoratorCueTransportLookAhead::getPositionAt (0.0);
    auto* track = getTrack();
    auto* function = track != nullptr ? track->getFunction() : nullptr;
    // By the chain rule the speed is the source speed times the function's slope. If the function
    // gives 4 at y = 2 and 4.002 at 2.001, the factor is 0.002 / 0.001 = 2, and a source speed of
    // 1.5 becomes 3. The factor stays 1 without a function or when either sample fails.
    auto factor = 1.0;
    double here = 0.0, ahead = 0.0;

    if (function != nullptr
         && function->computeScalar (y, here)
         && function->computeScalar (y + positionTrackSlopeStep, ahead))
        factor = (ahead - here) / positionTrackSlopeStep;

    return sourceSpeed * factor;
}

PALVO_DEFINE_STATIC_CLASS (PositionTrackCueTransportLookAhead)

PositionTrackCueTransportLookAheadClass::PositionTrackCueTransportLookAheadClass()
    : CppClassOf ({ "DecoratorCueTransportLookAhead", false })
{
}

//==============================================================================
ParameterTrack::ParameterTrack()
{
    // The look-ahead relies on this parent link to find its track, and getCanvasOfChild climbs the
    // same links from inside the function.
    for (auto* variable : std::initializer_list<zek::Object*> { &targetParameter, &function, &lookAhead })
        variable->setParent (this);
}

ParameterTrack::~ParameterTrack() = default;

zek::Object* ParameterTrack::getTargetParameter() const
{
    return const_cast<zek::ObjectWeakPointer&> (targetParameter).get();
}

Function* ParameterTrack::getFunction() const
{
    return dynamic_cast<Function*> (function.get());
}

bool ParameterTrack::isPositionTrack() const
{
    auto* target = getTargetParameter();
    auto* transport = target != nullptr ? dynamic_cast<CueTransport*> (target->getParent()) : nullptr;
    // The address is compared, so a track on another variable of the same transport counts as an
    // ordinary track.
    return transport != nullptr && target == &transport->position;
}

// x matters to an ordinary target alone: a position track takes its input from the enclosing cue's
// look-ahead. In turn, state is passed on by a position track and unused by an ordinary one.
void ParameterTrack::apply (double x, int state)
{
    auto* target = getTargetParameter();
    auto* trackFunction = getFunction();

    if (target == nullptr || trackFunction == nullptr)
        return;

    if (isPositionTrack())
    {
        // The animated cue follows the timeline through this track's look-ahead, so that whoever
        // reads its transport can also ask where it will be.
        Cue* owner = nullptr;

        for (auto* ancestor = getParent(); ancestor != nullptr && owner == nullptr; ancestor = ancestor->getParent())
            owner = dynamic_cast<Cue*> (ancestor);

        if (owner == nullptr)
            return;

        // The source is set on each call, since it belongs to the nearest cue now enclosing the
        // track, and before getPositionAt, which reads through it.
        lookAhead.sourceLookAhead.set (owner->transport.lookAhead.get(), true);

        const auto frameNumber = getFrameNumber();
        const auto position = lookAhead.getPositionAt (0.0);
        auto& transport = *static_cast<CueTransport*> (target->getParent());
        transport.synchronize (state, position, &lookAhead, (juce::int32) frameNumber);
        return;
    }

    const zek::VolatileTransactionScope volatileScope (*target);
    trackFunction->computeValue (x, *target);
}

// Cuts the track into this one and a new tail on the same target. With an input range of 1 to 10,
// a cut at 10 or later returns without a tail and a cut at 4 makes one; a cut at 1 or earlier also
// makes one but sets allAfterCut, since low >= cut.
ParameterTrack::Split ParameterTrack::splitAt (double cut, double defaultEnd)
{
    Split split;
    auto* trackFunction = getFunction();

    if (trackFunction == nullptr)
    {
        split.allAfterCut = true;
        return split;
    }

    double low = 0.0, high = defaultEnd;

    if (! trackFunction->getInputRange (low, high))
    {
        // A failed getInputRange may have written to its arguments, so the range is put back to 0
        // to defaultEnd.
        low = 0.0;
        high = defaultEnd;
    }

    if (cut >= high)
        return split;

    split.allAfterCut = low >= cut;

    auto* trackClass = getClass();
    auto* functionClass = trackFunction->getClass();
    // The new track and its function stay in unique_ptrs until both are known to be good, so a
    // failure frees whatever was made and leaves this track's function uncut.
    std::unique_ptr<zek::Object> made (trackClass != nullptr ? trackClass->createObject() : nullptr);
    auto* tail = dynamic_cast<ParameterTrack*> (made.get());
    std::unique_ptr<zek::Object> tailFunction (functionClass != nullptr ? functionClass->createObject() : nullptr);

    if (tail == nullptr || dynamic_cast<Function*> (tailFunction.get()) == nullptr)
    {
        jassertfalse;   // a track or function class that makes no instance of itself cannot be split
        split.allAfterCut = false;
        return split;
    }

    made.release();
    split.tail.reset (tail);
    tail->targetParameter.set (getTargetParameter(), true);
    auto* newFunction = static_cast<Function*> (tailFunction.release());
    tail->function.set (newFunction, true);
    // The function is cut last, once the tail already owns the object that receives the other
    // part.
    trackFunction->splitAt (cut, *newFunction);
    return split;
}

ElementTrack* ParameterTrack::findParentTrack()
{
    auto* target = getTargetParameter();
    auto* parent = getParent();
    // The timeline is sought two levels up, because the track's direct parent is expected to be a
    // container inside the timeline.
    auto* timeline = parent != nullptr ? dynamic_cast<TimelineCue*> (parent->getParent()) : nullptr;

    if (target == nullptr || timeline == nullptr)
        return nullptr;

    auto* element = dynamic_cast<Element*> (findElement (*target));
    return element != nullptr ? timeline->findElementTrack (*element) : nullptr;
}

//==============================================================================
void ParameterTrack::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (&variable == &function && isRunningInRenderingService() && isAttached())
    {
        if (auto* held = dynamic_cast<Element*> (function.get()))
        {
            // A track that may not be edited keeps its function from being edited, and gives it back
            // when it may be edited again.
            const auto own = editable.getValue();
            const auto functions = held->editable.getValue();

            // Writing only on a mismatch means a repeat with the same values changes nothing. With
            // the track at 0 and the function at 1, the function goes to 0; a function value other
            // than 0 or 1 is left alone.
            if (own != 0 && functions == 0)
                held->editable.setValue (1);
            else if (own == 0 && functions == 1)
                held->editable.setValue (0);
        }
    }

    DefaultCanvasProvider::variableChanged (variable, changedObject);
}

void ParameterTrack::declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    declarator.declareDependency (const_cast<zek::ObjectWeakPointer&> (targetParameter));
    DefaultCanvasProvider::declareVariableDependencies (declarator);
}

juce::String ParameterTrack::getDefaultName() const
{
    auto* target = getTargetParameter();

    if (target == nullptr)
        return "<Disconnected Track>";

    auto name = target->getName();

    // A target named Opacity on an element named Box gives "Track Box Opacity"; without an element
    // it is "Track Opacity".
    if (auto* element = dynamic_cast<Element*> (findElement (*target)))
        name = element->getName() + " " + name;

    return "Track " + name;
}

Canvas* ParameterTrack::getCanvasOfChild (zek::Object& child)
{
    auto* target = getTargetParameter();
    auto* held = function.get();

    // The climb tells whether the child lies inside the held function. Such a child gets the
    // canvas of the animated element; another one, such as the look-ahead, gets the default.
    if (target != nullptr && held != nullptr)
        for (auto* object = &child; object != nullptr && object != this; object = object->getParent())
            if (object == held)
                return &getElementCanvas (*target);

    return DefaultCanvasProvider::getCanvasOfChild (child);
}

PALVO_DEFINE_STATIC_CLASS (ParameterTrack)

//==============================================================================
namespace
{
    zek::Object* findParameterTrackOfKey (PositionedKey& key)
    {
        for (auto* ancestor = key.getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
            if (auto* track = dynamic_cast<ParameterTrack*> (ancestor))
                return track;

        return nullptr;
    }

    // One function answers for every kind of track.
    zek::ObjectOwnedVector* getKeysOfTrack (zek::Object& track)
    {
        if (auto* elementTrack = dynamic_cast<ElementTrack*> (&track))
            return &elementTrack->blocks;

        // A parameter track has keys only while its function is a KeyframeFunction; with another
        // function the answer is null.
        if (auto* parameterTrack = dynamic_cast<ParameterTrack*> (&track))
            if (auto* keyframes = dynamic_cast<KeyframeFunction*> (parameterTrack->getFunction()))
                return &keyframes->keyframes;

        return nullptr;
    }
}

void installParameterTrackKeyHooks()
{
    positionedKeyTrackHooks::findParameterTrack.install (findParameterTrackOfKey);
    positionedKeyTrackHooks::getTrackKeys.install (getKeysOfTrack);
}

void removeParameterTrackKeyHooks()
{
    positionedKeyTrackHooks::findParameterTrack.remove (findParameterTrackOfKey);
    positionedKeyTrackHooks::getTrackKeys.remove (getKeysOfTrack);
}

//==============================================================================
ParameterTrackClass::ParameterTrackClass()
    : CppClassOf ({ "Element", true, { { "displayInElementTree", "false" } } })
{
}

zek::Class* ParameterTrackClassGenerator::ParameterTrackClass::getBaseClass()
{
    return resolveClassExpression ("ParameterTrack");
}

zek::Object* ParameterTrackClassGenerator::ParameterTrackClass::createInstance()
{
    // Whatever input and output are, the instance has the same C++ type; the difference lies in
    // the meta-class.
    return new ParameterTrack();
}

void ParameterTrackClassGenerator::ParameterTrackClass::declareVariables (zek::ExecutionContext& context)
{
    // The order of these rows fixes the indices that getVariable answers, so the two have to
    // change together.
    const zek::VariableSpec specs[] =
    {
        ZEK_VARIABLE (ParameterTrack, targetParameter, "WeakPointer(output)", true, { { "advanced", "true" } }),
        ZEK_VARIABLE (ParameterTrack, function, "OwnedPointer(Function({input=input, output=output}))", false,
                      { { "propagateChildrenChanges", "true" } }),
    };

    for (const auto& spec : specs)
        declareVariable (context, spec.typeExpression, spec.name, spec.readOnly, zek::parseVariableAttributes (*this, context, spec));
}

zek::Object* ParameterTrackClassGenerator::ParameterTrackClass::getVariable (zek::Object& object, int index)
{
    if (auto* track = dynamic_cast<ParameterTrack*> (&object))
    {
        // Inherited variables come first: with 5 of them, index 5 gives targetParameter and 6
        // gives function, while a lower index turns negative and falls through to the base class.
        switch (index - getNumInheritedVariables())
        {
            case 0: return &track->targetParameter;
            case 1: return &track->function;
            default: break;
        }
    }

    return Class::getVariable (object, index);
}

std::unique_ptr<zek::TemplateGeneratedClass> ParameterTrackClassGenerator::createClass()
{
    return std::make_unique<ParameterTrackClass>();
}

void ParameterTrackClassGenerator::declareParameters (zek::ExecutionContext&)
{
    // These names have to match the ones used in the type expressions of declareVariables.
    addParameter ("input", "Object");
    addParameter ("output", "Object");
}

} // namespace palvo
