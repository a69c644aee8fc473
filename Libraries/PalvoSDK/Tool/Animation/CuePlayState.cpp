/*
 * Parents the two run-state flags of a cue player to their object and declares them in the
 * meta-class as Boolean variables, without attributes of their own.
 */
#include "PalvoSDK/Tool/Animation/CuePlayState.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

CuePlayState::CuePlayState()
{
    playModeSecondState.setParent (this);
    synchronizedPlayback.setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (CuePlayState)

CuePlayStateClass::CuePlayStateClass()
    : CppClassOf ({ "Object", false, {},
                    { ZEK_VARIABLE (CuePlayState, playModeSecondState, "Boolean", false),
                      ZEK_VARIABLE (CuePlayState, synchronizedPlayback, "Boolean", false) } })
{
}

} // namespace palvo
