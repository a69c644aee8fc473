/*
 * Applies one piece of footage to the targets of an automation target: at a local time it requests
 * loading, writes the activation, sets the intensity and synchronizes the transport.
 * Footage::apply is the entry point and hands the time to its three parts, the activation first
 * because it needs the time before clamping. The parts share no state with one another; what they
 * drive is found through the nearest variable named "target" above the footage. The transport's
 * length is mirrored into targetLength by observation, so that a change of it reaches the position
 * part. Splitting copies the whole footage to the tail and then adjusts both sides of the cut.
 */
#include "PalvoSDK/Tool/Animation/Footage.h"

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/PluginClassNames.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/AnimationEnumerations.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/ElementAutomationTarget.h"
#include "Zek/Core/Accessor.h"

#include <cmath>

namespace palvo
{

namespace
{
    /** The automation target named "target" on start or on its nearest ancestor that has one. */
    ElementAutomationTarget* findFootageAutomationTarget (const zek::Object* start)
    {
        for (auto* object = start; object != nullptr; object = object->getParent())
        {
            // A variable named "target" of another type does not end the search; the climb goes on
            // to the parent.
            if (auto* found = dynamic_cast<ElementAutomationTarget*> (object->findVariable ("target")))
                return found;

            // The default instance root itself has already been tried here; its parents are not.
            if (object->isDefaultInstanceRoot())
                break;
        }

        return nullptr;
    }

    /** The option's value as a real, or fallback without one. */
    double getFootageOptionValue (const zek::ObjectOption& option, double fallback)
    {
        auto* value = dynamic_cast<zek::Real*> (option.getValue());
        return value != nullptr ? value->getValue() : fallback;
    }

    // Writes the number alone and leaves the option's enabled flag as it is, so callers switch
    // that separately. An option without a real value stays untouched.
    void setFootageOptionValue (zek::ObjectOption& option, double newValue)
    {
        if (auto* value = dynamic_cast<zek::Real*> (option.getValue()))
            value->setValue (newValue);
    }

    /** An enumeration write that signals a change only when the value differs. */
    void writeFootageActivation (zek::ActivationState& state, juce::int64 value)
    {
        if (state.getValue() != value)
            state.setValue (value);
    }

    /** The shape's value of x, or x itself while the pointer holds no shape. */
    double applyFootageShape (const zek::OwnedPointer<FunctionShape>& shape, double x)
    {
        if (auto* function = const_cast<zek::OwnedPointer<FunctionShape>&> (shape).get())
            return function->compute (x);

        return x;
    }
}

//==============================================================================
OpacityEaseParameters::OpacityEaseParameters()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &length, &shape })
        variable->setParent (this);

    length.setValue (1.0, zek::Notify::no);
    shape.setFlag (zek::Object::propagateChildrenChanges);
}

OpacityEaseParameters::~OpacityEaseParameters() = default;

// The fade as a factor over the time x since its start: 0 before it, the shape of x / length
// within it, 1 from its end on. With a length of 2 and a linear shape, x = 0.5 gives 0.25.
// FootageIntensity::compute uses it for the fade out as well, by passing the time left to the end.
double OpacityEaseParameters::compute (double x) const
{
    // Also a NaN time: nothing of the fade has happened.
    if (! (x >= 0.0))
        return 0.0;

    const auto fadeLength = length.getValue();

    // A length of 0 or below ends here, which keeps the division below from a divisor of 0.
    if (x >= fadeLength)
        return 1.0;

    return applyFootageShape (shape, x / fadeLength);
}

//==============================================================================
FootageActivation::FootageActivation()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &automateActivation, &preload, &unload, &activate, &deactivate })
        variable->setParent (this);

    automateActivation.setValue (true, zek::Notify::no);
    activate.setValue (true, zek::Notify::no);
    deactivate.setValue (true, zek::Notify::no);

    // Presets the amounts to one second without enabling the options, as the class's defaults
    // declare them.
    for (auto* option : { &preload, &unload })
        if (auto* value = dynamic_cast<zek::Real*> (option->getValue()))
            value->setValue (1.0, zek::Notify::no);
}

FootageActivation::~FootageActivation() = default;

