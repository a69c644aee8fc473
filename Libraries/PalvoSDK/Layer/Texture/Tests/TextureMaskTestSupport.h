#pragma once

// A 2D mask for the tests of mask stacks: it covers a rectangle of its canvas (normalised
// coordinates), drawn by a mask texture of its own, and tells that rectangle as its bounds.

#include "PalvoSDK/Graphics/Box3d.h"
#include "PalvoSDK/Layer/Texture/MaskTexture.h"
#include "PalvoSDK/Layer/Texture/TextureMask.h"
#include "PalvoSDK/Tests/PglslTestClassOf.h"
#include "PalvoSDK/Type/Box2d.h"
#include "Zek/Atomic/Real.h"

namespace palvo::layertest
{

/** 1 inside [minX, maxX) × [minY, maxY) of the unit square, 0 outside. */
class MaskTestRectangleTexture : public MaskTexture
{
public:
    MaskTestRectangleTexture()
    {
        for (auto* value : { &minX, &minY, &maxX, &maxY })
            value->setParent (this);
    }

    void setRectangle (const Box2d& box)
    {
        minX.setValue (box.minimum.x);
        minY.setValue (box.minimum.y);
        maxX.setValue (box.maximum.x);
        maxY.setValue (box.maximum.y);
    }

    zek::Real minX, minY, maxX, maxY;
};

inline const char* const maskTestRectangleTextureSource = R"(#include "MaskTexture.pglsl"
struct MaskTestRectangleTexture : MaskTexture
{
  float minX;
  float minY;
  float maxX;
  float maxY;

  float computeMask(mat3 coordinates)
  {
    vec2 p = coordinates[2].xy / coordinates[2].z;
    return (p.x >= minX && p.x < maxX && p.y >= minY && p.y < maxY) ? 1.0 : 0.0;
  }
};
)";

class MaskTestRectangleTextureClass : public test::PglslTestClassOf<MaskTestRectangleTexture, MaskTestRectangleTextureClass>
{
public:
    MaskTestRectangleTextureClass()
        : PglslTestClassOf ({ "MaskTexture", false, {},
                              { ZEK_VARIABLE (MaskTestRectangleTexture, minX, "Real", false),
                                ZEK_VARIABLE (MaskTestRectangleTexture, minY, "Real", false),
                                ZEK_VARIABLE (MaskTestRectangleTexture, maxX, "Real", false),
                                ZEK_VARIABLE (MaskTestRectangleTexture, maxY, "Real", false) } },
                            "shaderSourceCode", maskTestRectangleTextureSource) {}
};

/** A mask of a rectangle: its texture is `shown` (its own rectangle texture unless a test points
    it elsewhere, or at nothing); it counts the textures asked of it. */
class MaskTestRectangle : public TextureMask
{
public:
    MaskTestRectangle()                                             { own.setParent (this); }

    Texture* createMaskTexture (const TextureGenerationResult&) override
    {
        ++created;
        own.setRectangle (rectangle);
        return shown;
    }

    bool requiresFrameBuffer() const override                       { return needsFrameBuffer; }
    bool canBeUsedDirectly() const override                         { return direct; }
    bool hasBoundingBox() const override                            { return bounded; }
    Box3d getBoundingBox() override                                 { return Box3d (rectangle); }

    Box2d rectangle { Box2d::Initial::unit };
    MaskTestRectangleTexture own;
    Texture* shown = &own;
    bool needsFrameBuffer = false, direct = true, bounded = true;
    int created = 0;
};

class MaskTestRectangleClass : public zek::CppClassOf<MaskTestRectangle, MaskTestRectangleClass>
{ public: MaskTestRectangleClass() : CppClassOf ({ "TextureMask", false, {}, {} }) {} };

} // namespace palvo::layertest
