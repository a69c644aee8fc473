#pragma once

#include "Zek/Core/Class.h"
#include "Zek/Core/Object.h"

#include <utility>

namespace palvo
{

//==============================================================================
/**
    An element of class BaseType that hosts one shader object of interface ShaderType: a generated
    class ("ColorTextureModifier(ExposureColorModifier)") names the hosted class by its class
    attribute "shader". On the first getShader() the host creates an instance of that class as its
    child, with the default values of that class, holds one reference to it and keeps it until the host
    is destroyed; later calls answer the same object.

    A host whose class has no "shader" attribute, or names an abstract class or one that is no
    ShaderType, hosts nothing: getShader() answers null (and tries again on the next call, which costs
    an attribute lookup). Rendering thread, like every element.
*/
template <class BaseType, class ShaderType>
class ShaderHost : public BaseType
{
public:
    using BaseType::BaseType;

    ~ShaderHost() override
    {
        if (auto* held = std::exchange (shaderObject, nullptr))
            held->releaseReference();
    }

    /** The hosted shader object, created on first use; null when the class names none. */
    ShaderType* getShader()
    {
        if (shaderInstance == nullptr)
            createShader();

        return shaderInstance;
    }

    /** getShader() under the name the fragment modifiers use for it. */
    ShaderType* getHostedShader()                       { return getShader(); }

    /** The hosted shader object when it exists, without creating it. */
    ShaderType* getShaderIfCreated() const noexcept     { return shaderInstance; }

private:
    zek::Object* shaderObject = nullptr;
    ShaderType* shaderInstance = nullptr;

    void createShader()
    {
        auto* cls = this->getClass();
        auto* shaderClass = cls != nullptr ? cls->getClassAttribute ("shader", nullptr) : nullptr;

        if (shaderClass == nullptr || shaderClass->isAbstract())
            return;

        auto* created = shaderClass->createObject (this);

        if (created == nullptr)
            return;

        created->addReference();

        if (auto* shader = dynamic_cast<ShaderType*> (created))
        {
            if (auto* previous = std::exchange (shaderObject, created))
                previous->releaseReference();

            shaderInstance = shader;
            return;
        }

        created->releaseReference();
    }
};

} // namespace palvo
