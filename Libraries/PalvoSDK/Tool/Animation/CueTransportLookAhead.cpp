#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CueTransportLookAhead::CueTransportLookAhead() = default;
CueTransportLookAhead::~CueTransportLookAhead() = default;

bool CueTransportLookAhead::isRunning()             { return false; }
double CueTransportLookAhead::getSpeed()            { return 0.0; }

//==============================================================================
SimpleCueTransportLookAhead::SimpleCueTransportLookAhead()
{
    position.setParent (this);
    speed.setParent (this);
    running.setParent (this);
    speed.setValue (SpeedFactor::normalSpeed, zek::Notify::no);
}

SimpleCueTransportLookAhead::~SimpleCueTransportLookAhead() = default;

bool SimpleCueTransportLookAhead::isRunning()       { return running.getValue(); }
double SimpleCueTransportLookAhead::getSpeed()      { return speed.getValue(); }

double SimpleCueTransportLookAhead::getPositionAt (double deltaTime)
{
    return position.getValue() + speed.getValue() * deltaTime;
}

//==============================================================================
DecoratorCueTransportLookAhead::DecoratorCueTransportLookAhead()
{
    sourceLookAhead.setParent (this);
}

DecoratorCueTransportLookAhead::~DecoratorCueTransportLookAhead() = default;

// Each question sets the guard while it is forwarded: a source chain that leads back here finds it
// set and ends with the neutral answer instead of recursing.
bool DecoratorCueTransportLookAhead::isRunning()
{
    if (answering)
        return false;

    const juce::ScopedValueSetter<bool> guard (answering, true);
    auto* source = sourceLookAhead.get();
    return source != nullptr && source->isRunning();
}

double DecoratorCueTransportLookAhead::getSpeed()
{
    if (answering)
        return 0.0;

    const juce::ScopedValueSetter<bool> guard (answering, true);
    auto* source = sourceLookAhead.get();
    return source != nullptr ? source->getSpeed() : SpeedFactor::normalSpeed;
}

double DecoratorCueTransportLookAhead::getPositionAt (double deltaTime)
{
    if (answering)
        return 0.0;

    const juce::ScopedValueSetter<bool> guard (answering, true);
    auto* source = sourceLookAhead.get();
    return source != nullptr ? source->getPositionAt (deltaTime) : 0.0;
}

//==============================================================================
ShiftAndClampCueTransportLookAhead::ShiftAndClampCueTransportLookAhead()
{
    startTime.setParent (this);
    endTime.setParent (this);
}

ShiftAndClampCueTransportLookAhead::~ShiftAndClampCueTransportLookAhead() = default;

double ShiftAndClampCueTransportLookAhead::getPositionAt (double deltaTime)
{
    const auto start = startTime.getValue();
    const auto end = endTime.getValue();
    const auto predicted = DecoratorCueTransportLookAhead::getPositionAt (deltaTime);
    const auto clamped = predicted < start ? start : (end < predicted ? end : predicted);
    return clamped - start;
}

//==============================================================================
PALVO_DEFINE_STATIC_CLASS (CueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (SimpleCueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (DecoratorCueTransportLookAhead)
PALVO_DEFINE_STATIC_CLASS (ShiftAndClampCueTransportLookAhead)

CueTransportLookAheadClass::CueTransportLookAheadClass() : CppClassOf ({ "Object", true, {}, {} }) {}

SimpleCueTransportLookAheadClass::SimpleCueTransportLookAheadClass()
    : CppClassOf ({ "CueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (SimpleCueTransportLookAhead, position, "Seconds", false),
                      ZEK_VARIABLE (SimpleCueTransportLookAhead, speed, "SpeedFactor", false, { { "default", "1.0" } }),
                      ZEK_VARIABLE (SimpleCueTransportLookAhead, running, "Boolean", false) } })
{
}

DecoratorCueTransportLookAheadClass::DecoratorCueTransportLookAheadClass()
    : CppClassOf ({ "CueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (DecoratorCueTransportLookAhead, sourceLookAhead, "WeakPointer(CueTransportLookAhead)", false) } })
{
}

ShiftAndClampCueTransportLookAheadClass::ShiftAndClampCueTransportLookAheadClass()
    : CppClassOf ({ "DecoratorCueTransportLookAhead", false, {},
                    { ZEK_VARIABLE (ShiftAndClampCueTransportLookAhead, startTime, "Seconds", false),
                      ZEK_VARIABLE (ShiftAndClampCueTransportLookAhead, endTime, "Seconds", false) } })
{
}

} // namespace palvo
