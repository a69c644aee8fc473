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

    The rendering context's shader engine cannot take a replaced source yet: a message that belongs
    to an engine reports so as an error and changes nothing; one that belongs to none does nothing.
*/
class UpdateShaderSourceCodeMessage : public zek::Message
{
public:
    UpdateShaderSourceCodeMessage();

    zek::ClassObject shaderClass;
    zek::StringObject sourceCode;

    /** Runs on the receiving service's thread; what it cannot do goes to context. */
    void execute (zek::ExecutionContext& context) override;

    /** The registered meta-class, null outside the Graphics library's lifetime. */
    static zek::Class* getStaticClass() noexcept;
};

/** The meta-class "UpdateShaderSourceCodeMessage": base "Message", `shaderClass`, `sourceCode`. */
class UpdateShaderSourceCodeMessageClass : public zek::CppClassOf<UpdateShaderSourceCodeMessage, UpdateShaderSourceCodeMessageClass>
{ public: UpdateShaderSourceCodeMessageClass(); };

} // namespace palvo
