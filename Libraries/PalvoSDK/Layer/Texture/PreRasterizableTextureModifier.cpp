/*
 * Gives a texture modifier an optional FrameBufferRenderer and ties its lifetime to loading.
 * preload creates it when either flag is set, a change of `preRasterize` on a loaded modifier in
 * the rendering service creates or drops it, and unload and the destructor release it. A null
 * `preRasterizer` means there is none.
 */
#include "PalvoSDK/Layer/Texture/PreRasterizableTextureModifier.h"

#include "PalvoSDK/StaticClass.h"

namespace palvo
{

PreRasterizableTextureModifier::PreRasterizableTextureModifier()
{
    // Matches the default "true" declared in the meta-class below, so the two must change
    // together.
    autoPreRasterize.setValue (true, zek::Notify::no);

    for (auto* variable : std::initializer_list<zek::Object*> { &autoPreRasterize, &preRasterize, &preRasterizeQuality })
        variable->setParent (this);
}

PreRasterizableTextureModifier::~PreRasterizableTextureModifier()
{
    releasePreRasterizer();
}

void PreRasterizableTextureModifier::makePreRasterizer()
{
    if (preRasterizer == nullptr)
        preRasterizer = std::make_unique<FrameBufferRenderer>();

    // Runs on every call: an existing renderer is kept but initialised again with the current
    // graphics context.
    preRasterizer->initialize (getGraphicsContext(), this, {}, false);
}

void PreRasterizableTextureModifier::releasePreRasterizer()
{
    // Makes a second release harmless, as when the destructor follows unload.
    if (preRasterizer == nullptr)
        return;

    preRasterizer->releaseFrameBuffer();
    preRasterizer.reset();
}

bool PreRasterizableTextureModifier::isVariableEditable (const zek::Object& variable, zek::VariableDependenciesDeclarator& declarator) const
{
    if (&variable == &preRasterize)
    {
        // Declared before the early return, so the dependency is known also when the answer is
        // false.
        declarator.declareDependency (const_cast<zek::Boolean&> (autoPreRasterize));

        if (autoPreRasterize.getValue())
            return false;
    }
    else if (&variable == &preRasterizeQuality)
    {
        declarator.declareDependency (const_cast<zek::Boolean&> (preRasterize));

        if (! preRasterize.getValue())
            return false;
    }

    return TextureModifier::isVariableEditable (variable, declarator);
}

bool PreRasterizableTextureModifier::preload()
{
    // The renderer is made before the base class preloads; unload goes the opposite way and
    // releases it last.
    if (autoPreRasterize.getValue() || preRasterize.getValue())
        makePreRasterizer();

    return TextureModifier::preload();
}

void PreRasterizableTextureModifier::unload()
{
    TextureModifier::unload();
    releasePreRasterizer();
}

void PreRasterizableTextureModifier::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // Before loading, nothing is built here, since preload reads the flag itself.
    if (&variable == &preRasterize && isRunningInRenderingService() && isLoaded())
    {
        if (preRasterize.getValue())
            makePreRasterizer();
        else
            releasePreRasterizer();
    }

    TextureModifier::variableChanged (variable, changedObject);
}

PALVO_DEFINE_STATIC_CLASS (PreRasterizableTextureModifier)

PreRasterizableTextureModifierClass::PreRasterizableTextureModifierClass()
    : CppClassOf ({ "TextureModifier", true, {},
                    { ZEK_VARIABLE (PreRasterizableTextureModifier, autoPreRasterize, "Boolean", false,
                                    { { "default", "true" }, { "advanced", "true" } }),
                      ZEK_VARIABLE (PreRasterizableTextureModifier, preRasterize, "Boolean", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (PreRasterizableTextureModifier, preRasterizeQuality, "RenderingParameters", false,
                                    { { "advanced", "true" } }) } })
{
}

} // namespace palvo
