#pragma once

#include "Zek/Core/Object.h"

namespace palvo
{

class CueTransportLookAheadClass;

//==============================================================================
/**
    Predicts a cue transport: whether it runs, at what signed speed, and where it will be after a
    given time. Abstract; the simple, decorator, shift-and-clamp and master kinds answer for real.
    A transport holds the look-ahead that predicts it as a weak pointer (CueTransport::lookAhead).
    Used on the rendering service's thread.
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

/** The meta-class "CueTransportLookAhead": base "Object", abstract, nothing declared. */
class CueTransportLookAheadClass : public zek::CppClassOf<CueTransportLookAhead, CueTransportLookAheadClass>
{
public:
    CueTransportLookAheadClass();
};

} // namespace palvo
