#pragma once

#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/EnumerationClass.h"

namespace palvo
{

//==============================================================================
/**
    The direction rule of a cue: "forward" 0, "backward" 1, "pingPong" 2 (forward, then backward),
    "reversePingPong" 3 (backward, then forward). Older documents name the class "FootagePlayMode".
    Element names are stored in documents: never rename or renumber them. A new value is "forward".
*/
class CuePlayMode : public zek::Enumeration
{
public:
    enum : int { forward = 0, backward, pingPong, reversePingPong, numModes };
    explicit CuePlayMode (juce::int64 initialValue = forward);

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CuePlayMode": its four elements in value order. */
class CuePlayModeClass : public zek::EnumerationClassOf<CuePlayMode, CuePlayModeClass>
{ public: CuePlayModeClass(); };

} // namespace palvo