bool FootageActivation::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &automateActivation)
    {
        // Declared before the value is read, so that the dependency is known whichever way the
        // answer goes. The switch itself is exempt from the test above, since otherwise it could
        // not be turned on again.
        declarator.declareDependency (const_cast<zek::Boolean&> (automateActivation));

        if (! automateActivation.getValue())
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

// In the states ready and finalized the settings alone decide and t is ignored; in any other state
// the activation follows t. Here t may lie before 0 or beyond length, and both cases matter, so
// the caller must not clamp it first.
void FootageActivation::apply (int state, double t, double length,
                               zek::ActivationState& loadingState, zek::ActivationState& activationState)
{
    // The loading requests go to the element that owns the loading state. When the parent is not
    // an Element they are dropped, while the activation is still written.
    auto* element = dynamic_cast<Element*> (loadingState.getParent());

    const auto requestLoaded = [element] (bool loaded)
    {
        if (element != nullptr)
            element->requestLoaded (loaded);
    };

    const auto preloads = preload.isEnabled();
    const auto unloads = unload.isEnabled();

    if (state == AnimationState::ready)
    {
        // With preload the element is to be loaded later, so it is released now. With unload alone
        // nothing would load it later, so it has to be loaded from the beginning. With neither,
        // loading is left alone.
        if (preloads)       requestLoaded (false);
        else if (unloads)   requestLoaded (true);

        // The same reasoning for the activation: one that will be switched on starts inactive, one
        // that will only be switched off starts active, and with neither setting the value is not
        // touched.
        if (activate.getValue())            writeFootageActivation (activationState, zek::ActivationState::inactive);
        else if (deactivate.getValue())     writeFootageActivation (activationState, zek::ActivationState::active);
        return;
    }

    if (state == AnimationState::finalized)
    {
        // The mirror image of the ready state: unload releases the element, while preload alone
        // leaves it loaded because nothing was asked to release it.
        if (unloads)        requestLoaded (false);
        else if (preloads)  requestLoaded (true);

        if (deactivate.getValue())          writeFootageActivation (activationState, zek::ActivationState::inactive);
        else if (activate.getValue())       writeFootageActivation (activationState, zek::ActivationState::active);
        return;
    }

    // Requested at whatever t, also after the end; releasing is left to the finalized state.
    if (preloads)
        requestLoaded (true);

    // The start belongs to the footage and the end does not: with a length of 10, t = 0 activates
    // and t = 10 deactivates. A NaN time fails all three tests and so leaves the activation
    // unchanged, which is why the last branch repeats its condition.
    if (t < 0.0)
    {
        if (activate.getValue())
            writeFootageActivation (activationState, zek::ActivationState::inactive);
    }
    else if (t < length)
    {
        if (activate.getValue())
            writeFootageActivation (activationState, zek::ActivationState::active);
    }
    else if (t >= length)
    {
        if (deactivate.getValue())
            writeFootageActivation (activationState, zek::ActivationState::inactive);
    }
}

double FootageActivation::getPreloadTime() const
{
    // Counts as 0 while the activation is not automated, while the option is off, or when it holds
    // no real value.
    return automateActivation.getValue() && preload.isEnabled() ? getFootageOptionValue (preload, 0.0) : 0.0;
}

double FootageActivation::getUnloadTime() const
{
    return automateActivation.getValue() && unload.isEnabled() ? getFootageOptionValue (unload, 0.0) : 0.0;
}

// Works on the head; tail must already be a copy of it, as Footage::splitAt provides. Dropping the
// unload of the head and the preload of the tail keeps the element from being released and loaded
// again at the cut.
void FootageActivation::splitAt (FootageActivation& tail)
{
    unload.enabled.setValue (false);
    tail.preload.enabled.setValue (false);

    // A head that does not deactivate leaves the element active. A tail that still activated would
    // write inactive in its ready state and at its negative times, switching the element off while
    // the head runs.
    if (! deactivate.getValue())
        tail.activate.setValue (false);
}

//==============================================================================
FootageIntensity::FootageIntensity()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &automateIntensity, &fadeIn, &fadeOut, &minimum, &maximum })
        variable->setParent (this);

    automateIntensity.setValue (true, zek::Notify::no);
    maximum.setValue (1.0, zek::Notify::no);
}

FootageIntensity::~FootageIntensity() = default;

zek::Object* FootageIntensity::findVariable (const juce::String& name) const
{
    // "level" is a second name for maximum.
    if (name == "level")
        return const_cast<zek::Percentage*> (&maximum);

    return zek::Object::findVariable (name);
}

