#pragma once

#include "Zek/Core/Object.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zek
{
class ExecutionContext;
class ObjectConverter;
}

namespace graphics
{

class GLFunctionTable;
class GLProgram;

//==============================================================================
/** One step from an object towards a uniform's value, replayed at every bind. */
struct UniformPathStep
{
    enum Kind : juce::int32
    {
        variable = 0,           ///< the variable at index of the current object
        weakTarget = 1,         ///< the target of a weak pointer
        ownedObject = 2,        ///< the object of an owned pointer
        sharedObject = 3,       ///< the object of a shared pointer
        shaderConversion = 4,   ///< what a ConvertibleToShader stands for
        selectionElement = 5,   ///< the selected object at index
        vectorElement = 6,      ///< the owned vector's element at index (inactive ones counted)
        dynamicVariable = 7,    ///< the value of a custom shader interface's dynamic variable at index
        customMember = 8        ///< a custom shader interface's custom member number index
    };

    juce::int32 kind = variable;
    juce::int64 index = -1;
    /** The object the step starts from when the path was resolved; compared by identity. */
    zek::Object* expected = nullptr;
};

/** How one uniform of a program reaches its value from one root of a draw. */
struct UniformBinding
{
    UniformBinding() = default;
    UniformBinding (UniformBinding&& other) noexcept;
    UniformBinding& operator= (UniformBinding&& other) noexcept;
    /** Releases the conversion target. */
    ~UniformBinding();

    /** The position of the uniform in the program's list. */
    size_t uniformIndex = 0;
    /** The resolved object goes to the setter as it is. */
    bool directMatch = false;
    zek::ObjectConverter* converter = nullptr;
    bool converterResolved = false;
    /** Counted object of the uniform's value class that receives converted values; null for a
        direct match. */
    zek::Object* conversionTarget = nullptr;
    std::vector<UniformPathStep> path;

    JUCE_DECLARE_NON_COPYABLE (UniformBinding)
};

//==============================================================================
/**
    A linked program joined to the objects of a draw: for every active uniform, the path from the
    root it names ("vertexShader", "geometryShader", "fragmentShader" or "globals") along the member
    names of its GLSL name to the object that holds its value, recorded once by position. Each bind
    replays the paths without a name lookup, converts values whose class differs from the one the
    uniform takes (through a registered converter, else by the value's own assignment when it says
    it can: a size into a vector, a seed into an integer), and sends them to GL through the
    uniform's setter.

    The shader engine keeps one instance per instance hash (counted, as every object), initialises it
    once and binds it at each draw with the program in use. The program is not owned. Used on the
    thread that renders with the context; no lock.
*/
class PglslProgramInstance : public zek::Object
{
public:
    PglslProgramInstance();
    /** Releases the bindings and their conversion targets, not the program. */
    ~PglslProgramInstance() override;

    /** Keeps program (null: keeps nothing and answers false) and the calling thread's execution
        context, and resolves the program's uniforms from the roots (geometry, fragment and globals
        may be null). False when a uniform names no given root; a uniform that fails to resolve
        otherwise stays unbound (reported when a pointer on its path is null or a conversion to
        shader gives nothing) without making the result false. */
    bool initialize (GLProgram* program, zek::Object* vertexRoot, zek::Object* geometryRoot,
                     zek::Object* fragmentRoot, zek::Object* globals);

    /** Replays every binding of the given roots with the program in use on table's context. True
        when each binding reached its object and each setter succeeded; a binding that fails does
        not stop the others. False at once without a program. Reports nothing. */
    bool bind (GLFunctionTable& table, zek::Object* vertexRoot, zek::Object* geometryRoot,
               zek::Object* fragmentRoot, zek::Object* globals);

    GLProgram* getProgram() const noexcept                                  { return program; }
    const std::vector<UniformBinding>& getVertexBindings() const noexcept   { return vertexBindings; }
    const std::vector<UniformBinding>& getGeometryBindings() const noexcept { return geometryBindings; }
    const std::vector<UniformBinding>& getFragmentBindings() const noexcept { return fragmentBindings; }
    const std::vector<UniformBinding>& getGlobalsBindings() const noexcept  { return globalsBindings; }

private:
    GLProgram* program = nullptr;
    zek::ExecutionContext* executionContext = nullptr;
    std::vector<UniformBinding> vertexBindings, geometryBindings, fragmentBindings, globalsBindings;

    bool resolve (zek::Object* object, const juce::StringArray& components, int first, UniformBinding& binding,
                  const juce::String& uniformName);
    bool resolveValue (zek::Object& object, UniformBinding& binding);
    bool apply (GLFunctionTable& table, UniformBinding& binding, zek::Object* root);

    JUCE_DECLARE_NON_COPYABLE (PglslProgramInstance)
};

} // namespace graphics
