/*
 * Makes the blending classes known to the library system for as long as the library object lives.
 * Two static tables hold the registrations, one for this library's own classes and one for its
 * sub-library, and the constructor and destructor both work from them. The constructor adds
 * classes first and the sub-library second, and the destructor undoes this in the opposite order.
 * A new class belongs in the first table, after its base.
 */
#include "PalvoSDK/Graphics/BlendingMode/PalvoSDKGraphicsBlendingModeLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/BlendingMode/AlphaPremulBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/BlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/CustomBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/DissolveBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/MultiplyBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/NativeBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/PerComponentBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/ReplaceBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/ScreenBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/ShaderBlendingModeTechnique.h"
#include "PalvoSDK/Graphics/BlendingMode/StraightBlendFragmentShader.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/PalvoSDKGraphicsBlendingModeTechniqueLibrary.h"

namespace palvo
{

namespace
{
    /** In registration order: the technique families, then the blend fragment shaders, each base
        before the classes that derive from it; removal walks it backwards. */
    const zek::LibraryRegistration blendingModeRegistrations[] =
    {
        zek::registerClass<ReplaceBlendingModeTechniqueClass>         ("ReplaceBlendingModeTechnique"),
        zek::registerClass<NativeBlendingModeTechniqueClass>          ("NativeBlendingModeTechnique"),
        zek::registerClass<ShaderBlendingModeTechniqueClass>          ("ShaderBlendingModeTechnique"),
        zek::registerClass<PerComponentBlendingModeTechniqueClass>    ("PerComponentBlendingModeTechnique"),
        zek::registerClass<BlendFragmentShaderClass>                  ("BlendFragmentShader"),
        zek::registerClass<StraightBlendFragmentShaderClass>          ("StraightBlendFragmentShader"),
        zek::registerClass<AlphaPremulBlendFragmentShaderClass>       ("AlphaPremulBlendFragmentShader"),
        zek::registerClass<MultiplyBlendFragmentShaderClass>          ("MultiplyBlendFragmentShader"),
        zek::registerClass<ScreenBlendFragmentShaderClass>            ("ScreenBlendFragmentShader"),
        zek::registerClass<DissolveBlendFragmentShaderClass>          ("DissolveBlendFragmentShader"),
        zek::registerClass<CustomBlendFragmentShaderClass>            ("CustomBlendFragmentShader"),
    };

    /** In adding order; removal walks it backwards. */
    const SubLibraryRegistration blendingModeSubLibraries[] =
    {
        registerSubLibrary<PalvoSDKGraphicsBlendingModeTechniqueLibrary> ("Technique"),
    };
}

PalvoSDKGraphicsBlendingModeLibrary::PalvoSDKGraphicsBlendingModeLibrary()
{
    // The families must be in place before the sub-library is added, since its concrete techniques
    // name them as bases; AlphaBlendingModeTechnique, for one, derives from
    // ShaderBlendingModeTechnique.
    addRegistrations (blendingModeRegistrations);
    addSubLibraries (*this, blendingModeSubLibraries);
}

PalvoSDKGraphicsBlendingModeLibrary::~PalvoSDKGraphicsBlendingModeLibrary()
{
    // Goes first so that no concrete technique is still registered when its base class is removed
    // below.
    removeSubLibraries (*this, blendingModeSubLibraries);
    // Takes the same table as the constructor, so an entry added there is also removed here.
    // Walked backwards, it drops CustomBlendFragmentShader first and ReplaceBlendingModeTechnique
    // last, with BlendFragmentShader going only after the shaders derived from it.
    removeRegistrations (blendingModeRegistrations);
}

} // namespace palvo
