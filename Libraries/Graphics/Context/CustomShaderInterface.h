#pragma once

#include "Graphics/Context/ShaderSourceCode.h"

namespace zek
{
class DynamicVariableVector;
class VariableDeclaration;
}

namespace graphics
{

//==============================================================================
/**
    A second base (not an object) of the objects that bring their own shader code and shader inputs
    beyond their declared variables. The shader-chain code finds it by a run-time type test on an
    object, copies the custom source into the object's shader signature and combines the custom
    hash into the shader and instance hashes: whoever changes the source changes the hash too.

    Used on the thread that owns the object.
*/
class CustomShaderInterface
{
public:
    /** Empty custom source, custom hash 0. */
    CustomShaderInterface();
    virtual ~CustomShaderInterface();

    /** The object's dynamic variables (each value a weak or owned pointer the chain follows), or null. */
    virtual zek::DynamicVariableVector* getDynamicVariables() = 0;
    /** The number of extra shader inputs. */
    virtual int getNumCustomMembers() = 0;
    /** The declaration (name and attributes) of input index. */
    virtual const zek::VariableDeclaration* getCustomMemberDeclaration (int index) = 0;
    /** The object bound to input index, or null. */
    virtual zek::Object* getCustomMember (int index) = 0;
    /** Appends "FunctionShape", "Texture" and "DirectionalMap", in this order. */
    virtual void appendInterfaceNames (juce::StringArray& names);

    /** The pglsl text of the object's own. */
    ShaderSourceCode customSource;
    /** Identifies the custom source in the shader and instance hashes. */
    juce::uint64 customHash = 0;

private:
    JUCE_DECLARE_NON_COPYABLE (CustomShaderInterface)
};

} // namespace graphics
