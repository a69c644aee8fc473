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
    What every texture uploaded through the context's upload manager shares: its GL name, the frame
    of its last use, the name asked for by a native context (uploaded when needed, the binding of the
    active unit put back) and the release of the name. PixelBase is the GL pixel-buffer class,
    textureTarget its GL target.
*/
template <class PixelBase, GLenum textureTarget>
class UploadedGLTexture : public PixelBase, public GLUploadableObject, public GraphicsContextObject
{
public:
    using PixelBase::getTextureId;
    GLuint getTextureId (GLFunctionTable& table) override;
    /** Uploads when needed; 0 on failure. */
    GLuint getTextureIdForContext (GLFunctionTable& table) override;

    std::shared_ptr<GraphicsContextObject> getSharedPointer() override     { return this->weak_from_this().lock(); }
    void release() override;
    GLuint getUploadedName() const override                                { return textureName; }
    zek::Object& getUploadedObject() override                              { return *this; }

    GraphicsFrameNumber getLastUsedFrame() const noexcept                  { return lastUsedFrame; }

protected:
    explicit UploadedGLTexture (GLGraphicsContext& context);

    GraphicsContextObjectUploadManager& uploadManager;
    GLuint textureName = 0;
    GraphicsFrameNumber lastUsedFrame = 0;
};

//==============================================================================
/**
    An uploaded texture that follows sources held elsewhere, one per mipmap level: the sources, the
    version of the last upload and whether it can go over the old storage, guarded by a lock of the
    object's own. Releasing its resources empties its sources.
*/
template <class PixelBase, GLenum textureTarget, class SourceType>
class SourcedGLTexture : public UploadedGLTexture<PixelBase, textureTarget>
{
public:
    /** Takes new sources; the next request uploads when they differ from the last upload's. */
    void setSources (const std::vector<SourceType*>& sources);

    /** Uploads every level the sources give (over the old storage when it fits) and the missing
        mipmaps; "Texture size is too big" above the hardware's limits, "Memory is full" when the
        video memory cannot be had, "Texture allocation failure" when a level gave no bytes. */
    bool upload (GLFunctionTable& table, juce::String& error) override;
    bool isUpToDate() override                                             { return upToDate; }
    void releaseResources() override                                       { setSources ({}); }

protected:
    using UploadedGLTexture<PixelBase, textureTarget>::UploadedGLTexture;

    /** A first source was given: whether it can go over the old storage, and the new size. */
    virtual void adoptFirstSource (SourceType& first, bool countChanged) = 0;
    /** No source: the size becomes 0. */
    virtual void clearSize() = 0;
    /** The first source is beyond what the hardware takes. */
    virtual bool exceedsLimits (GLFunctionTable& table, SourceType& first) = 0;
    /** Uploads the levels into the bound texture, with the missing mipmaps; false when one gave nothing. */
    virtual bool uploadLevels (GLFunctionTable& table) = 0;

    juce::CriticalSection lock;
    GLTextureSources<SourceType> sources;
    juce::int64 lastSourcesVersion = -1;
    bool upToDate = false, inPlace = false;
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
class ColorGLPixel2dBuffer : public SourcedGLTexture<GLPixel2dBuffer, GL_TEXTURE_2D, Color2dBuffer>
{
public:
    ColorGLPixel2dBuffer (GLGraphicsContext& context, const Color2dBufferSources& sources, bool mipmaps);
    ~ColorGLPixel2dBuffer() override;

    void setMipmaps (bool on) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;
    juce::uint64 getMemorySize() override;

private:
    void adoptFirstSource (Color2dBuffer& first, bool countChanged) override;
    void clearSize() override;
    bool exceedsLimits (GLFunctionTable& table, Color2dBuffer& first) override;
    bool uploadLevels (GLFunctionTable& table) override;
    bool generateMissingMipmaps (GLFunctionTable& table);
};

//==============================================================================
/** A 1D texture of grey floats (GL_R32F) that follows float buffers, one per level. */
class Float32GLPixel1dBuffer : public SourcedGLTexture<GLPixel1dBuffer, GL_TEXTURE_1D, zek::Float32Buffer>
{
public:
    Float32GLPixel1dBuffer (GLGraphicsContext& context, const Float32BufferSources& sources, bool mipmaps);
    ~Float32GLPixel1dBuffer() override;

    void describeMemory (zek::MemoryBlockDescription& description) override;
    juce::uint64 getMemorySize() override;

private:
    void adoptFirstSource (zek::Float32Buffer& first, bool countChanged) override;
    void clearSize() override;
    bool exceedsLimits (GLFunctionTable& table, zek::Float32Buffer& first) override;
    bool uploadLevels (GLFunctionTable& table) override;
};

//==============================================================================
/** A 3D texture that follows volumes, one per level. */
class ColorGLPixel3dBuffer : public SourcedGLTexture<GLPixel3dBuffer, GL_TEXTURE_3D, Color3dBuffer>
{
public:
    ColorGLPixel3dBuffer (GLGraphicsContext& context, const Color3dBufferSources& sources, bool mipmaps);
    ~ColorGLPixel3dBuffer() override;

    void describeMemory (zek::MemoryBlockDescription& description) override;
    juce::uint64 getMemorySize() override;

private:
    void adoptFirstSource (Color3dBuffer& first, bool countChanged) override;
    void clearSize() override;
    bool exceedsLimits (GLFunctionTable& table, Color3dBuffer& first) override;
    bool uploadLevels (GLFunctionTable& table) override;
};

//==============================================================================
/** A cube map uploaded from six square images in face order, set once. */
class ColorGLPixelCubeMapBuffer : public UploadedGLTexture<GLPixelCubeMapBuffer, GL_TEXTURE_CUBE_MAP>
{
public:
    ColorGLPixelCubeMapBuffer (GLGraphicsContext& context, const CubeMapSources& faces, bool mipmaps);
    ~ColorGLPixelCubeMapBuffer() override;

    bool shouldGenerateMipmaps() const override                            { return mipmaps; }
    void setMipmaps (bool on) override;
    void describeMemory (zek::MemoryBlockDescription& description) override;

    bool upload (GLFunctionTable& table, juce::String& error) override;
    bool isUpToDate() override                                             { return true; }
    juce::uint64 getMemorySize() override;
    void releaseResources() override;

private:
    std::array<zek::WeakPointer<Color2dBuffer>, 6> faces;
};

} // namespace graphics
