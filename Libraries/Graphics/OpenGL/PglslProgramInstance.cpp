/*
 * Joins the uniforms of a linked program to the objects that hold their values. initialize walks
 * from a root along the dotted uniform name and records each step with the object it starts from;
 * bind replays those steps at a draw, converts the end value where its class does not fit and
 * passes it to the uniform's setter. Names are looked up only while resolving, and an object
 * replaced along the way makes its binding fail instead of leading elsewhere. initialize has to
 * come first, since it stores the program and the execution context that bind works with. The
 * recorded object addresses are compared and hold no reference.
 */
#include "Graphics/OpenGL/PglslProgramInstance.h"

#include "Graphics/Context/ConvertibleToShader.h"
#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/OpenGL/GLBuffer.h"
#include "Graphics/OpenGL/GLProgram.h"
#include "Graphics/OpenGL/ShaderChainVisitor.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace graphics
{

namespace
{
    // GLSL reserves "precision": a member of that name is written with a trailing underscore.
    juce::String variableNameOf (const juce::String& memberName)
    {
        return memberName == "precision_" ? juce::String ("precision") : memberName;
    }

    /** When object is an owned, shared or weak pointer (tested in that order): true, with the kind of
        its step, its class's name for reports and its target (null when empty). */
    bool asPointer (zek::Object& object, juce::int32& kind, const char*& typeName, zek::Object*& target)
    {
        if (auto* owned = dynamic_cast<zek::ObjectOwnedPointer*> (&object))
        {
            kind = UniformPathStep::ownedObject;
            typeName = "ObjectOwnedPointer";
            target = owned->get();
        }
        else if (auto* shared = dynamic_cast<zek::ObjectSharedPointer*> (&object))
        {
            kind = UniformPathStep::sharedObject;
            typeName = "ObjectSharedPointer";
            target = shared->get();
        }
        else if (auto* weak = dynamic_cast<zek::ObjectWeakPointer*> (&object))
        {
            kind = UniformPathStep::weakTarget;
            typeName = "ObjectWeakPointer";
            target = weak->get();
        }
        else
        {
            return false;
        }

        return true;
    }

    /** The position of the k-th active element of vector (counted as the chain walk counts them),
        -1 when there are fewer. */
    int findActiveElement (zek::ObjectOwnedVector& vector, juce::int64 k)
    {
        // With the elements active, null, inactive, active and k = 1, the first lowers k to 0, the
        // next two are passed over and the result is 3. The position counts the passed elements
        // too, so a bind can index the vector with it directly.
        for (int i = 0; i < vector.getNumElements(); ++i)
            if (auto* element = vector.getElement (i); element != nullptr && ShaderChainVisitor::isActiveElement (*element))
                if (k-- == 0)
                    return i;

        return -1;
    }

    /** "items_12": items and 12; false unless the text after the last "_" is all digits. */
    bool splitElementName (const juce::String& name, juce::String& base, juce::int64& number)
    {
        // The last underscore decides, so a base name may contain others: "light_map_3" gives
        // "light_map" and 3.
        const auto underscore = name.lastIndexOfChar ('_');
        if (underscore < 0)
            return false;

        const auto digits = name.substring (underscore + 1);
        // Eighteen digits always fit a signed 64-bit number, whose largest value has nineteen; a
        // longer text could overflow in getLargeIntValue. A name that ends in "_" has no digits
        // and is refused.
        if (digits.isEmpty() || ! digits.containsOnly ("0123456789") || digits.length() > 18)
            return false;

        base = name.substring (0, underscore);
        number = digits.getLargeIntValue();
        return true;
    }
}

//==============================================================================
UniformBinding::UniformBinding (UniformBinding&& other) noexcept
    : uniformIndex (other.uniformIndex), directMatch (other.directMatch), converter (other.converter),
      converterResolved (other.converterResolved), conversionTarget (std::exchange (other.conversionTarget, nullptr)),
      path (std::move (other.path))
{
}

UniformBinding& UniformBinding::operator= (UniformBinding&& other) noexcept
{
    // Without this test a self-assignment would release the target and then go on holding the
    // released pointer.
    if (this != &other)
    {
        // The reference held so far is given up before the other's is taken over. The exchange
        // below leaves null in the source, so each reference is released once, also when a growing
        // vector moves its bindings.
        if (conversionTarget != nullptr)
            conversionTarget->releaseReference();

        uniformIndex = other.uniformIndex;
        directMatch = other.directMatch;
        converter = other.converter;
        converterResolved = other.converterResolved;
        conversionTarget = std::exchange (other.conversionTarget, nullptr);
        path = std::move (other.path);
    }

    return *this;
}

UniformBinding::~UniformBinding()
{
    // Gives back the reference taken in resolveValue; a moved-from binding holds null and releases
    // nothing.
    if (conversionTarget != nullptr)
        conversionTarget->releaseReference();
}

//==============================================================================
PglslProgramInstance::PglslProgramInstance() = default;
PglslProgramInstance::~PglslProgramInstance() = default;

bool PglslProgramInstance::initialize (GLProgram* programToUse, zek::Object* vertexRoot, zek::Object* geometryRoot,
                                       zek::Object* fragmentRoot, zek::Object* globals)
{
    // Old bindings go first, because their uniformIndex values are positions in the former
    // program's uniform list. A call with a null program therefore leaves the instance empty.
    vertexBindings.clear();
    geometryBindings.clear();
    fragmentBindings.clear();
    globalsBindings.clear();
    program = programToUse;

    if (program == nullptr)
        return false;

    // Kept for the error reports of resolve and for the converters that apply runs at later binds,
    // so it must outlive those binds.
    executionContext = &zek::getCurrentExecutionContext();
    bool result = true;
    const auto& uniforms = program->getUniforms();

    for (size_t i = 0; i < uniforms.size(); ++i)
    {
        const auto& name = uniforms[i].name;
        juce::StringArray components;
        // "vertexShader.material.color" becomes three components: the first picks the root and the
        // binding list, the rest are walked by resolve from index 1.
        components.addTokens (name, ".", "");

        if (components.isEmpty())
        {
            result = false;
            continue;
        }

        zek::Object* root = nullptr;
        std::vector<UniformBinding>* list = nullptr;
        const auto& rootName = components[0];

        if (rootName == "vertexShader")                                 { root = vertexRoot;   list = &vertexBindings; }
        else if (rootName == "geometryShader" && geometryRoot != nullptr) { root = geometryRoot; list = &geometryBindings; }
        else if (rootName == "fragmentShader" && fragmentRoot != nullptr) { root = fragmentRoot; list = &fragmentBindings; }
        else if (rootName == "globals" && globals != nullptr)           { root = globals;      list = &globalsBindings; }

        // A root name that is unknown and a known one whose root is null end here alike. Only this
        // uniform is skipped; the loop goes on so that the others still get their bindings.
        if (root == nullptr)
        {
            result = false;
            continue;
        }

        UniformBinding binding;
        // Set before resolving, since resolveValue reads the uniform's expected class through this
        // index.
        binding.uniformIndex = i;

        // A binding that fails halfway is dropped together with its partial path, so the lists
        // hold only paths that reached a value when they were resolved.
        if (resolve (root, components, 1, binding, name))
            list->push_back (std::move (binding));
    }

    return result;
}

// Walks from object along components, starting at first, and appends one step per move to
// binding.path. For "vertexShader.items_2.color", with items an owned vector and no pointers
// between, the path is: the variable items of the root, the position of the third active element
// in the vector, then the variable color of that element. The object reached last goes to
// resolveValue.
bool PglslProgramInstance::resolve (zek::Object* object, const juce::StringArray& components, int first,
                                    UniformBinding& binding, const juce::String& uniformName)
{
    // A member path is never deeper than the uniform's name has components; each round takes one
    // component or one pointer, conversion or element step, so the walk ends.
    for (;;)
    {
        // Reached when a variable, custom member, dynamic value or element gave null. It fails
        // without a report, unlike the empty pointers and conversions below.
        if (object == nullptr)
            return false;

        // Peels off pointers and shader conversions until a plain object is left; a shared pointer
        // to a convertible object takes two steps. This runs before the test for remaining names,
        // so a value behind a pointer at the very end of the path is reached as well.
        for (;;)
        {
            juce::int32 kind = 0;
            const char* typeName = nullptr;
            zek::Object* target = nullptr;

            if (asPointer (*object, kind, typeName, target))
            {
                // The step records the pointer object itself, not its target, because the replay
                // compares the object it stands on before it follows the pointer. The index stays
                // -1, as these steps use none.
                binding.path.push_back ({ kind, -1, object });
                object = target;

                if (object == nullptr)
                {
                    executionContext->error (uniformName + " " + typeName + " is null");
                    return false;
                }
            }
            else if (auto* convertible = dynamic_cast<ConvertibleToShader*> (object))
            {
                binding.path.push_back ({ UniformPathStep::shaderConversion, -1, object });
                object = convertible->getShaderObject();

                if (object == nullptr)
                {
                    executionContext->error (uniformName + " could not convert to shader");
                    return false;
                }
            }
            else
            {
                break;
            }
        }

        // All names are used up. For a uniform named by its root alone this is true at once, and
        // the root itself is the value.
        if (first >= components.size())
            return resolveValue (*object, binding);

        const auto name = variableNameOf (components[first]);
        ++first;
        auto* cls = object->getClass();
        // The lookup order matters: the object's own variables, then custom members, then dynamic
        // variables, and last the element form. A variable really named "items_2" thus wins over
        // element 2 of items.
        const int index = cls != nullptr ? cls->findVariableIndex (name) : -1;

        if (index >= 0)
        {
            binding.path.push_back ({ UniformPathStep::variable, index, object });
            object = object->getVariable (index);
            continue;
        }

        if (auto* custom = dynamic_cast<CustomShaderInterface*> (object))
        {
            bool found = false;

            for (int m = 0; m < custom->getNumCustomMembers(); ++m)
            {
                if (auto* declaration = custom->getCustomMemberDeclaration (m); declaration != nullptr && declaration->getName() == name)
                {
                    // The member's number is recorded, so that a bind can fetch it without
                    // comparing declaration names again.
                    binding.path.push_back ({ UniformPathStep::customMember, m, object });
                    object = custom->getCustomMember (m);
                    found = true;
                    break;
                }
            }

            if (! found)
            {
                // Dynamic variables are asked only when no custom member has the name, so a custom
                // member hides a dynamic variable of the same name.
                if (auto* dynamics = custom->getDynamicVariables())
                {
                    const int position = dynamics->indexOfIdentifier (name);

                    if (auto* dynamic = position >= 0 ? dynamics->getTypedElement (position) : nullptr)
                    {
                        binding.path.push_back ({ UniformPathStep::dynamicVariable, position, object });
                        object = dynamic->getValue();
                        found = true;
                    }
                }
            }

            if (found)
                continue;
        }

        // An element of a vector or selection: "items_2".
        juce::String baseName;
        juce::int64 number = 0;

        if (cls == nullptr || ! splitElementName (name, baseName, number))
            return false;

        const int baseIndex = cls->findVariableIndex (baseName);
        if (baseIndex < 0)
            return false;

        // An element takes two steps, one to the container and one into it, so the replay also
        // notices when the container itself was exchanged.
        binding.path.push_back ({ UniformPathStep::variable, baseIndex, object });
        // A null container needs no test of its own: both casts below give null for it and the
        // walk ends with false.
        auto* container = object->getVariable (baseIndex);

        if (auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (container))
        {
            const int position = findActiveElement (*vector, number);
            if (position < 0)
                return false;

            binding.path.push_back ({ UniformPathStep::vectorElement, position, container });
            object = vector->getElement (position);
        }
        else if (auto* selection = dynamic_cast<zek::ObjectSelection*> (container))
        {
            // Here the number is the position among the selected objects, with no filter for
            // active ones. It is compared in 64 bits before the cast to int, so a huge number in a
            // name cannot wrap round to a valid position.
            if (number >= selection->getNumSelected())
                return false;

            binding.path.push_back ({ UniformPathStep::selectionElement, number, container });
            object = selection->get ((int) number);
        }
        else
        {
            return false;
        }
    }
}

// Decides how the value will reach the setter: as it is when its class fits, as it is when it is a
// buffer adapter whose elements fit, else through a conversion target. Whether a conversion is
// possible is not tested here; that shows at the first bind.
bool PglslProgramInstance::resolveValue (zek::Object& object, UniformBinding& binding)
{
    auto* expected = program->getUniforms()[binding.uniformIndex].valueClass;
    auto* cls = object.getClass();

    if (expected == nullptr)
        return false;

    // A class derived from the expected one fits too, so the setter has to accept subclasses.
    if (cls != nullptr && cls->inheritsFrom (expected))
    {
        binding.directMatch = true;
        return true;
    }

    if (auto* adapter = dynamic_cast<GLBufferAdapter*> (&object))
    {
        // The adapter itself goes to the setter, though only its element class was compared with
        // the expected class.
        if (auto* adapted = adapter->getElementClass(); adapted != nullptr && adapted->inheritsFrom (expected))
        {
            binding.directMatch = true;
            return true;
        }
    }

    // Made once per binding and filled again at each bind, so that a draw creates no object for
    // the converted value. The reference added below belongs to the binding and is released by its
    // destructor or by a move assignment.
    auto* target = expected->createObject();
    if (target == nullptr)
        return false;

    target->addReference();
    binding.conversionTarget = target;
    return true;
}

//==============================================================================
bool PglslProgramInstance::bind (GLFunctionTable& table, zek::Object* vertexRoot, zek::Object* geometryRoot,
                                 zek::Object* fragmentRoot, zek::Object* globals)
{
    if (program == nullptr)
        return false;

    bool result = true;

    // apply stands to the left of && so that it runs even after an earlier binding failed; the
    // other way round, the first failure would leave all later uniforms unset. The vertex root is
    // not tested: when it is null, every vertex binding fails in apply.
    for (auto& binding : vertexBindings)
        result = apply (table, binding, vertexRoot) && result;

    // A null root here skips its bindings without making the result false, even if initialize
    // recorded some for it.
    if (geometryRoot != nullptr)
        for (auto& binding : geometryBindings)
            result = apply (table, binding, geometryRoot) && result;

    if (fragmentRoot != nullptr)
        for (auto& binding : fragmentBindings)
            result = apply (table, binding, fragmentRoot) && result;

    if (globals != nullptr)
        for (auto& binding : globalsBindings)
            result = apply (table, binding, globals) && result;

    return result;
}

bool PglslProgramInstance::apply (GLFunctionTable& table, UniformBinding& binding, zek::Object* root)
{
    auto* current = root;

    for (const auto& step : binding.path)
    {
        // The objects of the draw changed shape since the path was resolved.
        if (current == nullptr || current != step.expected)
            return false;

        switch (step.kind)
        {
            case UniformPathStep::variable:
                current = current->getVariable ((int) step.index);
                break;

            case UniformPathStep::weakTarget:
            case UniformPathStep::ownedObject:
            case UniformPathStep::sharedObject:
            {
                juce::int32 kind = 0;
                const char* typeName = nullptr;
                zek::Object* target = nullptr;
                // The kind is compared as well as the type of pointer, and a mismatch or an empty
                // pointer becomes null, which the next round or the test after the loop turns into
                // false.
                current = asPointer (*current, kind, typeName, target) && kind == step.kind ? target : nullptr;
                break;
            }

            case UniformPathStep::shaderConversion:
            {
                auto* convertible = dynamic_cast<ConvertibleToShader*> (current);
                current = convertible != nullptr ? convertible->getShaderObject() : nullptr;
                break;
            }

            case UniformPathStep::selectionElement:
            {
                auto* selection = dynamic_cast<zek::ObjectSelection*> (current);
                // The same selection object may hold fewer objects than when the path was
                // resolved, so the recorded position is checked against the present count. The
                // vector, dynamic variable and custom member steps do the same.
                current = selection != nullptr && step.index < selection->getNumSelected() ? selection->get ((int) step.index) : nullptr;
                break;
            }

            case UniformPathStep::vectorElement:
            {
                auto* vector = dynamic_cast<zek::ObjectOwnedVector*> (current);
                current = vector != nullptr && step.index < vector->getNumElements() ? vector->getElement ((int) step.index) : nullptr;
                break;
            }

            case UniformPathStep::dynamicVariable:
            {
                auto* custom = dynamic_cast<CustomShaderInterface*> (current);
                auto* dynamics = custom != nullptr ? custom->getDynamicVariables() : nullptr;
                auto* dynamic = dynamics != nullptr && step.index < dynamics->getNumElements()
                                    ? dynamics->getTypedElement ((int) step.index) : nullptr;
                current = dynamic != nullptr ? dynamic->getValue() : nullptr;
                break;
            }

            case UniformPathStep::customMember:
            {
                auto* custom = dynamic_cast<CustomShaderInterface*> (current);
                current = custom != nullptr && step.index < custom->getNumCustomMembers() ? custom->getCustomMember ((int) step.index) : nullptr;
                break;
            }

            default:
                return false;
        }
    }

    // The loop checks an object only at the start of a step, so a null from the last step is
    // caught here, as is a null root with an empty path.
    if (current == nullptr)
        return false;

    auto& uniform = program->getUniforms()[binding.uniformIndex];
    zek::Object* value = current;

    if (! binding.directMatch)
    {
        if (binding.conversionTarget == nullptr)
            return false;

        // The search runs once per binding. The flag is separate from the pointer because null is
        // a valid answer, meaning that no converter is registered, and must not start a new search
        // at every draw.
        if (! binding.converterResolved)
        {
            binding.converterResolved = true;

            if (auto* converters = zek::ObjectConverters::getInstance())
                binding.converter = converters->findConverter (*current, binding.conversionTarget->getClass());
        }

        // Without a registered converter, a value that knows how to assign itself to the uniform's
        // class does so (a size or a seed into a vector or an integer).
        if (binding.converter != nullptr)
        {
            // A converter that fails ends the bind of this uniform; the value's own assignment is
            // tried only when there is no converter at all.
            if (! binding.converter->convert (*executionContext, *current, *binding.conversionTarget))
                return false;
        }
        else if (! current->isConvertibleTo (*binding.conversionTarget) || ! current->assignTo (*binding.conversionTarget))
        {
            return false;
        }

        // The setter gets the binding's own object, whose content lasts only until the next bind
        // converts into it again.
        value = binding.conversionTarget;
    }

    return uniform.setter != nullptr && uniform.setter (*program, table, uniform, *value);
}

} // namespace graphics
