#pragma once

#include "PalvoSDK/Graphics/Texture/Texture.h"

namespace palvo
{

//==============================================================================
/**
    A decorator that shows the texture it decorates unchanged and carries helpers of its own: the
    signal of a video output shows black, white or a test pattern under the helpers of its content.
    Set the decorated texture with setTexture (a weak pointer, notified); copy another texture's
    helpers onto it with addHelpersOf, which records only while the rendering service of the calling
    thread records helpers. Rendering thread.
*/
class HelpersTexture : public DecoratorTexture
{
public:
    HelpersTexture();

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "HelpersTexture": base "DecoratorTexture". */
class HelpersTextureClass : public zek::CppClassOf<HelpersTexture, HelpersTextureClass>
{ public: HelpersTextureClass(); };

} // namespace palvo
