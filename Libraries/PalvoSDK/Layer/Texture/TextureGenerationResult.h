#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <juce_core/juce_core.h>

namespace palvo
{

class Canvas;
class DepthMap;
class Texture;
class VideoFrameMetadata;

//==============================================================================
/**
    What a texture generator made for the current frame: a plain record, copied whole wherever it is
    passed on (a renderer or a modifier copies it before changing it, never its caller's). It points
    to the canvas and the textures it names without owning them; they hold until the generator
    produces again. Any thread may hold one; the textures are the rendering thread's.
*/
class TextureGenerationResult
{
public:
    /** The canvas the texture belongs to, or null. */
    Canvas* canvas = nullptr;
    /** The produced texture, or null. */
    Texture* texture = nullptr;
    /** The depth map of producers that render with a depth buffer, or null. */
    DepthMap* depthMap = nullptr;
    /** 1 when the three camera fields below are set. */
    juce::int32 hasCamera = 0;
    /** The projection and view (inverse world) matrices of the camera that rendered the texture. */
    glm::mat4 projectionMatrix { 1.0f };
    glm::mat4 viewMatrix { 1.0f };
    /** The `cameraId` of that camera; -1 without one. */
    juce::int32 cameraId = -1;

    /** Records the camera: hasCamera 1 and the three fields. */
    void setCamera (const glm::mat4& projection, const glm::mat4& view, juce::int32 id) noexcept;
    /** With a camera recorded, copies its projection, view and id into the frame metadata of the pass
        that consumes the texture (each with change notification) and answers true; false otherwise. */
    bool applyCamera (VideoFrameMetadata& target) const;
    /** The canvas's resolution truncated to integers; (1024, 1024) without a canvas or when either
        integer is 0. */
    glm::ivec2 getPixelResolution() const;
};

/**
    The result that stands for "no generator": a 1024 × 1024 canvas (its resolution written again at
    every call, whatever a caller did to it) and the transparent uniform texture of the rendering
    service running the calling thread (null on another thread). One record per thread, made on the
    thread's first call.
*/
const TextureGenerationResult& getDefaultCanvasAndTexture();

} // namespace palvo
