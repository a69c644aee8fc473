#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Core/Class.h"

namespace palvo
{

//==============================================================================
/** The run state of one cue player: whether a ping-pong mode is in its second phase
    (`playModeSecondState`), and whether the player's last frame step kept its clock anchor
    (`synchronizedPlayback`). Both false at creation. */
class CuePlayState : public zek::Object
{
public:
    CuePlayState();

    zek::Boolean playModeSecondState;
    zek::Boolean synchronizedPlayback;

    bool isInSecondPhase() const noexcept       { return playModeSecondState.getValue(); }

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "CuePlayState": base "Object". */
class CuePlayStateClass : public zek::CppClassOf<CuePlayState, CuePlayStateClass>
{ public: CuePlayStateClass(); };

} // namespace palvo