bool FootageIntensity::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable != &automateIntensity)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (automateIntensity));

        if (! automateIntensity.getValue())
            return false;
    }

    return zek::Object::isVariableEditable (variable, declarator);
}

// Takes the smaller of the two fades and maps it from 0..1 to minimum..maximum. With a length of
// 10, linear fades of 2 in and 4 out, and a range of 0.2 to 1, t = 9 gives in = 1 and out = 0.25,
// hence 0.2 + 0.8 × 0.25 = 0.4. The result is not limited to 0..1 here; Footage::apply does that.
double FootageIntensity::compute (double t, double length) const
{
    // Stands in for a missing fade, so that without fades the value is maximum from 0 to length,
    // both ends included, and minimum outside and at a NaN time.
    const auto inside = (t >= 0.0 && t <= length) ? 1.0 : 0.0;

    // An enabled option can still yield no parameters, which counts as no fade.
    auto* fadeOutParameters = fadeOut.isEnabled() ? fadeOut.getTypedValue() : nullptr;
    auto* fadeInParameters = fadeIn.isEnabled() ? fadeIn.getTypedValue() : nullptr;

    const auto out = fadeOutParameters != nullptr ? fadeOutParameters->compute (length - t) : inside;
    const auto in = fadeInParameters != nullptr ? fadeInParameters->compute (t) : inside;
    const auto k = juce::jmin (out, in);

    const auto low = minimum.getValue();
    return low + (maximum.getValue() - low) * k;
}

// Times are relative to the start of the footage. A fade adds its inner end only when it is
// shorter than the footage: a length of 10 with fades of 2 in and 3 out gives 0, 2, 7 and 10.
// Coinciding times merge in the set.
void FootageIntensity::collectKeyTimes (double length, std::set<double>& times) const
{
    times.insert (0.0);

    if (auto* parameters = fadeIn.isEnabled() ? fadeIn.getTypedValue() : nullptr)
        if (length > parameters->length.getValue())
            times.insert (parameters->length.getValue());

    if (auto* parameters = fadeOut.isEnabled() ? fadeOut.getTypedValue() : nullptr)
        if (length > parameters->length.getValue())
            times.insert (length - parameters->length.getValue());

    times.insert (length);
}

// The fade in stays with the head and the fade out with the tail, so that no fade runs to the
// minimum at the cut.
void FootageIntensity::splitAt (FootageIntensity& tail)
{
    fadeOut.enabled.setValue (false);
    tail.fadeIn.enabled.setValue (false);
}

//==============================================================================
FootagePosition::FootagePosition()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &shape, &targetTransport })
        variable->setParent (this);

    shape.setFlag (zek::Object::propagateChildrenChanges);
}

FootagePosition::~FootagePosition()
{
    observedLength = nullptr;
}

zek::Object* FootagePosition::findVariable (const juce::String& name) const
{
    // "shift" is a second name for offset.
    if (name == "shift")
        return const_cast<zek::Percentage*> (&offset);

    return CuePlayParameters::findVariable (name);
}

void FootagePosition::observeTargetLength()
{
    // The former length is detached before another is attached, so at most one transport length is
    // observed at a time.
    if (observedLength != nullptr)
    {
        zek::View::detach (*observedLength);
        observedLength = nullptr;
    }

    if (auto* transport = targetTransport.get())
    {
        observedLength = &transport->length;
        zek::View::attach (*observedLength);
    }
}

void FootagePosition::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Observation and targetLength are brought up to date before the base class handles the
    // change, so that its handling already finds the length of the new transport.
    if (&variable == &targetTransport)
    {
        observeTargetLength();
        updateTargetLength();
    }

    CuePlayParameters::variableChanged (variable, changedObject);
}

void FootagePosition::objectChanged (zek::Object& object, zek::Object& changedObject)
{
    if (observedLength != nullptr && &object == observedLength)
        updateTargetLength();

    CuePlayParameters::objectChanged (object, changedObject);
}

void FootagePosition::objectDeleted (zek::Object& object)
{
    // Forgets a length that is being deleted; otherwise the next observeTargetLength would detach
    // from an object that no longer exists.
    if (&object == observedLength)
        observedLength = nullptr;

    CuePlayParameters::objectDeleted (object);
}

bool FootagePosition::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! CuePlayParameters::isVariableEditable (variable, declarator))
        return false;

    // Stays editable while it is off, since otherwise the automation could not be turned on again.
    // The remaining variables depend on it below.
    if (&variable == &automateTransport)
        return true;

    declarator.declareDependency (const_cast<zek::Boolean&> (automateTransport));
    return automateTransport.getValue();
}

