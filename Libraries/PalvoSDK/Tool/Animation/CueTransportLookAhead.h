#pragma once

#include "PalvoSDK/Type/SpeedFactor.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Duration.h"
#include "Zek/Core/Object.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

class CueTransportLookAheadClass;

//==============================================================================
/**
    Predicts a cue transport: whether it runs, at what signed speed, and where it will be after a
    given time. Abstract; the simple, decorator, shift-and-clamp and master kinds answer for real.
    A transport holds the look-ahead that predicts it as a weak pointer (CueTransport::lookAhead);
    footage, tracks and clock bindings wrap it in decorators of their own.
    Used on the rendering service's thread; takes no lock.
*/
class CueTransportLookAhead : public zek::Object
{
public:
    CueTransportLookAhead();
    ~CueTransportLookAhead() override;

    /** Whether the predicted transport moves: false here. */
    virtual bool isRunning();
    /** The signed speed, in seconds of transport per second: 0 here. */
    virtual double getSpeed();
    /** The predicted position deltaTime seconds from now. */
    virtual double getPositionAt (double deltaTime) = 0;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    A fixed prediction: `position` moving at `speed` (1.0 from construction) whether or not it is
    `running`, which only says whether the transport it stands for plays.
*/
class SimpleCueTransportLookAhead : public CueTransportLookAhead
{
public:
    SimpleCueTransportLookAhead();
    ~SimpleCueTransportLookAhead() override;

    zek::Seconds position;
    SpeedFactor speed;
    zek::Boolean running;

    /** `running`. */
    bool isRunning() override;
    /** `speed`. */
    double getSpeed() override;
    /** position + speed * deltaTime, also when not running. */
    double getPositionAt (double deltaTime) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/**
    Forwards every question to `sourceLookAhead` (a weak pointer: the decorator owns nothing).
    Without a source it answers not running, speed 1.0 and position 0. Derived kinds change one
    answer and forward the rest.

    A chain of sources may loop back on itself: a question that reaches a decorator already answering
    it is answered false, 0 and 0, so the chain never recurses forever.
*/
class DecoratorCueTransportLookAhead : public CueTransportLookAhead
{
public:
    DecoratorCueTransportLookAhead();
    ~DecoratorCueTransportLookAhead() override;

    zek::WeakPointer<CueTransportLookAhead> sourceLookAhead;

    bool isRunning() override;
    double getSpeed() override;
    double getPositionAt (double deltaTime) override;

    /** A change of `sourceLookAhead` (repointed, or its target gone) drops the cast source. Derived
        kinds that react to their own variables call this first. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    class ForwardingChain;

    /** Set while this decorator answers a question: the guard against a loop of sources. */
    bool answering = false;
    /** The source as a look-ahead, cast once for the object it was cast from (forgotten whenever
        the pointer changes or its target goes), and the same when it is a plain decorator. */
    zek::Object* castObject = nullptr;
    CueTransportLookAhead* castSource = nullptr;
    DecoratorCueTransportLookAhead* castForwarder = nullptr;

    /** Casts the source again when the pointer holds another object than the one cast. */
    void refreshSource();
};

//==============================================================================
/**
    The source's prediction seen through a window: the position clamped into [`startTime`,
    `endTime`] and shifted so that the window starts at 0. Running and speed are the source's.
*/
class ShiftAndClampCueTransportLookAhead : public DecoratorCueTransportLookAhead
{
public:
    ShiftAndClampCueTransportLookAhead();
    ~ShiftAndClampCueTransportLookAhead() override;

    zek::Seconds startTime;
    zek::Seconds endTime;

    /** clamp (startTime, endTime, the decorator's answer) - startTime. */
    double getPositionAt (double deltaTime) override;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "CueTransportLookAhead": base "Object", abstract, nothing declared. */
class CueTransportLookAheadClass : public zek::CppClassOf<CueTransportLookAhead, CueTransportLookAheadClass>
{
public:
    CueTransportLookAheadClass();
};

/** The meta-class "SimpleCueTransportLookAhead": position (Seconds), speed (SpeedFactor, default
    1.0), running (Boolean). */
class SimpleCueTransportLookAheadClass : public zek::CppClassOf<SimpleCueTransportLookAhead, SimpleCueTransportLookAheadClass>
{ public: SimpleCueTransportLookAheadClass(); };

/** The meta-class "DecoratorCueTransportLookAhead": sourceLookAhead ("WeakPointer(CueTransportLookAhead)"). */
class DecoratorCueTransportLookAheadClass : public zek::CppClassOf<DecoratorCueTransportLookAhead, DecoratorCueTransportLookAheadClass>
{ public: DecoratorCueTransportLookAheadClass(); };

/** The meta-class "ShiftAndClampCueTransportLookAhead": base "DecoratorCueTransportLookAhead";
    startTime, endTime (Seconds). */
class ShiftAndClampCueTransportLookAheadClass : public zek::CppClassOf<ShiftAndClampCueTransportLookAhead, ShiftAndClampCueTransportLookAheadClass>
{ public: ShiftAndClampCueTransportLookAheadClass(); };

} // namespace palvo
