#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"
#include "PalvoSDK/Tool/Animation/DefaultCanvasProvider.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

#include <memory>

namespace palvo
{

class ElementTrack;
class Function;
class ParameterTrack;

//==============================================================================
/**
    The look-ahead of a position track: it sees the owning cue's look-ahead (`sourceLookAhead`)
    through the track's function, so that whoever consumes the animated transport can ask for its
    future positions. Its parent is the track. Rendering thread.
*/
class PositionTrackCueTransportLookAhead : public DecoratorCueTransportLookAhead
{
public:
    PositionTrackCueTransportLookAhead();
    ~PositionTrackCueTransportLookAhead() override;

    /** The source's speed (1 without a source) times the function's slope at the source's position,
        measured over 0.001 s; the source's speed alone when there is no function or it cannot be
        evaluated there. */
    double getSpeed() override;
    /** The function's value at the source's position after deltaTime (0 without a source); 0 without
        a function or when it cannot be evaluated there. */
    double getPositionAt (double deltaTime) override;

    /** The parameter track this look-ahead belongs to (its parent), or null. */
    ParameterTrack* getTrack() const;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Animates one parameter (any variable of an element, or the position of a cue transport) over a
    timeline's time with `function`, whose input is the time and whose output is written into
    `targetParameter`. A track whose parameter is the `position` of a cue transport is a position
    track: it synchronises that transport through its `lookAhead` instead of writing the position.

    Made by the generator "ParameterTrack" (ParameterTrack({input=I,output=O}), I usually Seconds, O
    the parameter's class); the timeline sets `targetParameter` (not saved) from the key under which it
    keeps the track. Holds no time state: every apply evaluates afresh. Owns its function and its
    look-ahead. Rendering thread, like the timeline that applies it.
*/
class ParameterTrack : public DefaultCanvasProvider<Element>
{
public:
    ParameterTrack();
    ~ParameterTrack() override;

    /** The animated parameter (read-only, not saved; "WeakPointer(O)"). */
    zek::ObjectWeakPointer targetParameter;
    /** The function from time to value ("OwnedPointer(Function({input=I,output=O}))"); its changes
        travel to the track. */
    zek::ObjectOwnedPointer function;
    /** Undeclared: the look-ahead a position track lends to its transport. */
    PositionTrackCueTransportLookAhead lookAhead;

    //==============================================================================
    /** The target parameter, or null. */
    zek::Object* getTargetParameter() const;
    /** The function held, or null (also when what is held is no function). */
    Function* getFunction() const;
    /** Whether the target parameter is the `position` of a cue transport. */
    bool isPositionTrack() const;

    /** Writes the function's value at time x into the target parameter (inside a volatile
        transaction), or, for a position track, synchronises the transport with state, the value at
        the owning cue's look-ahead position, this track's look-ahead and the element's frame number.
        Nothing without a target, a function or (for a position track) a cue above it. */
    void apply (double x, int state);

    /** What splitAt gives. */
    struct Split
    {
        /** The track holding what lies after the cut (the caller owns it), or null. */
        std::unique_ptr<ParameterTrack> tail;
        /** Whether the whole function lies at or after the cut. */
        bool allAfterCut = false;
    };
    /** Splits the function at cut into a new track of this class and the same target (see the class
        comment); none when the function's range ends at or before cut (defaultEnd stands for the end
        of a function without a range), none with the flag set without a function. */
    Split splitAt (double cut, double defaultEnd);

    /** The timeline's element track for the nearest element above the target parameter, when this
        track sits under a timeline cue (its parent's parent); null otherwise. */
    ElementTrack* findParentTrack();

    //==============================================================================
    /** A change of `function` in the rendering service, attached: the function's `editable` follows
        the track's (see the implementation); then the element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** `targetParameter`, then the element's own. */
    void declareVariableDependencies (zek::VariableDependenciesDeclarator& declarator) const override;
    /** "Track " and the display name of the target parameter; "<Disconnected Track>" without one. */
    juce::String getDefaultName() const override;
    /** For the function or an object below it, with a target: the canvas in which the target is
        placed; otherwise forwarded above like the default. */
    Canvas* getCanvasOfChild (zek::Object& child) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** Installs the positioned keys' parameter-track hooks (a keyframe finds its parameter track, a
    parameter track lends the keyframes of its keyframe function); the animation library calls it
    when it is built, removeParameterTrackKeyHooks when it goes. */
void installParameterTrackKeyHooks();
void removeParameterTrackKeyHooks();

//==============================================================================
/** The meta-class "ParameterTrack": base "Element", abstract, class version 0, not displayed in the
    element tree, no variables. */
class ParameterTrackClass : public zek::CppClassOf<ParameterTrack, ParameterTrackClass>
{
public:
    ParameterTrackClass();
};

/** The generator "ParameterTrack": parameters "input" and "output" (each an Object class);
    ParameterTrack({input=I,output=O}) derives from ParameterTrack, is concrete and declares
    targetParameter ("WeakPointer(O)", read-only, advanced) and function
    ("OwnedPointer(Function({input=I,output=O}))"). */
class ParameterTrackClassGenerator : public zek::TemplateClassGenerator
{
public:
    class ParameterTrackClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return false; }
        /** "ParameterTrack". */
        zek::Class* getBaseClass() override;
        zek::Object* createInstance() override;
        void declareVariables (zek::ExecutionContext& context) override;
        zek::Object* getVariable (zek::Object& object, int index) override;
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;
};

/** The meta-class "PositionTrackCueTransportLookAhead": base "DecoratorCueTransportLookAhead", no
    variables. */
class PositionTrackCueTransportLookAheadClass : public zek::CppClassOf<PositionTrackCueTransportLookAhead, PositionTrackCueTransportLookAheadClass>
{
public:
    PositionTrackCueTransportLookAheadClass();
};

} // namespace palvo
