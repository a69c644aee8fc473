#pragma once

#include "Graphics/Type/Matrix4d.h"
#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/FragmentColorShader.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The shader interface that colours the pixels of a stage display's content from the world
    positions they land on ("StageDisplayColorizer.pglsl"): the display writes its world matrix into
    `displayMatrix` and the pixel locator that finds those positions into `pixelLocator`; an
    implementation asks getWorldPosition for the fragment's position and computes its colour from
    it. Abstract. Rendering thread.
*/
class StageDisplayColorizer : public FragmentColorShader
{
public:
    StageDisplayColorizer();
    ~StageDisplayColorizer() override;

    graphics::Matrix4d displayMatrix;
    zek::ObjectWeakPointer pixelLocator;

    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "StageDisplayColorizer": abstract, base "FragmentColorShader", its snippet,
    creatableInteractively false; displayMatrix (Matrix4d), pixelLocator (WeakPointer(PixelLocator)). */
class StageDisplayColorizerClass : public ShaderClassOf<StageDisplayColorizer, StageDisplayColorizerClass>
{ public: StageDisplayColorizerClass(); };

} // namespace palvo
