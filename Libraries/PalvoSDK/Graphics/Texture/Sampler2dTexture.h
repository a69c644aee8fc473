#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "Graphics/Type/GammaValue.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A texture that shows a 2D pixel buffer of the graphics card: the leaf of every chain that shows
    an image. Variables after `resolution`: `sampler` ("Sampler2d", its weak pointer to the buffer
    and its sampling), `bottomToTop` (Boolean, true: rows stored bottom first), `alphaInterpreter`
    ("OwnedPointer(AlphaInterpreter)", empty until a buffer is set or one is assigned), `gamma`
    (GammaValue, 2.2: the gamma the buffer's values are encoded with) and `ignoreGamma` (Boolean).
    Its class carries "baseLookupCost" 1.5.

    Snippet "Sampler2dTexture.pglsl": the buffer sampled at the coordinate (flipped for rows stored
    bottom first), through textureGrad with the coordinate's derivatives when both are non-zero,
    converted from `gamma` to the rendering gamma unless `ignoreGamma`, then decoded by the alpha
    interpreter. A texture whose interpreter is still empty cannot be compiled into a chain (the
    compiler reports the missing pointer value).

    The helpers-host delegate: a frame-buffer renderer sets it on its output textures to the
    renderer that drew them, and the helper-list operations (addHelper, addHelpersOf, clearHelpers,
    getHelpers) then go to it, so that helpers recorded while drawing into the frame buffer are
    found through the texture that shows it; the helper-state stack stays the texture's own. The
    delegate is not owned: whoever sets it clears it (or destroys the texture) before it goes.
    Copying the texture copies the delegate pointer, not the helpers.

    Rendering thread.
*/
class Sampler2dTexture : public LeafTexture
{
public:
    Sampler2dTexture();
    ~Sampler2dTexture() override;

    graphics::Sampler2d sampler;
    zek::Boolean bottomToTop;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;
    graphics::GammaValue gamma;
    zek::Boolean ignoreGamma;

    /** Samples buffer. When it is not null, `bottomToTop` (the format's bottom-first flag), the alpha
        interpreter (the one that suits its format) and `resolution` (its size) follow it first; then
        the sampler points at it (null detaches it and leaves the rest as the previous buffer set
        it). All notified; gamma, ignoreGamma and the sampling parameters are left alone. */
    void setPixelBuffer (graphics::Pixel2dBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::Pixel2dBuffer* getPixelBuffer()           { return sampler.getPixelBuffer(); }

    //==============================================================================
    /** Sends the helper-list operations to delegate (null: back to the texture's own list). A
        texture cannot be its own delegate (ignored, a caller error). */
    void setHelpersHostDelegate (HelpersHost* delegate);
    HelpersHost* getHelpersHostDelegate() const noexcept    { return helpersHostDelegate; }

    void addHelper (Element& element) override;
    void addHelpersOf (HelpersHost* other) override;
    void clearHelpers() override;
    const HelpersVector& getHelpers() const override;

    /** The object model's copy of every variable, then the target's delegate becomes this one's. */
    bool copyTo (zek::Object& target) const override;

    static zek::Class* getStaticClass() noexcept;

private:
    HelpersHost* helpersHostDelegate = nullptr;
};

/** The meta-class "Sampler2dTexture": base "LeafTexture", "baseLookupCost" 1.5, `sampler`,
    `bottomToTop`, `alphaInterpreter`, `gamma`, `ignoreGamma`. */
class Sampler2dTextureClass : public ShaderClassOf<Sampler2dTexture, Sampler2dTextureClass>
{ public: Sampler2dTextureClass(); };

} // namespace palvo
