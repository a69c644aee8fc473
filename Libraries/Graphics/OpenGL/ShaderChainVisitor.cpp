// The chain walk: from a root object through the members its shader structure binds, with the
// cycle guard in the objects' flags and the test that decides which plain values are constants.

#include "Graphics/OpenGL/ShaderChainVisitor.h"

#include "Graphics/Context/ConvertibleToShader.h"
#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/OpenGL/GLGraphicsContext.h"
#include "Graphics/Type/GraphicsContextConfiguration.h"
#include "Graphics/Type/GraphicsContextProperties.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/View.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace graphics
{

// Copies the values out, so a change of the configuration during a walk does not affect a visitor
// already made.
ShaderChainSettings ShaderChainSettings::fromContext (GLGraphicsContext& context)
{
    ShaderChainSettings settings;
    settings.inlineShaderChoices = context.getConfiguration().inlineShaderChoices.getValue();
    settings.constantFolding = context.getConfiguration().shaderConstantFolding.getValue();
    settings.isVendorAMD = context.getProperties().isVendorAMD.getValue();
    return settings;
}

//==============================================================================
ShaderChainVisitor::ShaderChainVisitor (GLGraphicsContext& context, pglsl::SourceLibrary& l, ShaderStructureCache& c)
    : ShaderChainVisitor (ShaderChainSettings::fromContext (context), l, c)
{
}

// Needs no graphics context, so a walk can run on settings filled in by hand.
ShaderChainVisitor::ShaderChainVisitor (const ShaderChainSettings& s, pglsl::SourceLibrary& l, ShaderStructureCache& c)
    : settings (s), library (l), cache (c)
{
}

ShaderChainVisitor::~ShaderChainVisitor() = default;

// The central step of the recursion: the visit functions for pointers, selections, vectors and
// sub-objects all come back here, so the depth bound and the structure lookup apply to each link.
// Every early return lies before the depth is raised, which keeps the count balanced.
void ShaderChainVisitor::visit (zek::Object& object)
{
    auto* cls = object.getClass();
    if (cls == nullptr)
        return;

    // Each level of a chain is a level of this recursion: the bound keeps a document's long chain
    // from exhausting the stack.
    if (depth > maxChainDepth)
    {
        // The root is entered at depth 0, so an object 64 links below it still passes and one at
        // 65 fails. A visitor that accepts cycles stays silent here too, since a cycle that is not
        // caught by the marks would end at this bound.
        if (! acceptsCycles())
            library.getExecutionContext().error ("Shader chain deeper than " + juce::String (maxChainDepth)
                                                 + " links (at " + object.getName() + ")");
        failed = true;
        return;
    }

    auto* structure = cache.getStructure (*cls, library);
    if (structure == nullptr)
    {
        failed = true;
        return;
    }

    ++depth;
    visitObject (object, *structure);
    --depth;
}

// The mark is set on the way in and cleared on the way out, so it covers just the objects on the
// current path. An object reached by two separate branches is walked twice and is no cycle. An
// override that does not call this function has no cycle check of its own, only the depth bound in
// visit.
void ShaderChainVisitor::visitObject (zek::Object& object, const ShaderStructure& structure)
{
    if ((object.getFlags() & visitingMark) == visitingMark)
    {
        if (! acceptsCycles())
            library.getExecutionContext().error ("Cyclic shader signature (with " + object.getName() + ")");
        // Returns without clearing the mark: it belongs to the outer call for the same object,
        // which clears it when it finishes.
        failed = true;
        return;
    }
    object.setFlag (visitingMark);

    for (auto& binding : structure.members)
    {
        const auto index = (int) binding.variableIndex;
        // The variable is fetched only when the index has a declaration; a member without either
        // is passed over and does not fail the walk.
        auto* declaration = object.getVariableDeclarationAt (index);
        auto* variable = declaration != nullptr ? object.getVariable (index) : nullptr;
        if (variable == nullptr)
            continue;

        // Each cast checks that the variable really has the type its binding states, and a
        // mismatch is skipped without a report. Only pointer targets go through convertForShader;
        // selected objects, vector elements and sub-objects are visited as they are.
        switch (binding.kind)
        {
            case ShaderMemberKind::weakPointer:
                if (auto* pointer = dynamic_cast<zek::ObjectWeakPointer*> (variable))
                    pointerVisit (declaration, pointer->get());
                break;
            case ShaderMemberKind::ownedPointer:
            case ShaderMemberKind::sharedPointer:
                if (auto* pointer = dynamic_cast<zek::ObjectPointerBase*> (variable))
                    pointerVisit (declaration, pointer->get());
                break;
            case ShaderMemberKind::selection:
                if (auto* selection = dynamic_cast<zek::ObjectSelection*> (variable))
                    visitSelection (declaration, *selection);
                break;
            case ShaderMemberKind::vector:
                if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (variable))
                    visitVector (declaration, *vector);
                break;
            case ShaderMemberKind::subObject:
                visitSubObject (declaration, *variable);
                break;
            case ShaderMemberKind::value:
                // Values that are not static are left out here, so visitValue sees only the
                // compile-time constants.
                if (isStaticValue (binding, declaration, *variable))
                    visitValue (declaration, *variable);
                break;
        }
    }

    // Runs while the object is still marked, so a custom input that leads back to it is found as a
    // cycle.
    if (structure.custom)
        walkCustomInputs (object);

    // No path leaves the function between setting the mark and this line; a new early return in
    // between would make the next walk report a false cycle.
    object.setFlag (visitingMark, false);
}

