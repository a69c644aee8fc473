#pragma once

#include "Zek/Core/State.h"

namespace zek::test
{

/** Whether two trees of States carry the same change counts, node by node (types compared too; both
    null counts as the same). State::equals leaves change counts out; the binary syntax carries them,
    so its tests compare them with this. */
inline bool sameChangeCounts (const State* a, const State* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;

    if (a->getNumChanges() != b->getNumChanges() || a->getType() != b->getType())
        return false;

    if (a->getType() == State::Type::ownedPointer)
        return sameChangeCounts (a->getOwnedState().get(), b->getOwnedState().get());

    for (int i = 0; i < a->getNumVariables(); ++i)
        if (! sameChangeCounts (a->getVariableValuePointer (i), b->getVariableValuePointer (i)))
            return false;

    return true;
}

} // namespace zek::test
