/*
 * Registers the six cube map faces with the captions shown for them, and passes a face value to
 * the Enumeration base.
 */
#include "Graphics/Type/CubeFace.h"

namespace graphics
{

CubeFace::CubeFace (juce::int64 initialValue)
    : Enumeration (CubeFaceClass::getInstance(), initialValue)
{
}

//==============================================================================
CubeFaceClass::CubeFaceClass()
{
    // The enumerator values matter beyond these names: toOpenGL adds them to 0x8515, so negativeZ
    // (5) gives 0x851A.
    reserveElements (6);
    addElement ("positiveX", {}, CubeFace::positiveX, { { "us-en", "+X (Right)" } });
    addElement ("negativeX", {}, CubeFace::negativeX, { { "us-en", "-X (Left)" } });
    addElement ("positiveY", {}, CubeFace::positiveY, { { "us-en", "+Y (Top)" } });
    addElement ("negativeY", {}, CubeFace::negativeY, { { "us-en", "-Y (Bottom)" } });
    addElement ("positiveZ", {}, CubeFace::positiveZ, { { "us-en", "+Z (Back)" } });
    addElement ("negativeZ", {}, CubeFace::negativeZ, { { "us-en", "-Z (Front)" } });
}

} // namespace graphics
