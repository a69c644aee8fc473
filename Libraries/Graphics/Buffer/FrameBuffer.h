#pragma once

#include "Graphics/Type/FrameBufferParameters.h"
#include "Zek/Atomic/NameableObject.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace graphics
{

class Pixel2dBuffer;
class Pixel2dBufferArray;
class PixelCubeMapBuffer;

//==============================================================================
/**
    An off-screen render target: render targets laid out by FrameBufferParameters, bound for drawing,
    copied (blitted) into another frame buffer or a texture, and read as textures. The OpenGL module
    gives it its body. owner is the object that uses it.
*/
class FrameBuffer : public zek::NameableObject
{
public:
    FrameBuffer();
    ~FrameBuffer() override;

    zek::ObjectWeakPointer owner;

    /** Makes it the draw target; false when it has nothing to draw into. */
    virtual bool bind() = 0;
    /** Puts back the draw target and viewport found at bind, and finishes the render targets. */
    virtual void unbind() = 0;
    virtual const FrameBufferParameters& getParameters() const = 0;
    /** The cube face every render target draws into (a CubeFace value). */
    virtual void setCubeFace (int face) = 0;
    /** The mipmap level every render target draws into. */
    virtual void setMipmapLevel (int level) = 0;
    virtual int getMipmapLevel() const = 0;
    virtual int getNumRenderTargets() const = 0;
    /** The textures of render target index; null when it has none of that kind. */
    virtual Pixel2dBuffer* getPixel2dBuffer (int index) = 0;
    virtual Pixel2dBufferArray* getPixel2dBufferArray (int index) = 0;
    virtual PixelCubeMapBuffer* getPixelCubeMapBuffer (int index) = 0;
    /** Blits colour attachment sourceIndex into target's colour attachment targetIndex. */
    virtual void copyColorTo (int sourceIndex, FrameBuffer& target, int targetIndex, bool linear) = 0;
    /** Blits colour and depth. */
    virtual void copyTo (int sourceIndex, FrameBuffer& target, int targetIndex) = 0;
    /** The object model's copy of the variables stays reachable beside the blit. */
    using zek::NameableObject::copyTo;
    /** Blits depth. */
    virtual void copyDepthTo (FrameBuffer& target) = 0;
    /** Copies colour attachment colorIndex into a face and level of a cube map. */
    virtual void copyToPixelCubeMapBuffer (int colorIndex, PixelCubeMapBuffer& cubeMap, int face, int level) = 0;
    /** Copies colour attachment colorIndex into a level of a 2D texture. */
    virtual void copyToPixel2dBuffer (int colorIndex, Pixel2dBuffer& texture, int level) = 0;
    /** Points owner at user (notified). */
    virtual void setUser (zek::Object* user);
};

/** The meta-class "FrameBuffer": abstract, base "NameableObject", variable owner. */
class FrameBufferClass : public zek::CppClassOf<FrameBuffer, FrameBufferClass>
{
public:
    FrameBufferClass();
};

} // namespace graphics
