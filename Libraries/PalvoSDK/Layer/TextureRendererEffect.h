#pragma once

#include "PalvoSDK/Element/Element.h"

#include <glm/mat4x4.hpp>

namespace palvo
{

class GraphicsRenderer;
class Texture;

//==============================================================================
/**
    An effect that a single texture renderer inside a processor composition applies around its
    draw: applyEffect runs once before the texture is drawn (pass 0) and once after (pass 1). No
    effect is defined here; libraries derive theirs from this class. Abstract. Rendering thread.
*/
class TextureRendererEffect : public Element
{
public:
    TextureRendererEffect();
    ~TextureRendererEffect() override;

    /** The passes of applyEffect. */
    enum Pass : int { beforeDraw = 0, afterDraw = 1 };

    /** Applies the effect on graphicsRenderer for texture, in pass, with the 4 × 4 matrix of the
        renderer's placement transform (the identity without one). */
    virtual void applyEffect (GraphicsRenderer& graphicsRenderer, Texture* texture, int pass, const glm::mat4& matrix) = 0;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "TextureRendererEffect": abstract, base "Element". */
class TextureRendererEffectClass : public zek::CppClassOf<TextureRendererEffect, TextureRendererEffectClass>
{ public: TextureRendererEffectClass(); };

} // namespace palvo
