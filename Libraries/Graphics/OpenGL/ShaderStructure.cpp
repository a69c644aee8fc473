// The shader structures of classes: which pglsl struct a class stands for and which of its variables
// the struct's members are bound to, found once per class and kept with the failures.

#include "Graphics/OpenGL/ShaderStructure.h"

#include "Graphics/Context/CustomShaderInterface.h"
#include "Pglsl/Compiler/Compiler.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Atomic/Number.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace graphics
{

namespace
{
    const juce::String shaderSourceCodeAttribute ("shaderSourceCode");

    juce::String getSourceText (zek::Class& cls)
    {
        if (! cls.isDeclared())
            cls.declare();
        return cls.getStringAttribute (shaderSourceCodeAttribute, {});
    }

    bool inherits (zek::Class* cls, zek::Class* base)
    {
        return cls != nullptr && base != nullptr && cls->inheritsFrom (base);
    }

    // The tests run in this order: a typed pointer or container inherits from its untyped class.
    ShaderMemberKind classifyMember (zek::Class* declared, bool link)
    {
        if (inherits (declared, zek::ObjectWeakPointerClass::getInstance()))
            return ShaderMemberKind::weakPointer;
        if (inherits (declared, zek::ObjectOwnedPointerClass::getInstance()))
            return link ? ShaderMemberKind::ownedPointer : ShaderMemberKind::value;
        if (inherits (declared, zek::ObjectSharedPointerClass::getInstance()))
            return ShaderMemberKind::sharedPointer;
        if (inherits (declared, zek::ObjectSelectionClass::getInstance()))
            return ShaderMemberKind::selection;
        if (inherits (declared, zek::ObjectOwnedVectorClass::getInstance()))
            return ShaderMemberKind::vector;
        return link ? ShaderMemberKind::subObject : ShaderMemberKind::value;
    }

    ShaderValueMode classifyValue (zek::Class* declared, const zek::VariableDeclaration& declaration, ShaderMemberKind kind)
    {
        if (declaration.getBooleanAttribute ("dynamic", false))
            return ShaderValueMode::dynamic;
        if (kind != ShaderMemberKind::value)
            return ShaderValueMode::other;
        if (inherits (declared, zek::BooleanClass::getInstance()) || inherits (declared, zek::EnumerationClass::getInstance()))
            return ShaderValueMode::choice;
        if (inherits (declared, zek::NumberClass::getInstance()))
            return ShaderValueMode::number;
        return ShaderValueMode::other;
    }
}

ShaderStructureCache::ShaderStructureCache() = default;
ShaderStructureCache::~ShaderStructureCache() = default;

void ShaderStructureCache::clear()
{
    structures.clear();
}

juce::uint64 ShaderStructureCache::textHash (const std::string& text) noexcept
{
    juce::uint64 hash = 51861664;
    for (char c : text)
        hash = hash * 101 + (juce::uint64) (juce::int64) (juce::int8) c;
    return hash;
}

zek::Class* ShaderStructureCache::findSourceClass (zek::Class& cls)
{
    // A generated class takes the source of its template's class; the chain of templates is bounded
    // so that a template named after one of its own instances cannot loop.
    auto* current = &cls;
    for (int depth = 0; depth < maxBaseDepth; ++depth)
    {
        auto* expression = current->getExpression();
        if (expression == nullptr || expression->getKind() != zek::ClassExpression::Kind::templateInstance)
            break;
        auto* templateClass = zek::findClass (expression->getName());
        if (templateClass == nullptr || templateClass == current)
            return nullptr;
        current = templateClass;
    }

    const auto text = getSourceText (*current);
    if (text.isEmpty())
        return nullptr;

    // Attributes are inherited: the text belongs to the most basic class that declares that text.
    // A generated class met on the way up (a class derived from one) names no file of its own: when
    // it carries the text of its template's class, that class declares it.
    auto* source = current;
    for (int depth = 0; depth < maxBaseDepth; ++depth)
    {
        auto* next = source->getDeclaredBaseClass();
        if (next == nullptr || getSourceText (*next) != text)
        {
            auto* expression = source->getExpression();
            if (expression == nullptr || expression->getKind() != zek::ClassExpression::Kind::templateInstance)
                break;
            next = zek::findClass (expression->getName());
            if (next == nullptr || next == source || getSourceText (*next) != text)
                break;
        }
        source = next;
    }
    return source;
}

ShaderStructure* ShaderStructureCache::getStructure (zek::Class& cls, pglsl::SourceLibrary& library)
{
    return getStructure (cls, library, 0);
}

ShaderStructure* ShaderStructureCache::getStructure (zek::Class& cls, pglsl::SourceLibrary& library, int depth)
{
    auto& context = library.getExecutionContext();

    auto found = structures.find (&cls);
    if (found != structures.end())
    {
        auto& known = *found->second;
        if (known.structure != nullptr)
            return &known;
        if (known.errorMessage.isNotEmpty())
            context.error (known.errorMessage);
        return nullptr;
    }

    auto* sourceClass = findSourceClass (cls);
    if (sourceClass == nullptr)
    {
        context.error ("Class without shader source: " + cls.getClassExpressionText());
        return nullptr;
    }

    // Recorded before the base is looked at: map entries keep their place while others are added.
    auto& entry = *(structures[&cls] = std::make_unique<ShaderStructure>());

    const auto sourceName = sourceClass->getClassExpressionText();
    const auto fileName = sourceName + ".pglsl";
    auto* compiled = library.findSource (fileName);
    if (compiled == nullptr)
    {
        entry.errorMessage = "Cannot create chain: could not parse file " + fileName;
        return nullptr;
    }

    auto* structure = library.findStruct (sourceName.toStdString());
    if (structure == nullptr)
    {
        entry.errorMessage = "Could not find pglsl struct " + sourceName;
        return nullptr;
    }

    juce::uint64 baseHash = 0;
    if (structure->base != nullptr)
    {
        auto* baseClass = sourceClass->getDeclaredBaseClass();
        auto* baseSource = baseClass != nullptr ? findSourceClass (*baseClass) : nullptr;
        if (baseSource == nullptr)
            context.warning ("Base struct of " + sourceName + " has no zek class associated !");
        else if (depth < maxBaseDepth)
            if (auto* base = getStructure (*baseSource, library, depth + 1))
                baseHash = base->hash;
    }

    entry.hash = textHash (compiled->text) ^ textHash (structure->name) ^ baseHash;
    entry.custom = ! cls.isAbstract() && dynamic_cast<CustomShaderInterface*> (cls.getDefaultObject()) != nullptr;
    entry.structure = structure;
    bindMembers (entry, cls);
    return &entry;
}

void ShaderStructureCache::bindMembers (ShaderStructure& entry, zek::Class& cls)
{
    auto& members = entry.structure->members;
    for (size_t i = 0; i < members.getNumVariables(); ++i)
    {
        // Only plain GLSL values and links to further structs are bound: opaque members are
        // uniforms of their own, embedded structs and invalid members are left out.
        const int category = members.getVariableKind (i);
        const bool link = category == 2;
        if (category != 0 && ! link)
            continue;

        juce::String name (members.getVariableName (i));
        if (name == "precision_")
            name = "precision";

        const int variableIndex = cls.findVariableIndex (name);
        auto* declaration = variableIndex >= 0 ? cls.getVariableDeclarationAt (variableIndex) : nullptr;
        if (declaration == nullptr)
        {
            zek::writeToDebugOutput ("Could not find variable " + cls.getClassExpressionText() + "::" + name
                                     + " in shader " + juce::String (entry.structure->name) + ".pglsl");
            continue;
        }

        ShaderMemberBinding binding;
        binding.memberIndex = (juce::int64) i;
        binding.variableIndex = variableIndex;
        binding.kind = classifyMember (declaration->getDeclaredClass(), link);
        binding.mode = classifyValue (declaration->getDeclaredClass(), *declaration, binding.kind);
        entry.members.push_back (binding);
    }
}

} // namespace graphics
