#include "PalvoSDK/Graphics/Texture/TexturePixels.h"

#include "PalvoSDK/Graphics/Texture/HelpersTexture.h"
#include "PalvoSDK/Graphics/Texture/ModifyPositionTexture.h"
#include "PalvoSDK/Graphics/Texture/Sampler2dTexture.h"

namespace palvo
{

graphics::Pixel2dBuffer* findTexturePixels (Texture& texture)
{
    // Decorators that show their input unchanged are followed; a chain of them is bounded so that a
    // loop of weak pointers (a texture reading itself through others) ends.
    constexpr int maxDepth = 16;
    Texture* current = &texture;

    for (int depth = 0; depth < maxDepth && current != nullptr; ++depth)
    {
        if (auto* sampled = dynamic_cast<Sampler2dTexture*> (current))
            return sampled->getPixelBuffer();

        if (auto* decorator = dynamic_cast<HelpersTexture*> (current))
            current = decorator->texture.get();
        else if (auto* moved = dynamic_cast<ModifyPositionTexture*> (current); moved != nullptr && moved->showsInputUnmoved())
            current = moved->inputTexture.get();
        else
            return nullptr;
    }

    return nullptr;
}

graphics::Pixel2dBuffer* findObjectTexturePixels (zek::Object& object)
{
    auto* texture = dynamic_cast<Texture*> (&object);
    return texture != nullptr ? findTexturePixels (*texture) : nullptr;
}

} // namespace palvo
