#include "PalvoSDK/Graphics/Renderer/PalvoSDKGraphicsRendererLibrary.h"

#include "PalvoSDK/Graphics/Renderer/BaseGeometryAttributes.h"
#include "PalvoSDK/Graphics/Renderer/GeometryAttributes.h"
#include "PalvoSDK/Graphics/Renderer/GraphicsRendererGlobals.h"
#include "PalvoSDK/Graphics/Renderer/Simple2dVertexShader.h"
#include "PalvoSDK/Graphics/Renderer/VertexToFragmentAttributes.h"

namespace palvo
{

namespace
{
    /** In registration order: the attribute records, the globals, then the vertex stages, each
        base before the stages that derive from it. Removal walks it backwards. */
    const zek::LibraryRegistration rendererRegistrations[] =
    {
        zek::registerClass<BaseGeometryAttributesClass>       ("BaseGeometryAttributes"),
        zek::registerClass<GeometryAttributesClass>           ("GeometryAttributes"),
        zek::registerClass<VertexToFragmentAttributesClass>   ("VertexToFragmentAttributes"),
        zek::registerClass<GraphicsRendererGlobalsClass>      ("GraphicsRendererGlobals"),
        zek::registerClass<Simple2dVertexShaderClass>         ("Simple2dVertexShader"),
    };
}

PalvoSDKGraphicsRendererLibrary::PalvoSDKGraphicsRendererLibrary()
{
    addRegistrations (rendererRegistrations);
}

PalvoSDKGraphicsRendererLibrary::~PalvoSDKGraphicsRendererLibrary()
{
    removeRegistrations (rendererRegistrations);
}

} // namespace palvo
