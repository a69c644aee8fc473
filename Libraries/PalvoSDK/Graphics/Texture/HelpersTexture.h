#pragma once

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    A decorator that shows the texture it decorates unchanged and carries helpers of its own:
    texture generators, texture layers and renderers wrap their output in one, and the signal of a
    video output shows black, white or a test pattern under the helpers of its content. Set the
    decorated texture with setTexture (a weak pointer, notified, the helpers forgotten and
    optionally imported). Its snippet "HelpersTexture.pglsl" returns its input's colour; it costs
    1.0 plus its input. Rendering thread.
*/
class HelpersTexture : public DecoratorTexture
{
public:
    HelpersTexture();
    ~HelpersTexture() override;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HelpersTexture": base "DecoratorTexture". */
class HelpersTextureClass : public ShaderClassOf<HelpersTexture, HelpersTextureClass>
{ public: HelpersTextureClass(); };

} // namespace palvo
