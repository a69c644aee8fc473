#pragma once

#include "Graphics/Buffer/SamplerPixelBuffer.h"
#include "PalvoSDK/Graphics/Texture/AlphaInterpreter.h"
#include "PalvoSDK/Graphics/Texture/Texture.h"
#include "Zek/Atomic/Boolean.h"

namespace palvo
{

//==============================================================================
/**
    A texture that shows a rectangle pixel buffer (addressed in texels): variables after
    `resolution`, `sampler` ("SamplerRectangle"), `bottomToTop` (Boolean, true) and
    `alphaInterpreter` ("OwnedPointer(AlphaInterpreter)", empty until a buffer is set or one is
    assigned). No gamma conversion. Its class carries "baseLookupCost" 1.5.

    Snippet "SamplerRectangleTexture.pglsl": the coordinate's position, taken as it is (not divided
    by its third component), is scaled to texels and sampled, through textureGrad with the scaled
    derivatives when both are non-zero, then decoded by the alpha interpreter.

    Its helpers-host delegate behaves as the one of Sampler2dTexture. Rendering thread.
*/
class SamplerRectangleTexture : public LeafTexture
{
public:
    SamplerRectangleTexture();
    ~SamplerRectangleTexture() override;

    graphics::SamplerRectangle sampler;
    zek::Boolean bottomToTop;
    zek::OwnedPointer<AlphaInterpreter> alphaInterpreter;

    /** Samples buffer: as Sampler2dTexture::setPixelBuffer (row order, interpreter and resolution
        follow a buffer that is not null, then the sampler points at it). */
    void setPixelBuffer (graphics::PixelRectangleBuffer* buffer);
    /** The sampled buffer, or null (none, or gone). */
    graphics::PixelRectangleBuffer* getPixelBuffer()    { return sampler.getPixelBuffer(); }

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

/** The meta-class "SamplerRectangleTexture": base "LeafTexture", "baseLookupCost" 1.5, `sampler`,
    `bottomToTop`, `alphaInterpreter`. */
class SamplerRectangleTextureClass : public ShaderClassOf<SamplerRectangleTexture, SamplerRectangleTextureClass>
{ public: SamplerRectangleTextureClass(); };

} // namespace palvo