bool FootagePosition::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &launchMode || &variable == &targetTransport)
        return false;

    // The play parameters hide it; a footage shows whether it drives the transport at all.
    if (&variable == &automateTransport)
        return zek::Object::isVariableVisible (variable, declarator);

    return CuePlayParameters::isVariableVisible (variable, declarator);
}

zek::Object* FootagePosition::getTimeBase (zek::Object&)
{
    if (auto* transport = targetTransport.get())
        return transport->timeBase.getValue();

    return nullptr;
}

//==============================================================================
double FootagePosition::computeProgress (double t) const
{
    // Progress is t / duration plus the offset: looping keeps the fraction, otherwise it stops at
    // 1. With a duration of 4 and an offset of 0.25, t = 5 gives 1.5, hence 0.5 when looping and 1
    // when not.
    const auto start = offset.getValue();

    if (t < 0.0)
        return start;

    const auto duration = getDuration();

    // Avoids a division by 0; a footage without duration stands at its offset.
    if (duration == 0.0)
        return start;

    const auto x = t / duration + start;

    // A pass that is exactly complete wraps to 0 here. computeTransportPositionInCycle exists for
    // callers that need the end of the pass instead.
    if (looping.getValue())
        return x - std::trunc (x);

    return juce::jmin (x, 1.0);
}

// Maps progress to a place between in (0) and out (1). The ping-pong modes cover the range there
// and back in one pass: at 0.9 pingPong gives 0.2 and reversePingPong 0.8. An unknown mode stays
// at 0.
double FootagePosition::applyPlayMode (int mode, double x) noexcept
{
    switch (mode)
    {
        case CuePlayMode::forward:          return x;
        case CuePlayMode::backward:         return 1.0 - x;
        case CuePlayMode::pingPong:         return x < 0.5 ? 2.0 * x : 2.0 * (1.0 - x);
        case CuePlayMode::reversePingPong:  return x < 0.5 ? 1.0 - 2.0 * x : 1.0 - 2.0 * (1.0 - x);
        default:                            return 0.0;
    }
}

// Chains progress, play mode and shape, then maps the result to the range from in to out. With in
// = 2, out = 10, pingPong and a linear shape, a progress of 0.75 becomes 0.5 and so the position
// 6. For an unbounded out, neither offset, play mode, shape nor length has an effect.
double FootagePosition::computeTransportPosition (double t, double length) const
{
    const auto inPoint = getIn();
    const auto outPoint = getOut();

    // An unbounded target runs on at the speed; there is no cycle to map.
    if (outPoint == unbounded)
        return t * getSpeed() + inPoint;

    // The arguments of clamp are low, high, value. Before 0 the position stands where the footage
    // starts, and beyond length where it ends.
    const auto progress = computeProgress (clamp (0.0, length, t));
    const auto e = applyFootageShape (shape, applyPlayMode (static_cast<int> (playMode.getValue()), progress));

    return inPoint + (outPoint - inPoint) * e;
}

// The position as seen from one given pass, counted from 0. With a duration of 4, no offset and t
// = 8, cycle 1 gives 8 / 4 - 1 = 1, the end of that pass, where computeProgress would already be
// back at 0.
double FootagePosition::computeTransportPositionInCycle (double t, juce::uint32 cycle, double length) const
{
    const auto duration = getDuration();

    // Without looping or a finite duration there are no passes to tell apart, so cycle is ignored.
    if (getOut() == unbounded || ! looping.getValue() || duration == 0.0 || ! std::isfinite (duration))
        return computeTransportPosition (t, length);

    // Progress counted from the cycle's own start, so that its end stays 1 instead of wrapping to 0.
    const auto x = clamp (0.0, length, t) / duration + offset.getValue() - static_cast<double> (cycle);
    // A time outside the given pass stands at that pass's start or end.
    const auto progress = clamp (0.0, 1.0, x);
    const auto e = applyFootageShape (shape, applyPlayMode (static_cast<int> (playMode.getValue()), progress));
    const auto inPoint = getIn();

    return inPoint + (getOut() - inPoint) * e;
}