void ShaderChainVisitor::walkCustomInputs (zek::Object& object)
{
    auto* custom = dynamic_cast<CustomShaderInterface*> (&object);
    if (custom == nullptr)
        return;

    // Custom members take the same route as pointer members, conversion included.
    for (int i = 0; i < custom->getNumCustomMembers(); ++i)
        if (auto* member = custom->getCustomMember (i))
            pointerVisit (custom->getCustomMemberDeclaration (i), member);

    if (auto* variables = custom->getDynamicVariables())
    {
        for (int i = 0; i < variables->getNumElements(); ++i)
        {
            auto* variable = variables->getTypedElement (i);
            auto* value = variable != nullptr ? variable->getValue() : nullptr;
            // Dynamic variables count only when they hold a weak or owned pointer; other values,
            // and null, fail both casts and are ignored.
            if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (value))
                pointerVisit (&variable->getValueDeclaration(), weak->get());
            else if (auto* owned = dynamic_cast<zek::ObjectOwnedPointer*> (value))
                pointerVisit (&variable->getValueDeclaration(), owned->get());
        }
    }
}

void ShaderChainVisitor::visitSubObject (const zek::VariableDeclaration*, zek::Object& object)
{
    visit (object);
}

void ShaderChainVisitor::visitPointer (const zek::VariableDeclaration*, zek::Object* object)
{
    if (object != nullptr)
        visit (*object);
}

void ShaderChainVisitor::visitSelection (const zek::VariableDeclaration*, zek::ObjectSelection& selection)
{
    const int count = selection.getNumSelected();
    for (int i = 0; i < count; ++i)
        if (auto* selected = selection.get (i))
            visit (*selected);
}

void ShaderChainVisitor::visitVector (const zek::VariableDeclaration*, zek::ObjectOwnedVector& vector)
{
    // Inactive elements are skipped before the visit, so nothing below them can fail the walk.
    for (int i = 0; i < vector.getNumElements(); ++i)
        if (auto* element = vector.getElement (i); element != nullptr && isActiveElement (*element))
            visit (*element);
}

void ShaderChainVisitor::visitValue (const zek::VariableDeclaration*, zek::Object&)
{
}

// Conversion happens before the virtual call, so an override of visitPointer receives the
// converted object, or null.
void ShaderChainVisitor::pointerVisit (const zek::VariableDeclaration* declaration, zek::Object* object)
{
    visitPointer (declaration, convertForShader (object));
}

// A null object fails the cast and comes back as null. The conversion is a single step: its result
// is not converted again.
zek::Object* ShaderChainVisitor::convertForShader (zek::Object* object)
{
    auto* convertible = dynamic_cast<ConvertibleToShader*> (object);
    if (convertible == nullptr)
        return object;

    if (auto* converted = convertible->getShaderObject())
        return converted;
    auto* fallback = convertible->getFallbackShaderClass();
    return fallback != nullptr ? fallback->getDefaultObject() : nullptr;
}

juce::String ShaderChainVisitor::getVariableName (const zek::VariableDeclaration* declaration)
{
    return declaration != nullptr ? declaration->getName() : juce::String();
}

bool ShaderChainVisitor::isActiveElement (zek::Object& element)
{
    // Too few variables, or another type at index 1, means that the element has no activation
    // state and counts as active.
    if (element.getNumVariables() < 2)
        return true;
    auto* state = dynamic_cast<zek::ActivationState*> (element.getVariable (1));
    return state == nullptr || state->getValue() == zek::ActivationState::active;
}

namespace
{
    // Looks through the views registered on the object; one weak pointer among them is enough.
    bool isObservedByWeakPointer (const zek::Object& object)
    {
        for (int i = 0; i < object.getNumViews(); ++i)
            if (dynamic_cast<zek::ObjectWeakPointer*> (object.getView (i)) != nullptr)
                return true;
        return false;
    }

    bool isStandardResources (const zek::Object* object)
    {
        return object != nullptr && object->getClassName() == "GraphicsStandardResources";
    }
}

// Two rules in turn. A choice or number that is not editable is decided entirely in the first
// block, so a choice watched by a weak pointer stays a uniform even when choices are inlined.
// Everything else falls to the last line.
bool ShaderChainVisitor::isStaticValue (const ShaderMemberBinding& binding, const zek::VariableDeclaration* declaration,
                                        zek::Object& value) const
{
    const bool choice = binding.mode == ShaderValueMode::choice;

    if ((choice || binding.mode == ShaderValueMode::number) && ! value.isEditable())
    {
        // A value nobody edits is a constant, unless something else may still change it: a weak
        // pointer (an animation, a link) or the standard resources, whose read-only values the
        // engine sets itself.
        if (declaration == nullptr)
            return true;
        if (isObservedByWeakPointer (value))
            return false;
        auto* parent = value.getParent();
        // The standard resources are looked for two and three levels above the value. With no
        // grandparent there is nothing to look for, and the level above that may be null, which
        // isStandardResources accepts.
        auto* grandparent = parent != nullptr ? parent->getParent() : nullptr;
        if (grandparent == nullptr)
            return true;
        return ! isStandardResources (grandparent) && ! isStandardResources (grandparent->getParent());
    }

    // Reached by editable values and by other modes. An editable number is never static, while an
    // editable choice is static when inlining is on and the card is not from AMD.
    return choice && settings.inlineShaderChoices && ! settings.isVendorAMD;
}

} // namespace graphics
