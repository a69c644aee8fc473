#pragma once

#include "Zek/Atomic/ClassObject.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"

namespace palvo
{

//==============================================================================
/**
    Asks the engine that receives it to replace the shader source of one class on its rendering
    context: `shaderClass` ("ClassObject", none by default) and `sourceCode` ("String", empty by
    default). Created by name, sent as its State.

    Executing it first marks every frame-buffer renderer of the process as never rendered, so that
    each draws again; then, when the message belongs to an engine and the calling thread's rendering
    service has a graphics context, that context's shader engine takes the new source, and the next
    draw of the class uses it. A class without a shader source of its own is reported and keeps
    having none.
*/
class UpdateShaderSourceCodeMessage : public zek::Message
{
public:
    UpdateShaderSourceCodeMessage();

    zek::ClassObject shaderClass;
    zek::StringObject sourceCode;

    /** Runs on the receiving rendering service's thread; what it cannot do goes to context. */
    void execute (zek::ExecutionContext& context) override;

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UpdateShaderSourceCodeMessage": base "Message", `shaderClass`, `sourceCode`. */
class UpdateShaderSourceCodeMessageClass : public zek::CppClassOf<UpdateShaderSourceCodeMessage, UpdateShaderSourceCodeMessageClass>
{ public: UpdateShaderSourceCodeMessageClass(); };

} // namespace palvo