// Only the sign depends on the progress, turning at 0.5 as in applyPlayMode. The shape is not
// taken into account, so this is the nominal speed and not the slope of computeTransportPosition.
double FootagePosition::computeDirectedSpeed (double t, double length) const
{
    const auto s = getSpeed();
    const auto progress = computeProgress (clamp (0.0, length, t));

    switch (playMode.getValue())
    {
        case CuePlayMode::forward:          return s;
        case CuePlayMode::backward:         return -s;
        case CuePlayMode::pingPong:         return progress < 0.5 ? s : -s;
        case CuePlayMode::reversePingPong:  return progress < 0.5 ? -s : s;
        default:                            return 0.0;
    }
}

juce::uint32 FootagePosition::getCycleCount (double t) const
{
    const auto duration = getDuration();

    // Nothing cycles without a finite duration: one pass that never ends.
    if (duration == 0.0 || ! std::isfinite (duration) || duration >= unbounded)
        return 1;

    // Counts the passes begun: t / duration = 2.25 gives 3.01 and so 3, exactly 2 gives 2, and 0
    // gives 0. The added 0.01 disappears in the conversion to an integer. The offset does not
    // enter the count.
    const auto cycles = std::ceil (t / duration) + 0.01;

    // Before the start (or at a NaN time) no cycle has begun; beyond what the count holds it stays
    // at its largest value instead of an undefined conversion.
    if (! (cycles >= 0.0))
        return 0;

    if (cycles >= static_cast<double> (std::numeric_limits<juce::uint32>::max()))
        return std::numeric_limits<juce::uint32>::max();

    return static_cast<juce::uint32> (cycles);
}

//==============================================================================
void FootagePosition::updateTargetLength()
{
    auto* transport = targetTransport.get();
    // 0 stands for no transport; splitAt reads it as an end that is not known.
    targetLength.setValue (transport != nullptr ? transport->length.getValue() : 0.0);
}

// True when the footage does not dictate a length: it does not drive a transport, there is none to
// drive, it loops, or its speed is 0 and it would never reach an end.
bool FootagePosition::isLengthFree() const
{
    if (! automateTransport.getValue())
        return true;

    // The search starts at the parent, so a position part that stands alone finds no target and
    // its length is free.
    auto* target = findFootageAutomationTarget (getParent());

    if (target == nullptr || target->transport.get() == nullptr)
        return true;

    return looping.getValue() || getSpeed() == 0.0;
}

void FootagePosition::declareLengthDependencies (zek::VariableDependenciesDeclarator& declarator) const
{
    auto& self = const_cast<FootagePosition&> (*this);

    declarator.declareDependency (self.looping);
    declarator.declareDependency (self.automateTransport);
    declarator.declareDependency (self.speed);
    declarator.declareDependency (self.targetLength);

    if (auto* outValue = self.out.getValue())
        declarator.declareDependency (*outValue);
}

// A plain forward pass is cut by moving out and in to the transport position at c0: with in = 2,
// out = 10, a duration of 8 and a linear shape, c0 = 3 gives 5 for both. With another play mode,
// looping or an offset, in and out stay as they are and the tail resumes through its offset.
void FootagePosition::splitAt (double c0, double length, FootagePosition& tail)
{
    // Has to be taken before out is written below, because the computation reads out.
    const auto c = computeTransportPosition (c0, length);
    const auto plainForward = playMode.getValue() == CuePlayMode::forward && ! looping.getValue() && offset.getValue() == 0.0;

    if (plainForward)
    {
        const auto served = targetLength.getValue();
        setFootageOptionValue (out, c);
        // The out point is needed only when the cut lies before the transport's end. Within 1e-9
        // of that end it is switched off; with an unknown or unbounded length it stays on.
        out.enabled.setValue (served == 0.0 || served == unbounded || served - c > 1.0e-9);
    }

    // In the plain case the head's out has already moved, so this progress no longer describes the
    // cut; the block below replaces it with 0.
    tail.offset.setValue (clamp (0.0, 1.0, computeProgress (c0)));

    if (plainForward)
    {
        setFootageOptionValue (tail.in, c);
        // A cut at transport position 0 needs no in point.
        tail.in.enabled.setValue (c != 0.0);
        tail.offset.setValue (0.0);
    }
}

