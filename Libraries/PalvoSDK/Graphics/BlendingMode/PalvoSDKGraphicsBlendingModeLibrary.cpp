#include "PalvoSDK/Graphics/BlendingMode/PalvoSDKGraphicsBlendingModeLibrary.h"

#include "PalvoSDK/GeneratedLibraryUnit.h"
#include "PalvoSDK/Graphics/BlendingMode/Technique/PalvoSDKGraphicsBlendingModeTechniqueLibrary.h"

namespace palvo
{

namespace
{
    // The technique families and the blend fragment shaders join the class table as they are built.

    /** In adding order; removal walks it backwards. */
    const SubLibraryRegistration blendingModeSubLibraries[] =
    {
        registerSubLibrary<PalvoSDKGraphicsBlendingModeTechniqueLibrary> ("Technique"),
    };
}

PalvoSDKGraphicsBlendingModeLibrary::PalvoSDKGraphicsBlendingModeLibrary()
{
    addSubLibraries (*this, blendingModeSubLibraries);
}

PalvoSDKGraphicsBlendingModeLibrary::~PalvoSDKGraphicsBlendingModeLibrary()
{
    removeSubLibraries (*this, blendingModeSubLibraries);
}

} // namespace palvo
