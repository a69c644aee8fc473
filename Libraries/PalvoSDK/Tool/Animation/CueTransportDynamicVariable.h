#pragma once

#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "Zek/Container/DynamicVariable.h"

namespace palvo
{

//==============================================================================
/**
    A user's custom parameter whose value is a transport that plays on its own (a
    StandalonePlayableCueTransport, with its player) and which drives the cue transport it is bound
    to (its link, any cue transport) from it.

    Push: whenever the value changes or the link is set, the bound transport is synchronized with the
    value's state and position for the current frame (CueTransport::synchronize), predicted by the
    value's look-ahead, or, when the value has none, by a still prediction at the value's position.
    Pull: an edit of the bound transport's `state`, `position`, `length` or `timeBase` is copied back
    into the value, outside the undo history. One guard covers both ways, so neither sends back what
    the other brought.

    Runs on the thread that owns the tree (the rendering service's for playing transports).
*/
class CueTransportDynamicVariable : public zek::DynamicVariable
{
public:
    /** Takes its class at once, which creates the value. */
    CueTransportDynamicVariable();
    ~CueTransportDynamicVariable() override;

    /** The class of CueTransport: what the variable drives and is matched by, wider than the value
        it holds. */
    zek::Class* getValueClass() override;
    /** The push (see the class comment); nothing unless the link resolves to a cue transport. */
    void pushValueToLink() override;
    /** A new StandalonePlayableCueTransport without parent (counted at 0) with object copied into
        it; null while the class is not registered. */
    zek::Object* copyForDefault (const zek::Object& object) override;

    // View
    /** The pull (see the class comment). */
    void objectChanged (zek::Object& viewed, zek::Object& changedObject) override;

    /** The still prediction given when the value has no look-ahead of its own. */
    SimpleCueTransportLookAhead& getStillLookAhead() noexcept   { return stillLookAhead; }

    static zek::Class* getStaticClass() noexcept;

private:
    SimpleCueTransportLookAhead stillLookAhead;
};

/** The meta-class "CueTransportDynamicVariable": base "DynamicVariable(StandalonePlayableCueTransport)". */
class CueTransportDynamicVariableClass : public zek::CppClassOf<CueTransportDynamicVariable, CueTransportDynamicVariableClass>
{
public:
    CueTransportDynamicVariableClass();
};

} // namespace palvo
