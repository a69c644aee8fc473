#pragma once

#include "Graphics/Buffer/Color2dBuffer.h"
#include "Graphics/Buffer/Color3dBuffer.h"
#include "Graphics/Context/GraphicsContextTypes.h"
#include "Graphics/OpenGL/GLPixelBuffers.h"
#include "Graphics/OpenGL/GraphicsContextObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/VectorBuffer.h"

#include <array>
#include <memory>
#include <vector>

namespace graphics
{

class GraphicsContextObjectUploadManager;

//==============================================================================
/**
    The sources of a texture, one per mipmap level, observed through weak pointers. Their version is
    the sum of each target's change count (51 for an empty pointer) and of each pointer's own count,
    which moves when it is pointed elsewhere: it changes when a source is edited, replaced or dies.
*/
template <class SourceType>
class GLTextureSources
{
public:
    /** Points pointer i at sources[i] (notified), dropping or adding pointers for another count;
        true when the count changed. */
    bool set (const std::vector<SourceType*>& sources)
    {
        const bool countChanged = sources.size() != pointers.size();

        while (pointers.size() > sources.size())
            pointers.pop_back();

        while (pointers.size() < sources.size())
            pointers.push_back (std::make_unique<zek::WeakPointer<SourceType>>());

        for (size_t i = 0; i < sources.size(); ++i)
            pointers[i]->set (sources[i], true);

        return countChanged;
    }

    juce::int64 getVersion() const
    {
        juce::int64 version = 0;

        for (auto& pointer : pointers)
        {
            auto* target = pointer->get();
            version += (target != nullptr ? target->getNumChanges() : 51) + pointer->getNumChanges();
        }

        return version;
    }

    size_t size() const noexcept                    { return pointers.size(); }
    SourceType* get (size_t index) const            { return index < pointers.size() ? pointers[index]->get() : nullptr; }

private:
    std::vector<std::unique_ptr<zek::WeakPointer<SourceType>>> pointers;
};

//==============================================================================
/**
    A 2D texture that follows images held elsewhere, one per mipmap level from 0: created empty,
    uploaded through the context's upload manager the first time a context asks for its name and
    again after setSources found its sources changed (over the old storage when count, size and
    format are the same). The levels the sources do not give are generated when mipmaps are on.

    Held by shared pointers; the upload manager shares every uploaded one and releases it at a frame
    when nobody else does. setSources and upload are guarded by a lock of the object's own, so a
    producer may replace the sources while the rendering thread uploads.
*/
class ColorGLPixel2dBuffer : public GLPixel2dBuffer, public GLUploadableObject, public GraphicsContextObject
{
public:
    ColorGLPixel2dBuffer (GLGraphicsContext& context, const Color2dBufferSources& sources, bool mipmaps);
    ~ColorGLPixel2dBuffer() override;

    /** Takes new sources; the next request uploads when they differ from the last upload's. */
    void setSources (const Color2dBufferSources& sources);

    using GLPixel2dBuffer::getTextureId;
    GLuint getTextureId (GLFunctionTable& table) override;
    /** Uploads when needed; 0 on failure. */
    GLuint getTextureIdForContext (GLFunctionTable& table) override;
    void setMipmaps (bool on) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;

    std::shared_ptr<GraphicsContextObject> getSharedPointer() override     { return weak_from_this().lock(); }
    bool upload (GLFunctionTable& table, juce::String& error) override;
    void release() override;
    bool isUpToDate() override                                             { return upToDate; }
    juce::uint64 getMemorySize() override;
    GLuint getUploadedName() const override                                { return textureName; }
    zek::Object& getUploadedObject() override                              { return *this; }
    void releaseResources() override;

    GraphicsFrameNumber getLastUsedFrame() const noexcept                  { return lastUsedFrame; }

private:
    GraphicsContextObjectUploadManager& uploadManager;
    GLuint textureName = 0;
    GraphicsFrameNumber lastUsedFrame = 0;
    juce::CriticalSection lock;
    GLTextureSources<Color2dBuffer> sources;
    juce::int64 lastSourcesVersion = -1;
    bool upToDate = false, inPlace = false;

