#pragma once

#include "Graphics/Type/CubeFace.h"
#include "Graphics/Type/RenderTargetType.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"

#include <memory>

namespace graphics
{

class PixelFormat;

//==============================================================================
/**
    What one attachment of a frame buffer is to be: its storage kind, whether its rows run from the
    bottom up, the cube face it draws into (for a cube map) and its mipmap level. Abstract: a colour
    or a depth attachment (ColorRenderTargetParameters, DepthRenderTargetParameters) says the rest.
    The buffer layer turns it into an OpenGL attachment. Used by one thread at a time, like every
    object.
*/
class RenderTargetParameters : public zek::Object
{
public:
    ~RenderTargetParameters() override;

    RenderTargetType targetType;
    zek::Boolean bottomToTop;
    CubeFace face;
    zek::Integer mipmapLevel;

    /** The pixel format of the attachment this render target describes. */
    virtual std::unique_ptr<PixelFormat> toPixelFormat() const = 0;

    /** Same object, or same class and every variable equal but face: render targets that differ only
        in their cube face describe the same attachment. */
    bool equals (const zek::Object& other) const override;

protected:
    /** For the attachments: their own meta-class, and the first values (mipmap level 0 for both kinds). */
    RenderTargetParameters (zek::Class* objectClass, juce::int64 targetType, bool bottomToTop, juce::int64 face,
                            juce::int32 mipmapLevel = 0);
};

/** The abstract meta-class "RenderTargetParameters" (base "Object"): creates nothing. */
class RenderTargetParametersClass : public zek::CppClassOf<RenderTargetParameters, RenderTargetParametersClass>
{
public:
    RenderTargetParametersClass();
};

} // namespace graphics
