#pragma once

#include "Zek/Core/Object.h"

#include <array>

namespace zek
{

/**
    Keeps tied channels of a value in step (the linked colour shift, the uniform gamma correction).
    Called from the owner's variableChanged while the tie is on: when the switch itself changed (it has
    just been turned on), every channel takes tieAll (channels); when one channel changed, the others
    take limit (its value). The owner is held in a loading state meanwhile, so that the changes made
    here do not come back into this function; nothing happens during a silent update (load, copy,
    default instance).
*/
template <class Channel, size_t N, class TieAll, class Limit>
void spreadTiedChannelChange (Object& owner, const Object& changedVariable, const Object& tieSwitch,
                              const std::array<Channel*, N>& channels, TieAll tieAll, Limit limit)
{
    if (owner.isInSilentUpdate())
        return;

    const ScopedLoadingState loadingState (owner);

    if (&changedVariable == &tieSwitch)
    {
        const auto v = tieAll (channels);

        for (auto* channel : channels)
            channel->setValue (v, Notify::yes);

        return;
    }

    for (auto* changed : channels)
    {
        if (&changedVariable != changed)
            continue;

        const auto v = limit (changed->getValue());

        for (auto* other : channels)
            if (other != changed)
                other->setValue (v, Notify::yes);

        return;
    }
}

} // namespace zek
