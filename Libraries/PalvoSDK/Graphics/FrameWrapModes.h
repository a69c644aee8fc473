#pragma once

#include <array>

namespace palvo
{

/** What a frame shows beyond one of its sides: FrameWrapMode values. */
namespace frameWrapModes
{
    enum : int { transparent = 0, black = 1, white = 2, repeat = 3, mirroredRepeat = 4, edge = 5, blurredEdge = 6 };
}

//==============================================================================
/** One FrameWrapMode per side of a frame (left, right, bottom, top), transparent at first. */
struct FrameWrapModes
{
    enum Side : int { left = 0, right, bottom, top };

    std::array<int, 4> modes { frameWrapModes::transparent, frameWrapModes::transparent,
                               frameWrapModes::transparent, frameWrapModes::transparent };

    /** The same mode on all four sides. */
    void setAll (int mode) noexcept                 { modes.fill (mode); }
    int get (Side side) const noexcept              { return modes[(size_t) side]; }
    void set (Side side, int mode) noexcept         { modes[(size_t) side] = mode; }

    bool operator== (const FrameWrapModes& other) const noexcept    { return modes == other.modes; }
    bool operator!= (const FrameWrapModes& other) const noexcept    { return modes != other.modes; }
};

} // namespace palvo
