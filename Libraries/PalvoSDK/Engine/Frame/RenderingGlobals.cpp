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

std::set<FrameBufferRenderer*>& getLiveFrameBufferRenderers() noexcept
{
    static std::set<FrameBufferRenderer*> renderers;
    return renderers;
}

juce::CriticalSection& getLiveFrameBufferRenderersLock() noexcept
{
    static juce::CriticalSection lock;
    return lock;
}

} // namespace palvo
