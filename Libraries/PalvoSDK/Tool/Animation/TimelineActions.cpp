/*
 * Implements what a time marker can run: drive a layer or another cue, end the timeline, jump,
 * loop, or fire a trigger. The content, cue and trigger actions ignore the transport they are
 * given and act on their own target, while the end and loop actions act on the given one, and goto
 * moves it only when no cue is chosen. A content action's preset is copied into its two options
 * when it is chosen, so execute reads the options and not the preset. The meta-class constructors
 * declare the variables and their defaults.
 */
#include "PalvoSDK/Tool/Animation/TimelineActions.h"

#include "PalvoSDK/Layer/Layer.h"
#include "PalvoSDK/StaticClass.h"
#include "PalvoSDK/Tool/Animation/Cue.h"
#include "PalvoSDK/Tool/Animation/CueTransport.h"
#include "PalvoSDK/Tool/Animation/TimelineCue.h"
#include "PalvoSDK/Type/Document.h"
#include "Zek/Core/Accessor.h"
#include "Zek/Core/ObjectCast.h"

namespace palvo
{

namespace
{
    /** What choosing a content action's preset writes into its options: the activation and the
        transport action, -1 to disable the option. Custom is not in the table: it changes nothing. */
    struct ContentActionPreset
    {
        // An ActivationAction value, or -1 to switch the activation option off.
        int activation;
        int transport;
    };

    // Indexed by the ContentAction value, so the rows must follow the order of that enum. Choosing
    // "stop" (4) reads the fifth row: deactivate the layer and leave its transport alone.
    const ContentActionPreset contentActionPresets[] =
    {
        { ActivationAction::preload,    TransportAction::rewind },          // preload
        { ActivationAction::activate,   TransportAction::rewindAndPlay },   // launch
        { -1,                           TransportAction::pause },           // pause
        { -1,                           TransportAction::play },            // play
        { ActivationAction::deactivate, -1 },                               // stop
        { ActivationAction::unload,     -1 },                               // unload
    };

    // Custom comes directly after the presets, so any value from 0 up to but not including custom
    // is a valid row. The check covers the number of rows, not their order.
    static_assert (std::size (contentActionPresets) == ContentAction::custom);

    /** The element that an end marker stops: from the marker list up, the nearest element shown in
        the element tree, then up through such elements to the first annotated one, or the last one
        reached when the climb ends or stops moving; null when there is none. */
    Element* findEndActionContent (zek::Object& markers)
    {
        auto* current = Element::findTreeElement (markers);

        while (current != nullptr && dynamic_cast<AnnotatedElement*> (current) == nullptr)
        {
            auto* parent = current->getParent();
            auto* above = parent != nullptr ? Element::findTreeElement (*parent) : nullptr;

            // Finding the same element again would keep the loop from ever ending, so the climb
            // stops there and current, annotated or not, is the result.
            if (above == nullptr || above == current)
                break;

            current = above;
        }

        return current;
    }

    // A null object is no document, because dynamic_cast of null gives null. Callers may pass a
    // missing parent.
    bool isDocument (zek::Object* object)
    {
        return dynamic_cast<DocumentMarker*> (object) != nullptr;
    }
}

//==============================================================================
ContentTimelineAction::ContentTimelineAction()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &content, &action, &activation, &transport })
        variable->setParent (this);

    // These starting values equal the "launch" row of the preset table, and the defaults that the
    // meta-class declares below. They are set without notification because the object is still
    // being constructed.
    activation.enabled.setValue (true, zek::Notify::no);
    transport.enabled.setValue (true, zek::Notify::no);

    if (auto* value = activation.getTypedValue())
        value->setValue (ActivationAction::activate, zek::Notify::no);

    if (auto* value = transport.getTypedValue())
        value->setValue (TransportAction::rewindAndPlay, zek::Notify::no);
}

ContentTimelineAction::~ContentTimelineAction() = default;

// Writes a preset's pair into the options. A negative number only disables its option and writes
// no value: for "pause", activation is disabled and transport is enabled and set to pause. The
// sign is tested again before the value is written, so -1 never ends up as an action value.
void ContentTimelineAction::setOptions (int activationValue, int transportValue)
{
    activation.enabled.setValue (activationValue >= 0);

    if (activationValue >= 0)
        if (auto* value = activation.getTypedValue())
            value->setValue (activationValue);

    transport.enabled.setValue (transportValue >= 0);

    if (transportValue >= 0)
        if (auto* value = transport.getTypedValue())
            value->setValue (transportValue);
}

void ContentTimelineAction::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The preset is applied only outside a silent update, so that options set during one are not
    // overwritten by the preset.
    if (&variable == &action && ! isInSilentUpdate())
    {
        const auto chosen = (int) action.getValue();

        // Custom fails this test and leaves the options as the user set them. The lower bound
        // keeps a negative value from indexing the table.
        if (chosen >= 0 && chosen < ContentAction::custom)
        {
            const zek::ScopedLoadingState silent (*this);
            setOptions (contentActionPresets[chosen].activation, contentActionPresets[chosen].transport);
        }
    }

    // The base class handles the change last, when the options already agree with the chosen
    // preset.
    TimelineAction::variableChanged (variable, changedObject);
}

