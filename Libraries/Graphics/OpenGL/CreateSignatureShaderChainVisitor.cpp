// The signature builder: a chain walk that turns each object into a struct value of the compiler,
// nested as the objects link to each other, with the static values as constants.

#include "Graphics/OpenGL/CreateSignatureShaderChainVisitor.h"

#include "Graphics/Context/CustomShaderInterface.h"
#include "Pglsl/Compiler/ShaderValues.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Enumeration.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ExecutionContext.h"

namespace graphics
{

// Defaulted here because the unique_ptr members delete a pglsl::ShaderStructValue, which the
// header only forward declares.
CreateSignatureShaderChainVisitor::~CreateSignatureShaderChainVisitor() = default;

std::unique_ptr<pglsl::ShaderStructValue> CreateSignatureShaderChainVisitor::takeLastNode()
{
    return std::move (lastNode);
}

std::unique_ptr<pglsl::ShaderStructValue> CreateSignatureShaderChainVisitor::visitForNode (zek::Object& object)
{
    // Cleared first, so that a value found after the visit was made by this object and is not left
    // from an earlier one.
    lastNode.reset();
    visit (object);
    return std::move (lastNode);
}

juce::String CreateSignatureShaderChainVisitor::describeVariable (const zek::VariableDeclaration* declaration) const
{
    const auto className = stack.empty() ? juce::String() : stack.back().first->getClassName();
    return className + "::" + getVariableName (declaration);
}

// The node being built sits on top of the stack while the base class walks the members, and the
// other overrides write into stack.back(). A linked object visited meanwhile pushes and pops its
// own entry, so the top is this object's again when the nested visit returns.
void CreateSignatureShaderChainVisitor::visitObject (zek::Object& object, const ShaderStructure& structure)
{
    auto node = std::make_unique<pglsl::ShaderStructValue> (structure.structure);
    if (structure.custom)
        if (auto* custom = dynamic_cast<CustomShaderInterface*> (&object))
            node->customCode = custom->customSource.getValue().toStdString();

    stack.emplace_back (&object, std::move (node));
    ShaderChainVisitor::visitObject (object, structure);
    // Moved out before pop_back destroys the entry. The parent's visitForNode, or takeLastNode for
    // the root, collects it from lastNode.
    lastNode = std::move (stack.back().second);
    stack.pop_back();
}

void CreateSignatureShaderChainVisitor::visitSubObject (const zek::VariableDeclaration* declaration, zek::Object& object)
{
    auto node = visitForNode (object);
    // The child has popped its own entry by now, so the top is the parent that receives the node.
    // With an empty stack there is no parent to attach to, which is reported like a missing node.
    if (node == nullptr || stack.empty())
    {
        getLibrary().getExecutionContext().error ("No subSignature " + describeVariable (declaration));
        setFailed();
        return;
    }

    // The "identifier" attribute counts for single links only: lists and values are named by
    // getVariableName. A variable "material" with the identifier "surface" is added as "surface".
    const auto name = declaration != nullptr ? declaration->getStringAttribute ("identifier", declaration->getName())
                                             : juce::String();
    stack.back().second->addStruct (name.toStdString(), std::move (node));
}

void CreateSignatureShaderChainVisitor::visitPointer (const zek::VariableDeclaration* declaration, zek::Object* object)
{
    if (object == nullptr)
    {
        getLibrary().getExecutionContext().error ("Null pointer " + describeVariable (declaration));
        setFailed();
        return;
    }
    visitSubObject (declaration, *object);
}

void CreateSignatureShaderChainVisitor::visitSelection (const zek::VariableDeclaration* declaration,
                                                        zek::ObjectSelection& selection)
{
    std::vector<std::pair<int, zek::Object*>> elements;
    const int count = selection.getNumSelected();
    for (int i = 0; i < count; ++i)
        elements.emplace_back (i, selection.get (i));
    addNodeList (declaration, elements, "No subSignature in Selection[");
}

void CreateSignatureShaderChainVisitor::visitVector (const zek::VariableDeclaration* declaration, zek::ObjectOwnedVector& vector)
{
    std::vector<std::pair<int, zek::Object*>> elements;
    // Null elements pass the filter so that addNodeList reports them, while inactive ones are
    // dropped silently. The position kept is the one in the vector: with the second of three
    // elements inactive, the pairs carry 0 and 2, and a failure of the last is reported as [2].
    for (int i = 0; i < vector.getNumElements(); ++i)
        if (auto* element = vector.getElement (i); element == nullptr || isActiveElement (*element))
            elements.emplace_back (i, element);
    addNodeList (declaration, elements, "no subSignature in ObjectVector[");
}

void CreateSignatureShaderChainVisitor::addNodeList (const zek::VariableDeclaration* declaration,
                                                     const std::vector<std::pair<int, zek::Object*>>& elements,
                                                     const char* failurePrefix)
{
    std::vector<std::unique_ptr<pglsl::ShaderStructValue>> nodes;
    for (auto& [index, element] : elements)
    {
        auto node = element != nullptr ? visitForNode (*element) : nullptr;
        // A failing element is left out and the loop goes on, so one walk can report several. The
        // shortened list reaches no signature, since createSignature returns null after a failure.
        if (node == nullptr)
        {
            getLibrary().getExecutionContext().error (failurePrefix + juce::String (index) + "] " + describeVariable (declaration));
            setFailed();
            continue;
        }
        nodes.push_back (std::move (node));
    }

    // The list is added even when it is empty, so the struct still gets an entry for the variable.
    if (! stack.empty())
        stack.back().second->addStructList (getVariableName (declaration).toStdString(), std::move (nodes));
}

void CreateSignatureShaderChainVisitor::visitValue (const zek::VariableDeclaration* declaration, zek::Object& value)
{
    if (stack.empty())
        return;

    auto& node = *stack.back().second;
    const auto name = getVariableName (declaration).toStdString();

    // The first matching type decides, and a value of none of these four types is passed over
    // without a report.
    if (auto* boolean = dynamic_cast<zek::Boolean*> (&value))
        node.addBoolean (name, boolean->getValue());
    else if (auto* enumeration = dynamic_cast<zek::Enumeration*> (&value))
        node.addInteger (name, (juce::int32) enumeration->getValue());
    else if (auto* integer = dynamic_cast<zek::Integer*> (&value))
        node.addInteger (name, integer->getValue());
    else if (auto* real = dynamic_cast<zek::Real*> (&value))
        node.addReal (name, real->getValue());
}

//==============================================================================
std::unique_ptr<pglsl::ShaderSignature> createSignature (const ShaderChainSettings& settings, pglsl::SourceLibrary& library,
                                                         ShaderStructureCache& cache, zek::Object& root,
                                                         bool feedsGeometryStage, zek::Object* globals)
{
    CreateSignatureShaderChainVisitor visitor (settings, library, cache);
    visitor.visit (root);
    auto node = visitor.takeLastNode();
    // A failed link can still leave a node for the root, so the flag is tested as well as the
    // node.
    if (visitor.hasFailed() || node == nullptr)
        return nullptr;

    // Only the struct of the globals' class is looked up; the object is not walked, so its values
    // do not enter the signature. A missing class or structure leaves null and does not fail the
    // call.
    pglsl::Struct* globalsStruct = nullptr;
    if (globals != nullptr)
        if (auto* cls = globals->getClass())
            if (auto* structure = cache.getStructure (*cls, library))
                globalsStruct = structure->structure;

    return std::make_unique<pglsl::ShaderSignature> (std::move (node), feedsGeometryStage, globalsStruct,
                                                     settings.constantFolding);
}

std::unique_ptr<pglsl::ShaderSignature> createSignature (GLGraphicsContext& context, pglsl::SourceLibrary& library,
                                                         ShaderStructureCache& cache, zek::Object& root,
                                                         bool feedsGeometryStage, zek::Object* globals)
{
    return createSignature (ShaderChainSettings::fromContext (context), library, cache, root, feedsGeometryStage, globals);
}

} // namespace graphics