void FootagePosition::collectKeyTimes (double t, std::set<double>& times) const
{
    const auto duration = getDuration();
    // A ping-pong pass changes direction halfway, so its turning points lie half a duration apart.
    const auto cycle = isPingPong() ? duration / 2.0 : duration;

    times.insert (0.0);

    // Without a finite cycle nothing turns before t (and a remainder by 0 would be NaN).
    if (! (cycle > 0.0) || cycle >= unbounded / 2.0 || ! std::isfinite (cycle))
    {
        if (t != 0.0 && ! std::isnan (t))
            times.insert (t);

        return;
    }

    const auto start = offset.getValue();
    // How far the offset already reaches into a cycle; the first turn comes after the remainder.
    // For a looping ping-pong with a duration of 4 and an offset of 0.25, the cycle is 2 and s is
    // 1, so t = 6 yields 0, 1, 3, 5 and 6.
    const auto s = std::fmod (start * duration, cycle);
    double f = 0.0;

    if (start != 0.0 && cycle - s != 0.0)
    {
        f = cycle - s;

        if (t >= f)
            times.insert (f);
    }
    else
    {
        f = 0.0;
    }

    if (looping.getValue())
    {
        // The limit keeps a tiny cycle in a long footage from filling the set without bound; t
        // itself is still added afterwards.
        for (int i = 0; i < 1000; ++i)
        {
            f += cycle;

            if (t < f)
                break;

            times.insert (f);
        }
    }

    if (t != f && ! std::isnan (t))
        times.insert (t);
}

//==============================================================================
Footage::Footage()
{
    // The parent links are needed for more than structure: FootagePosition::isLengthFree climbs
    // from its parent to find the automation target.
    for (auto* variable : std::initializer_list<zek::Object*> { &position, &intensity, &activation })
        variable->setParent (this);
}

Footage::~Footage() = default;

ElementAutomationTarget* Footage::findAutomationTarget() const
{
    return findFootageAutomationTarget (this);
}

bool Footage::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! zek::Object::isVariableEditable (variable, declarator))
        return false;

    auto* target = findAutomationTarget();

    // Without a target above, as for footage that stands alone, there is nothing to restrict the
    // parts by.
    if (target == nullptr)
        return true;

    if (&variable == &position)
    {
        // Each part is editable only while the target has something for it to drive; the
        // dependency covers the pointer being set or cleared later.
        declarator.declareDependency (target->transport);
        return target->transport.get() != nullptr;
    }

    if (&variable == &intensity)
    {
        declarator.declareDependency (target->intensity);
        return target->intensity.get() != nullptr;
    }

    if (&variable == &activation)
    {
        declarator.declareDependency (target->activation);
        return target->activation.get() != nullptr;
    }

    return true;
}

bool Footage::isVariableVisible (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (! zek::Object::isVariableVisible (variable, declarator))
        return false;

    auto* target = findAutomationTarget();

    if (target == nullptr)
        return true;

    if (&variable == &intensity)
    {
        declarator.declareDependency (target->intensity);
        return target->intensity.get() != nullptr;
    }

    if (&variable == &activation)
    {
        declarator.declareDependency (target->element);
        // Hidden for a cue. For other elements it stays visible even when isVariableEditable
        // refuses it for lack of an activation to drive.
        return dynamic_cast<Cue*> (target->element.get()) == nullptr;
    }

    if (&variable == &position)
    {
        declarator.declareDependency (target->transport);
        declarator.declareDependency (const_cast<zek::Boolean&> (position.automateTransport));
        // Without a transport the part stays visible, though not editable, as long as its
        // automation is on.
        return target->transport.get() != nullptr || position.automateTransport.getValue();
    }

    return true;
}

//==============================================================================
void Footage::apply (double t, double length, int state, CueTransportLookAhead* lookAhead,
                     ElementAutomationTarget& target, juce::int64 frameNumber, zek::Notify notify)
{
    // Comes before the clamping below: with a clamped time the activation could not tell a moment
    // before the start from one inside the footage.
    if (activation.automateActivation.getValue())
    {
        auto* loadingState = target.loading.get();
        auto* activationState = target.activation.get();

        if (loadingState != nullptr && activationState != nullptr)
        {
            const zek::VolatileTransactionScope notRecorded (*activationState);
            activation.apply (state, t, length, *loadingState, *activationState);
        }
    }

    // A NaN time stands at the start.
    t = std::isnan (t) ? 0.0 : CuePlayParameters::clamp (0.0, length, t);

    if (auto* intensityVariable = target.intensity.get(); intensityVariable != nullptr && intensity.automateIntensity.getValue())
    {
        const zek::VolatileTransactionScope notRecorded (*intensityVariable);
        // A shape that overshoots, or limits outside the range, would otherwise carry the
        // intensity beyond 0..1.
        intensityVariable->setValue (CuePlayParameters::clamp (0.0, 1.0, intensity.compute (t, length)));
    }

    if (auto* transport = target.transport.get(); transport != nullptr && position.automateTransport.getValue())
    {
        transport->synchronize (state, position.computeTransportPosition (t, length), lookAhead,
                                static_cast<juce::int32> (frameNumber));

        // Signalled after synchronize, so that listeners find the new position.
        if (notify == zek::Notify::yes)
            transport->changed();
    }
}