    bool generateMissingMipmaps (GLFunctionTable& table);
};

//==============================================================================
/** A 1D texture of grey floats (GL_R32F) that follows float buffers, one per level. */
class Float32GLPixel1dBuffer : public GLPixel1dBuffer, public GLUploadableObject, public GraphicsContextObject
{
public:
    Float32GLPixel1dBuffer (GLGraphicsContext& context, const Float32BufferSources& sources, bool mipmaps);
    ~Float32GLPixel1dBuffer() override;

    void setSources (const Float32BufferSources& sources);

    using GLPixel1dBuffer::getTextureId;
    GLuint getTextureId (GLFunctionTable& table) override;
    GLuint getTextureIdForContext (GLFunctionTable& table) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;

    std::shared_ptr<GraphicsContextObject> getSharedPointer() override     { return weak_from_this().lock(); }
    bool upload (GLFunctionTable& table, juce::String& error) override;
    void release() override;
    bool isUpToDate() override                                             { return upToDate; }
    juce::uint64 getMemorySize() override;
    GLuint getUploadedName() const override                                { return textureName; }
    zek::Object& getUploadedObject() override                              { return *this; }
    void releaseResources() override;

private:
    GraphicsContextObjectUploadManager& uploadManager;
    GLuint textureName = 0;
    GraphicsFrameNumber lastUsedFrame = 0;
    juce::CriticalSection lock;
    GLTextureSources<zek::Float32Buffer> sources;
    juce::int64 lastSourcesVersion = -1;
    bool upToDate = false, inPlace = false;
};

//==============================================================================
/** A 3D texture that follows volumes, one per level. */
class ColorGLPixel3dBuffer : public GLPixel3dBuffer, public GLUploadableObject, public GraphicsContextObject
{
public:
    ColorGLPixel3dBuffer (GLGraphicsContext& context, const Color3dBufferSources& sources, bool mipmaps);
    ~ColorGLPixel3dBuffer() override;

    void setSources (const Color3dBufferSources& sources);

    using GLPixel3dBuffer::getTextureId;
    GLuint getTextureId (GLFunctionTable& table) override;
    GLuint getTextureIdForContext (GLFunctionTable& table) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;

    std::shared_ptr<GraphicsContextObject> getSharedPointer() override     { return weak_from_this().lock(); }
    bool upload (GLFunctionTable& table, juce::String& error) override;
    void release() override;
    bool isUpToDate() override                                             { return upToDate; }
    juce::uint64 getMemorySize() override;
    GLuint getUploadedName() const override                                { return textureName; }
    zek::Object& getUploadedObject() override                              { return *this; }
    void releaseResources() override;

private:
    GraphicsContextObjectUploadManager& uploadManager;
    GLuint textureName = 0;
    GraphicsFrameNumber lastUsedFrame = 0;
    juce::CriticalSection lock;
    GLTextureSources<Color3dBuffer> sources;
    juce::int64 lastSourcesVersion = -1;
    bool upToDate = false, inPlace = false;
};

//==============================================================================
/** A cube map uploaded from six square images in face order, set once. */
class ColorGLPixelCubeMapBuffer : public GLPixelCubeMapBuffer, public GLUploadableObject, public GraphicsContextObject
{
public:
    ColorGLPixelCubeMapBuffer (GLGraphicsContext& context, const CubeMapSources& faces, bool mipmaps);
    ~ColorGLPixelCubeMapBuffer() override;

    using GLPixelCubeMapBuffer::getTextureId;
    GLuint getTextureId (GLFunctionTable& table) override;
    GLuint getTextureIdForContext (GLFunctionTable& table) override;
    bool shouldGenerateMipmaps() const override                            { return mipmaps; }
    void setMipmaps (bool on) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;

    std::shared_ptr<GraphicsContextObject> getSharedPointer() override     { return weak_from_this().lock(); }
    bool upload (GLFunctionTable& table, juce::String& error) override;
    void release() override;
    bool isUpToDate() override                                             { return true; }
    juce::uint64 getMemorySize() override;
    GLuint getUploadedName() const override                                { return textureName; }
    zek::Object& getUploadedObject() override                              { return *this; }
    void releaseResources() override;

private:
    GraphicsContextObjectUploadManager& uploadManager;
    GLuint textureName = 0;
    GraphicsFrameNumber lastUsedFrame = 0;
    std::array<zek::WeakPointer<Color2dBuffer>, 6> faces;
};

} // namespace graphics
