#pragma once

#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/Layer/Texture/TextureModifier.h"
#include "PalvoSDK/Type/RenderingParameters.h"
#include "Zek/Atomic/Boolean.h"

#include <memory>

namespace palvo
{

//==============================================================================
/**
    A texture modifier that may render its input into an off-screen frame buffer first, its
    `preRasterizer`, at `preRasterizeQuality`: when `autoPreRasterize` (true, advanced) lets the kind
    decide, or when `preRasterize` (false, advanced; editable only while `autoPreRasterize` is off)
    asks for it. This base only keeps the frame-buffer renderer's life: made at preload when either
    switch is on (its frame buffer comes with its first use), made or given back at once when
    `preRasterize` changes on the rendering service while the modifier is loaded, and given back at
    unload. What a kind renders into it is the kind's. Abstract. Rendering thread, except editing.
*/
class PreRasterizableTextureModifier : public TextureModifier
{
public:
    PreRasterizableTextureModifier();
    ~PreRasterizableTextureModifier() override;

    zek::Boolean autoPreRasterize;
    zek::Boolean preRasterize;
    RenderingParameters preRasterizeQuality;

    /** The frame-buffer renderer the input is rendered into, or null while there is none. */
    FrameBufferRenderer* getPreRasterizer() const noexcept          { return preRasterizer.get(); }

    /** `preRasterize` only while `autoPreRasterize` is off, `preRasterizeQuality` only while
        `preRasterize` is on; then the element's rules. */
    bool isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const override;
    /** With either switch on, makes the pre-rasterizer on the element's graphics context (no frame
        buffer yet); then the modifier's preload. */
    bool preload() override;
    /** The modifier's unload, then the pre-rasterizer's frame buffer goes. */
    void unload() override;
    /** A change of `preRasterize` on the rendering service, while loaded: makes the pre-rasterizer
        (on) or gives it back (off). Then the element's rules. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    static zek::Class* getStaticClass() noexcept;

private:
    std::unique_ptr<FrameBufferRenderer> preRasterizer;

    void makePreRasterizer();
    void releasePreRasterizer();
};

/** The meta-class "PreRasterizableTextureModifier": abstract, base "TextureModifier"; autoPreRasterize
    (Boolean, "true"), preRasterize (Boolean), preRasterizeQuality (RenderingParameters), all advanced. */
class PreRasterizableTextureModifierClass : public zek::CppClassOf<PreRasterizableTextureModifier, PreRasterizableTextureModifierClass>
{ public: PreRasterizableTextureModifierClass(); };

} // namespace palvo
