#include "PalvoSDK/Engine/Frame/RenderingGlobals.h"

namespace palvo
{

const ColumnMajorMatrix4f normalizedToTextureMatrix {
    0.5f,  0.0f,  0.0f, 0.0f,
    0.0f, -0.5f,  0.0f, 0.0f,
    0.0f,  0.0f,  1.0f, 0.0f,
    0.5f,  0.5f,  0.0f, 1.0f,
};

const ColumnMajorMatrix4f textureToNormalizedMatrix {
     2.0f,  0.0f, 0.0f, 0.0f,
     0.0f, -2.0f, 0.0f, 0.0f,
     0.0f,  0.0f, 1.0f, 0.0f,
    -1.0f,  1.0f, 0.0f, 1.0f,
};

const double minimumFieldOfView = juce::degreesToRadians (1.0);
const double maximumFieldOfView = juce::MathConstants<double>::pi - juce::degreesToRadians (1.0);

const char* const ageAttributeName       = "age";
const char* const bitangentAttributeName = "bitangent";
const char* const colorAttributeName     = "color";
const char* const lifeAttributeName      = "life";
const char* const maskAttributeName      = "mask";
const char* const normalAttributeName    = "normal";
const char* const positionAttributeName  = "position";
const char* const rotationAttributeName  = "rotation";
const char* const scaleAttributeName     = "scale";
const char* const seedAttributeName      = "seed";
const char* const tangentAttributeName   = "tangent";
const char* const texCoordAttributeName  = "texCoord";
const char* const velocityAttributeName  = "velocity";

juce::CriticalSection& getFrameLock() noexcept
{
    static juce::CriticalSection lock;
    return lock;
}

// The list and its lock are never destroyed: a renderer held by a static object (a class's shared
// default instance, a program's world) leaves the list while the program exits, after statics made
// later than that object, such as these, would have been destroyed.
std::set<FrameBufferRenderer*>& getLiveFrameBufferRenderers() noexcept
{
    static auto* renderers = new std::set<FrameBufferRenderer*>();
    return *renderers;
}

juce::CriticalSection& getLiveFrameBufferRenderersLock() noexcept
{
    static auto* lock = new juce::CriticalSection();
    return *lock;
}

} // namespace palvo