bool ContentTimelineAction::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &activation || &variable == &transport)
    {
        // Declared before the test, so that the dependency on action is known whichever way the
        // answer goes. The cast is needed because this method is const.
        declarator.declareDependency (const_cast<ContentAction&> (action));

        if (action.getValue() != ContentAction::custom)
            return false;
    }

    return TimelineAction::isVariableEditable (variable, declarator);
}

void ContentTimelineAction::execute (TimeMarkerVector&, TimeMarker&, CueTransport&)
{
    auto* layer = content.get();

    if (layer == nullptr)
        return;

    // Lives until the end of the method, so it spans both the activation and the transport step.
    const zek::VolatileTransactionScope notRecorded (*layer);

    // Activation comes before transport. With "launch" the layer is first activated, then its
    // transport goes to ready and on to playing. A disabled option skips its step without
    // affecting the other.
    if (auto* value = activation.getTypedValue(); value != nullptr && activation.isEnabled())
    {
        switch ((int) value->getValue())
        {
            case ActivationAction::preload:     layer->requestLoaded (true); break;
            case ActivationAction::activate:    layer->setActivationEnabled (true); break;
            case ActivationAction::deactivate:  layer->setActivationEnabled (false); break;
            case ActivationAction::unload:      layer->requestLoaded (false); break;
            default:                            break;
        }
    }

    if (auto* value = transport.getTypedValue(); value != nullptr && transport.isEnabled())
        if (auto* layerTransport = layer->getCueTransport())
            applyTransportAction ((int) value->getValue(), *layerTransport);
}

//==============================================================================
CueTimelineAction::CueTimelineAction()
{
    cue.setParent (this);
    transport.setParent (this);
}

CueTimelineAction::~CueTimelineAction() = default;

// The transport parameter is unnamed, so transport below is this action's variable holding the
// command, and target->transport is what receives it.
void CueTimelineAction::execute (TimeMarkerVector&, TimeMarker&, CueTransport&)
{
    if (auto* target = cue.get())
    {
        const zek::VolatileTransactionScope notRecorded (target->transport);
        applyTransportAction ((int) transport.getValue(), target->transport);
    }
}

//==============================================================================
EndTimelineAction::EndTimelineAction()
{
    action.setParent (this);
}

EndTimelineAction::~EndTimelineAction() = default;

void EndTimelineAction::execute (TimeMarkerVector& markers, TimeMarker&, CueTransport& transport)
{
    // Finalizing comes first and applies to every ending. The returns below only skip stopping the
    // content, so the timeline is finalized even when no content is found.
    transport.setState (AnimationState::finalized, true);

    const auto ending = (int) action.getValue();

    if (ending == EndAction::finalize)
        return;

    auto* content = findEndActionContent (markers);

    if (content == nullptr)
        return;

    // The top content of a document is never stopped by its own timeline.
    auto* parent = content->getParent();

    // Both the parent and the grandparent are tested, so content one level further down from the
    // document is spared as well. Content without a parent does not count as top content.
    if (isDocument (parent) || (parent != nullptr && isDocument (parent->getParent())))
        return;

    const zek::VolatileTransactionScope notRecorded (*content);
    content->setActivationEnabled (false);

    // Unloading is requested only after the content has been deactivated.
    if (ending == EndAction::finalizeDeactivateAndUnload)
        content->requestLoaded (false);
}

//==============================================================================
GotoTimelineAction::GotoTimelineAction()
{
    cue.setParent (this);
    position.setParent (this);

    // A new action starts with a time position, as its meta-class declares. When the class
    // instance is not available this step is skipped, and execute copes with an empty position by
    // doing nothing.
    if (auto* cls = TimeTimelinePositionClass::getInstance())
        if (auto* made = dynamic_cast<TimelinePosition*> (cls->createObject (nullptr)))
            position.set (made, false);
}

GotoTimelineAction::~GotoTimelineAction() = default;

// An empty cue means the action's own timeline, and so does a cue that is explicitly set to that
// timeline; both give false.
bool GotoTimelineAction::targetsOtherCue()
{
    auto* target = cue.get();
    return target != nullptr && target != zek::findAncestorOfType<TimelineCue> (*this, -1);
}

void GotoTimelineAction::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Any such change of cue clears the marker, including a change to empty. Positions of other
    // kinds are kept.
    if (&variable == &cue && ! isInSilentUpdate())
    {
        // A marker belongs to one timeline: it means nothing once the action goes to another cue.
        if (auto* byMarker = dynamic_cast<MarkerTimelinePosition*> (position.get()))
        {
            const zek::ScopedLoadingState silent (*this);
            byMarker->marker.set (nullptr, true);
        }
    }

    TimelineAction::variableChanged (variable, changedObject);
}

