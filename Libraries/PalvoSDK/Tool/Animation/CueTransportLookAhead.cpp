#include "PalvoSDK/Tool/Animation/CueTransportLookAhead.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CueTransportLookAhead::CueTransportLookAhead() = default;
CueTransportLookAhead::~CueTransportLookAhead() = default;

bool CueTransportLookAhead::isRunning()     { return false; }
double CueTransportLookAhead::getSpeed()    { return 0.0; }

PALVO_DEFINE_STATIC_CLASS (CueTransportLookAhead)

CueTransportLookAheadClass::CueTransportLookAheadClass() : CppClassOf ({ "Object", true, {}, {} }) {}

} // namespace palvo