// This footage keeps the part before c0 and tail takes the rest. With a length of 10, a cut at 12
// leaves tail untouched, a cut at 0 or below makes it a full copy and leaves the head as it was,
// and a cut at 4 divides them. The lengths themselves remain the caller's task.
void Footage::splitAt (double c0, double length, Footage& tail)
{
    // Also nothing for a NaN cut.
    if (! (c0 < length))
        return;

    // Must come first: the splits of the parts write only what differs in the tail and rely on the
    // rest being copied.
    copyTo (tail);

    if (c0 <= 0.0)
        return;

    activation.splitAt (tail.activation);
    intensity.splitAt (tail.intensity);
    position.splitAt (c0, length, tail.position);
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (OpacityEaseParameters)
PALVO_DEFINE_STATIC_CLASS (FootageActivation)
PALVO_DEFINE_STATIC_CLASS (FootageIntensity)
PALVO_DEFINE_STATIC_CLASS (FootagePosition)
PALVO_DEFINE_STATIC_CLASS (Footage)

namespace
{
    /** The default of both shapes: the linear ramp that engine plug-ins bring. */
    juce::String footageLinearShapeDefault()
    {
        return juce::String ("=> '") + pluginClassNames::linearRampFunctionShape + " void";
    }
}

// The defaults declared here and in the classes below repeat what the constructors set, so a
// changed default has to change in both places.
OpacityEaseParametersClass::OpacityEaseParametersClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (OpacityEaseParameters, length, "Seconds", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (OpacityEaseParameters, shape, "OwnedPointer(FunctionShape)", false,
                                    { { "default", footageLinearShapeDefault() }, { "propagateChildrenChanges", "true" },
                                      { "advanced", "true" } }) } })
{
}

FootageActivationClass::FootageActivationClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FootageActivation, automateActivation, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (FootageActivation, preload, "Option(Seconds)", false, { { "default", "{enabled=false, value=1.0}" } }),
                      ZEK_VARIABLE (FootageActivation, unload, "Option(Seconds)", false, { { "default", "{enabled=false, value=1.0}" } }),
                      ZEK_VARIABLE (FootageActivation, activate, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (FootageActivation, deactivate, "Boolean", false, { { "default", "true" } }) } })
{
}

FootageIntensityClass::FootageIntensityClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (FootageIntensity, automateIntensity, "Boolean", false, { { "default", "true" } }),
                      ZEK_VARIABLE (FootageIntensity, fadeIn, "Option(OpacityEaseParameters)", false),
                      ZEK_VARIABLE (FootageIntensity, fadeOut, "Option(OpacityEaseParameters)", false),
                      ZEK_VARIABLE (FootageIntensity, minimum, "Percentage", false),
                      ZEK_VARIABLE (FootageIntensity, maximum, "Percentage", false, { { "default", "1.0" } }) } })
{
}

// Lists just what is added to CuePlayParameters. The observed length is not a variable;
// observeTargetLength derives it again whenever targetTransport changes.
FootagePositionClass::FootagePositionClass()
    : CppClassOf ({ "CuePlayParameters", false, {},
                    { ZEK_VARIABLE (FootagePosition, shape, "OwnedPointer(FunctionShape)", false,
                                    { { "default", footageLinearShapeDefault() }, { "propagateChildrenChanges", "true" },
                                      { "advanced", "true" } }),
                      ZEK_VARIABLE (FootagePosition, targetTransport, "WeakPointer(CueTransport)", true) } })
{
}

FootageClass::FootageClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (Footage, position, "FootagePosition", false),
                      ZEK_VARIABLE (Footage, intensity, "FootageIntensity", false),
                      ZEK_VARIABLE (Footage, activation, "FootageActivation", false) } })
{
}

} // namespace palvo
