#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Standard/Time.h"

namespace graphics { class Color2dBuffer; }

namespace palvo
{

//==============================================================================
/**
    What accompanies one video frame: `frameNumber`, `cameraId` (PositiveInteger, shown counting from
    1), `projectionMatrix` and `viewMatrix` (Matrix4d, the identity by default) and `frameTime`
    (Time). A video output that wants them declares a variable of this class; the engine's window
    callbacks fill it before each output. Every member starts at its own default.

    A sender may also embed the metadata in the picture itself: 35 words of 32 bits (frame number,
    camera number, the projection and the view matrix as 16 single floats each, sent row by row, then
    the check word 1664), one bit per cell (pixel), least significant bit first, filling the last rows
    of the frame in memory order. decodeFromColorBuffer reads it back.
*/
class VideoFrameMetadata : public zek::Object
{
public:
    VideoFrameMetadata();

    zek::PositiveInteger frameNumber;
    zek::PositiveInteger cameraId;
    graphics::Matrix4d projectionMatrix;
    graphics::Matrix4d viewMatrix;
    zek::Time frameTime;

    /** The words of the embedded metadata and the value of its last word. */
    static constexpr int numWords = 35;
    static constexpr int numCells = 32 * numWords;
    static constexpr juce::uint32 checkWord = 1664;

    //==============================================================================
    /** Reads the metadata embedded in the last rows of buffer into `frameNumber`, `cameraId`,
        `projectionMatrix` and `viewMatrix` (each with change notification; `frameTime` is not part of
        the picture). A cell is lit when its component is above threshold: for floating-point
        components their magnitude, for integer ones their value (as an unsigned 32-bit number)
        above threshold × 255 truncated toward zero, for the 2_10_10_10 words any bit above the two
        lowest. A uyvy422rgba buffer carries two cells per pixel (its two luma bytes), a uyvy422 one
        its luma component.

        Returns false, with nothing changed, and errorText "Could not read lock on color buffer" when
        the buffer cannot be locked, or "Could not properly decode frame metadata" when the check
        word is not 1664 or the buffer cannot hold the metadata (a compressed format, no width, a
        line stride shorter than a line, fewer rows than the metadata needs): nothing is read
        outside the buffer. The read lock is released on every path. On the thread that may lock the
        buffer. */
    bool decodeFromColorBuffer (graphics::Color2dBuffer& buffer, float threshold, juce::String& errorText);

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "VideoFrameMetadata" (base "Object"; `cameraId` carries "oneBased"). */
class VideoFrameMetadataClass : public zek::CppClassOf<VideoFrameMetadata, VideoFrameMetadataClass>
{ public: VideoFrameMetadataClass(); };

} // namespace palvo
