#include "PalvoSDK/Graphics/UpdateShaderSourceCodeMessage.h"

#include "PalvoSDK/Engine/EngineLookups.h"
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
    if (findEngine (*this) == nullptr)
        return;

    // Saying nothing would tell the sender that its source is live when the old one still runs.
    auto* cls = shaderClass.getClass();
    context.error ("Could not replace the shader source of " + (cls != nullptr ? cls->getClassExpressionText() : juce::String ("<none>"))
                   + ": the rendering context does not take replaced sources");
}

PALVO_DEFINE_STATIC_CLASS (UpdateShaderSourceCodeMessage)

UpdateShaderSourceCodeMessageClass::UpdateShaderSourceCodeMessageClass()
    : CppClassOf ({ "Message", false, {},
                    { ZEK_VARIABLE (UpdateShaderSourceCodeMessage, shaderClass, "ClassObject", false),
                      ZEK_VARIABLE (UpdateShaderSourceCodeMessage, sourceCode, "String", false) } })
{
}

} // namespace palvo
