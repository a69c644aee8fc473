/*
 * Turns a texture and two masks into a vertex modifier for the base class to apply. For each
 * geometry, getVertexModifier() checks that the parts exist, asks the masks whether they suit,
 * generates the texture and then points the hosted shader at all three. This object owns the masks
 * and the generator, while the shader only refers to what it is given. checkStatus() reports a
 * missing part ahead of the base checks.
 */
#include "PalvoSDK/Layer/Geometry/TextureLayerBasedVertexGeometryModifier.h"

#include "PalvoSDK/Graphics/HelpersHost.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

TextureLayerBasedVertexGeometryModifier::TextureLayerBasedVertexGeometryModifier()
{
    horizontal.setParent (this);
    vertical.setParent (this);
    map.setParent (this);
}

TextureLayerBasedVertexGeometryModifier::~TextureLayerBasedVertexGeometryModifier() = default;

bool TextureLayerBasedVertexGeometryModifier::checkStatus (zek::SuccessStatus& status)
{
    // The first missing part wins: with neither a map nor masks only the generator is reported,
    // and the base checks run once all three are set.
    if (map.get() == nullptr)
    {
        status.setError ("Missing layer generator");
        return false;
    }

    if (horizontal.get() == nullptr || vertical.get() == nullptr)
    {
        status.setError ("Missing horizontal or vertical mask");
        return false;
    }

    return VertexGeometryModifier::checkStatus (status);
}

VertexModifier* TextureLayerBasedVertexGeometryModifier::getVertexModifier (Geometry& geometry)
{
    auto* generator = map.get();
    auto* horizontalMask = horizontal.get();
    auto* verticalMask = vertical.get();
    auto* shader = getShader();

    // Drawing does not rely on checkStatus(): a part may still be unset here, and the null makes
    // the base class's apply() return null too.
    if (generator == nullptr || horizontalMask == nullptr || verticalMask == nullptr || shader == nullptr)
        return nullptr;

    // Both masks are checked, so that each keeps the message of what the geometry lacks.
    const auto horizontalSuits = horizontalMask->isSatisfiedBy (geometry);
    const auto verticalSuits = verticalMask->isSatisfiedBy (geometry);

    if (! (horizontalSuits && verticalSuits))
        return nullptr;

    // Generated after the masks have agreed, so a geometry that does not suit them costs no
    // texture.
    auto* texture = generateTexture (*generator);

    if (texture == nullptr)
        return nullptr;

    // The shader is re-targeted only when nothing can fail any more; an early return above leaves
    // it with its earlier targets.
    pointIfDifferent (shader->horizontal, horizontalMask);
    pointIfDifferent (shader->vertical, verticalMask);
    pointIfDifferent (shader->texture, texture);
    return shader;
}

void TextureLayerBasedVertexGeometryModifier::collectHelpers (HelpersHost& host)
{
    VertexGeometryModifier::collectHelpers (host);

    // Either mask can be unset, and addHelper() takes a reference, so null ones are passed over.
    for (auto* mask : { horizontal.get(), vertical.get() })
        if (mask != nullptr)
            host.addHelper (*mask);
}

PALVO_DEFINE_STATIC_CLASS (TextureLayerBasedVertexGeometryModifier)

TextureLayerBasedVertexGeometryModifierClass::TextureLayerBasedVertexGeometryModifierClass()
    : CppClassOf ({ "VertexGeometryModifier", true, {},
                    { ZEK_VARIABLE (TextureLayerBasedVertexGeometryModifier, horizontal, "OwnedPointer(GeometryMask)", false,
                                    { { "default", "=> 'TextureCoordinateGeometryMask {coordinate = \"horizontal\"}" },
                                      { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (TextureLayerBasedVertexGeometryModifier, vertical, "OwnedPointer(GeometryMask)", false,
                                    { { "default", "=> 'TextureCoordinateGeometryMask {coordinate = \"vertical\"}" },
                                      { "displayInElementTree", "true" } }),
                      ZEK_VARIABLE (TextureLayerBasedVertexGeometryModifier, map, "OwnedPointer(TextureGenerator)", false,
                                    { { "default", "=> 'UniformTextureGenerator {\n"
                                                   "  color = {red = 1.0, green = 1.0, blue = 1.0, alpha = 1.0}\n"
                                                   "}" },
                                      { "displayInElementTree", "true" } }) } })
{
}

// The base class and the object factory are the same for each generated class, so the shader named
// by the parameter is what varies.
TextureLayerBasedVertexGeometryModifierClassGenerator::TextureLayerBasedVertexGeometryModifierClassGenerator()
    : DescribedGeneratedClassGenerator ("shader",
                                        { [] { return TextureLayerBasedVertexGeometryModifier::getStaticClass(); },
                                          [] () -> zek::Object* { return new TextureLayerBasedVertexGeometryModifier(); },
                                          {}, {} })
{
}

} // namespace palvo
