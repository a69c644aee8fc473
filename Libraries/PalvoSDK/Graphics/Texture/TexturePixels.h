#pragma once

namespace graphics { class Pixel2dBuffer; }
namespace zek { class Object; }

namespace palvo
{

class Texture;

/** The pixel buffer of the graphics card whose pixels texture shows as they are, or null: a
    Sampler2dTexture's buffer, and, through them, the input of a HelpersTexture and of a
    ModifyPositionTexture that shows its input unmoved. Other textures need their shader to be
    drawn or read back, which comes with the full graphics resources. Rendering thread. */
graphics::Pixel2dBuffer* findTexturePixels (Texture& texture);

/** findTexturePixels for any object (null when it is no texture): the frame downloader's finder. */
graphics::Pixel2dBuffer* findObjectTexturePixels (zek::Object& object);

} // namespace palvo
