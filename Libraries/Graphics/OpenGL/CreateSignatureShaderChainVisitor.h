#pragma once

#include "Graphics/OpenGL/ShaderChainVisitor.h"

#include <memory>
#include <utility>
#include <vector>

namespace pglsl
{
class ShaderSignature;
class ShaderStructValue;
}

namespace graphics
{

//==============================================================================
/**
    Builds the compiler input of one stage from a chain: one struct value per object walked (with the
    custom source of a CustomShaderInterface), its static values as booleans, integers and reals, and
    the struct values of the objects it links to, as single values (named by the variable's
    "identifier" attribute, default its name) or lists (named by the variable).

    A null link ("Null pointer " + class + "::" + variable) or a linked object that gives no struct
    value ("No subSignature ..." ) is reported and fails the walk.
*/
class CreateSignatureShaderChainVisitor : public ShaderChainVisitor
{
public:
    using ShaderChainVisitor::ShaderChainVisitor;
    ~CreateSignatureShaderChainVisitor() override;

    void visitObject (zek::Object& object, const ShaderStructure& structure) override;
    void visitSubObject (const zek::VariableDeclaration* declaration, zek::Object& object) override;
    void visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object) override;
    void visitSelection (const zek::VariableDeclaration* declaration, zek::ObjectSelection& selection) override;
    void visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector) override;
    void visitValue (const zek::VariableDeclaration* declaration, zek::Object& value) override;

    /** The struct value of the object walked last, handed over (null when there is none). */
    std::unique_ptr<pglsl::ShaderStructValue> takeLastNode();

private:
    /** visit (object) and the struct value it made, null when it made none. */
    std::unique_ptr<pglsl::ShaderStructValue> visitForNode (zek::Object& object);
    /** Adds the struct values of the elements (position, object) as one list named by the variable;
        an element without one is reported as failurePrefix + position + "] " + the variable. */
    void addNodeList (const zek::VariableDeclaration* declaration, const std::vector<std::pair<int, zek::Object*>>& elements,
                      const char* failurePrefix);
    /** "<class of the object on top>::<variable>" for reports. */
    juce::String describeVariable (const zek::VariableDeclaration* declaration) const;

    std::vector<std::pair<zek::Object*, std::unique_ptr<pglsl::ShaderStructValue>>> stack;
    std::unique_ptr<pglsl::ShaderStructValue> lastNode;
};

/** The signature of a stage: the struct values of root's chain, whether the stage is a vertex stage
    that feeds a geometry stage, the struct of the globals object's class (null without globals or
    when the class has no structure) and the settings' constant folding. Null when the walk failed
    (every problem reported) or root has no class. */
std::unique_ptr<pglsl::ShaderSignature> createSignature (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                                         ShaderStructureCache& cache, zek::Object& root,
                                                         bool feedsGeometryStage, zek::Object* globals);

/** The same with the settings of a graphics context. */
std::unique_ptr<pglsl::ShaderSignature> createSignature (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                                         ShaderStructureCache& cache, zek::Object& root,
                                                         bool feedsGeometryStage, zek::Object* globals);

} // namespace graphics
