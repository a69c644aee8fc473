/*
 * Carries a class and new source text to an engine, where execute passes them to the graphics
 * context once engine, context and class have been checked in that order. A missing engine or
 * context ends it silently; an unsuitable class is reported.
 */
#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"

#include "Graphics/Context/GraphicsContext.h"
#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/Graphics/FrameBufferRenderer.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

UpdateShaderSourceCodeMessage::UpdateShaderSourceCodeMessage()
{
    shaderClass.setParent (this);
    sourceCode.setParent (this);
}

void UpdateShaderSourceCodeMessage::execute (zek::ExecutionContext& context)
{
    // Comes before the checks, so the reset happens even when nothing is replaced afterwards.
    FrameBufferRenderer::resetAllLastRenderedFrames();

    if (findEngine (*this) == nullptr)
        return;

    auto* graphicsContext = getCurrentGraphicsContext();

    if (graphicsContext == nullptr)
        return;

    auto* cls = shaderClass.getClass();

    // A class that has no snippet must not get one from a message: the shader engine would have
    // nothing to build it on.
    if (cls == nullptr || ! cls->hasAttribute ("shaderSourceCode"))
    {
        // cls may still be null here, hence the second test before its text is read.
        context.error ("Could not replace the shader source of "
                       + (cls != nullptr ? cls->getClassExpressionText() : juce::String ("<none>"))
                       + ": the class has no shader source");
        return;
    }

    // An empty source is not filtered out: it is passed on like any other.
    graphicsContext->updateShaderSourceCode (*cls, sourceCode.getValue());
}

PALVO_DEFINE_STATIC_CLASS (UpdateShaderSourceCodeMessage)

UpdateShaderSourceCodeMessageClass::UpdateShaderSourceCodeMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (UpdateShaderSourceCodeMessage, shaderClass, "ClassObject", false),
                      ZEK_VARIABLE (UpdateShaderSourceCodeMessage, sourceCode, "String", false) } })
{
}

} // namespace palvo