void GotoTimelineAction::execute (TimeMarkerVector&, TimeMarker&, CueTransport& transport)
{
    auto* destination = position.get();

    if (destination == nullptr)
        return;

    const zek::VolatileTransactionScope notRecorded (transport.position);
    auto* target = cue.get();
    auto& moved = target != nullptr ? target->transport : transport;
    // The destination is resolved against the transport that moves, not the one playing this
    // marker, so with a cue chosen it is worked out for that cue. Only the position is written;
    // the state is not set here.
    moved.position.setValue (destination->resolve (moved));
}

//==============================================================================
LoopTimelineAction::LoopTimelineAction()
{
    terminationBehavior.setParent (this);
    ignoreNextTime.setParent (this);
}

LoopTimelineAction::~LoopTimelineAction() = default;

// Sends the play head back to the nearest active marker before this one, unless ignoreNextTime
// lets it through. The flag is used up by that one pass, so the next crossing loops again.
// terminationBehavior is not consulted here.
void LoopTimelineAction::execute (TimeMarkerVector& markers, TimeMarker& marker, CueTransport& transport)
{
    if (ignoreNextTime.getValue())
    {
        // The loop lets the play head pass once.
        const zek::VolatileTransactionScope notRecorded (ignoreNextTime);
        ignoreNextTime.setValue (false);
        return;
    }

    const zek::VolatileTransactionScope notRecorded (transport.position);
    // The search is strictly backward, so it cannot return the loop marker itself or another at
    // the same position. With active markers at 2 and 5 and the loop at 8, the head goes to 5; if
    // 5 is inactive, to 2; with none before, to 0.
    auto* start = markers.findNextMarker (marker.position.getValue(), MarkerWrap::no, MarkerDirection::backward,
                                          InactiveMarkers::skipped);
    transport.position.setValue (start != nullptr ? start->position.getValue() : 0.0);
}

//==============================================================================
TriggerTimelineAction::TriggerTimelineAction()
{
    trigger.setParent (this);
}

TriggerTimelineAction::~TriggerTimelineAction() = default;

void TriggerTimelineAction::execute (TimeMarkerVector&, TimeMarker&, CueTransport&)
{
    if (auto* target = trigger.get())
    {
        // The scope is opened on the target before it fires, so that it is in place for the
        // changes made while firing.
        const zek::VolatileTransactionScope notRecorded (*target);
        target->trig();
    }
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (ContentTimelineAction)
PALVO_DEFINE_STATIC_CLASS (CueTimelineAction)
PALVO_DEFINE_STATIC_CLASS (EndTimelineAction)
PALVO_DEFINE_STATIC_CLASS (GotoTimelineAction)
PALVO_DEFINE_STATIC_CLASS (LoopTimelineAction)
PALVO_DEFINE_STATIC_CLASS (TriggerTimelineAction)

ContentTimelineActionClass::ContentTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (ContentTimelineAction, content, "WeakPointer(Layer)", false, { { "enabledClasses", "{Compo,Scene}" } }),
                      ZEK_VARIABLE (ContentTimelineAction, action, "ContentAction", false, { { "default", "\"launch\"" } }),
                      ZEK_VARIABLE (ContentTimelineAction, activation, "Option(ActivationAction)", false,
                                    { { "default", "{enabled=true, value=\"activate\"}" } }),
                      ZEK_VARIABLE (ContentTimelineAction, transport, "Option(TransportAction)", false,
                                    { { "default", "{enabled=true, value=\"rewindAndPlay\"}" } }) } })
{
}

// The declared default is rewindAndPlay, whereas a TransportAction made without an argument holds
// rewind. The inner quotes belong to the default text.
CueTimelineActionClass::CueTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (CueTimelineAction, cue, "WeakPointer(Cue)", false),
                      ZEK_VARIABLE (CueTimelineAction, transport, "TransportAction", false, { { "default", "\"rewindAndPlay\"" } }) } })
{
}

// The declared default also deactivates the content, unlike finalize, the value of an EndAction
// made without an argument.
EndTimelineActionClass::EndTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (EndTimelineAction, action, "EndAction", false, { { "default", "\"finalizeAndDeactivate\"" } }) } })
{
}

// The text for an empty cue matches execute, which then moves the transport it was given.
GotoTimelineActionClass::GotoTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (GotoTimelineAction, cue, "WeakPointer(Cue)", false, { { "textWhenEmpty", "\"< This Timeline >\"" } }),
                      ZEK_VARIABLE (GotoTimelineAction, position, "OwnedPointer(TimelinePosition)", false,
                                    { { "default", "=> 'TimeTimelinePosition void" }, { "displayAsParameterGroup", "false" } }) } })
{
}

LoopTimelineActionClass::LoopTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (LoopTimelineAction, terminationBehavior, "LoopTerminationBehavior", false),
                      ZEK_VARIABLE (LoopTimelineAction, ignoreNextTime, "Boolean", false) } })
{
}

// An empty trigger is a valid setting: execute then does nothing.
TriggerTimelineActionClass::TriggerTimelineActionClass()
    : CppClassOf ({ "TimelineAction", false, {},
                    { ZEK_VARIABLE (TriggerTimelineAction, trigger, "WeakPointer(Trigger)", false,
                                    { { "textWhenEmpty", "\"< Drag a Trigger parameter here >\"" } }) } })
{
}

} // namespace palvo
