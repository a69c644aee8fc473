// The generic, reflective value operations of Object: variables by index and name, copy, clone,
// equality, printing, naming, export and load, assignment, conversion, editability, visibility,
// default values and hashing. They walk the declared variables in declaration order; value classes
// override the virtual ones for their own leaf values.

#include "Zek/Core/Object.h"

#include "Zek/Core/Class.h"
#include "Zek/Core/CoreMetaClasses.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/ObjectExporter.h"
#include "Zek/Core/ObjectImporter.h"

#include <array>
#include <typeinfo>

namespace zek
{

namespace
{
    // The variables are reached through the class, which an object computes and caches on first use:
    // the const operations below read through this.
    Object& mutableObject (const Object& object) noexcept
    {
        return const_cast<Object&> (object);
    }

    Class* classOf (const Object& object)
    {
        return mutableObject (object).getClass();
    }

    // Two objects are of the same class when their meta-classes are the same; objects that have no
    // class at all (unregistered types) are only alike when their compiled types are.
    bool haveSameClass (const Object& a, const Object& b)
    {
        auto* classA = classOf (a);
        auto* classB = classOf (b);

        if (classA != nullptr || classB != nullptr)
            return classA == classB;

        return typeid (a) == typeid (b);
    }

    bool declaredClassInheritsFrom (const VariableDeclaration* declaration, Class* cls)
    {
        if (declaration == nullptr || declaration->getDeclaredClass() == nullptr)
            return false;

        return cls == nullptr || declaration->getDeclaredClass()->inheritsFrom (cls);
    }

    // The process-wide converter list is consulted only once it exists: a conversion made before
    // the core library is up takes the assignment path instead of creating the list.
    ObjectConverter* findRegisteredConverter (const Object& source, Class* targetClass)
    {
        auto* converters = ObjectConverters::getInstanceWithoutCreating();
        return converters != nullptr ? converters->findConverter (mutableObject (source), targetClass) : nullptr;
    }

    // Texts of single variables longer than this are shortened in toString.
    constexpr int maxVariableTextLength = 16;
    constexpr int shortenedVariableTextLength = 10;
    // Past this length toString stops listing variables (when at least two are left).
    constexpr int maxObjectTextLength = 50;
}

//==============================================================================
bool IsReadonlyPredicate::test (const Object& object) const
{
    return object.isReadOnly() || (includeNonEditable && ! object.isEditable());
}

bool objectsEqual (const Object* a, const Object* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;

    return a->equalsSameClass (*b);
}

//==============================================================================
VariableDeclaration* Object::getVariableDeclarationAt (int index)
{
    auto* cls = getClass();

    if (cls == nullptr || index < 0 || index >= cls->getNumVariables())
        return nullptr;

    return cls->getVariableDeclarationAt (index);
}

int Object::findVariableIndex (const juce::String& name) const
{
    auto* cls = classOf (*this);
    return cls != nullptr ? cls->findVariableIndex (name) : -1;
}

Object* Object::findVariable (const juce::String& name) const
{
    const auto index = findVariableIndex (name);
    return index >= 0 ? mutableObject (*this).getVariable (index) : nullptr;
}

Object* Object::findVariable (const juce::String& name, Class* cls) const
{
    auto& self = mutableObject (*this);
    const auto index = findVariableIndex (name);

    if (index < 0 || ! declaredClassInheritsFrom (self.getVariableDeclarationAt (index), cls))
        return nullptr;

    return self.getVariable (index);
}

Object* Object::findVariableOfClass (Class* cls) const
{
    auto& self = mutableObject (*this);
    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
        if (declaredClassInheritsFrom (self.getVariableDeclarationAt (i), cls))
            if (auto* variable = self.getVariable (i))
                return variable;

    return nullptr;
}

int Object::indexOfVariable (const Object& variable) const
{
    auto& self = mutableObject (*this);
    const auto n = self.getNumVariables();

    // The hint is checked against this owner as it is now: an object that moved to another owner, or
    // an owner whose class changed, fails the check and takes the scan.
    const auto hint = variable.variableIndexHint.load (std::memory_order_relaxed);

    if (hint >= 0 && hint < n && self.getVariable (hint) == &variable)
        return hint;

    for (int i = 0; i < n; ++i)
    {
        if (self.getVariable (i) == &variable)
        {
            variable.variableIndexHint.store (i, std::memory_order_relaxed);
            return i;
        }
    }

    return -1;
}

VariableDeclaration* Object::getVariableDeclaration (const Object& variable) const
{
    const auto index = indexOfVariable (variable);
    return index >= 0 ? mutableObject (*this).getVariableDeclarationAt (index) : nullptr;
}

VariableDeclaration* Object::getDeclaration() const
{
    // The top of a default instance hangs below its meta-class, which declares nothing about it.
    if (parent == nullptr || isDefaultInstanceRoot())
        return nullptr;

    return parent->getVariableDeclaration (*this);
}

Object* Object::findVariableInAncestors (const juce::String& name, Class* cls) const
{
    // Every object is an Object: without a class to match, any variable of the name is the answer.
    for (auto* o = this; o != nullptr; o = o->parent)
    {
        if (auto* variable = o->findVariable (name))
        {
            if (cls == nullptr)
                return variable;

            if (auto* variableClass = variable->getClass())
                if (variableClass->inheritsFrom (cls))
                    return variable;
        }

        if (o->isDefaultInstanceRoot())
            break;
    }

    return nullptr;
}

Object* Object::findAncestorOfClass (Class* cls, int maxDepth) const
{
    for (auto* ancestor = parent; ancestor != nullptr && maxDepth != 0; ancestor = ancestor->parent)
    {
        if (auto* ancestorClass = ancestor->getClass())
            if (cls == nullptr || ancestorClass->inheritsFrom (cls))
                return ancestor;

        if (ancestor->isDefaultInstanceRoot())
            break;

        // A negative depth never reaches 0.
        if (maxDepth > 0)
            --maxDepth;
    }

    return nullptr;
}

bool Object::isDescendantOf (const Object& ancestor, bool strict) const
{
    for (auto* o = strict ? parent : this; o != nullptr; o = o->parent)
        if (o == &ancestor)
            return true;

    return false;
}

//==============================================================================
void Object::copyClassTo (Object& target) const
{
    auto* cls = classOf (*this);

    if (cls == nullptr || target.getClass() != nullptr)
        return;

    // The class's variable accessors address the members of its own compiled type; handing the
    // class to an object of another type would make them read the wrong memory.
    if (typeid (target) == typeid (*this))
        target.setClass (cls);
}

bool Object::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto& self = mutableObject (*this);
    const ScopedLoadingState loadingState (target);

    copyClassTo (target);

    bool ok = true;
    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
    {
        auto* source = self.getVariable (i);
        auto* destination = target.getVariable (i);

        if (source != nullptr && destination != nullptr)
            ok = source->copyTo (*destination) && ok;
        else
            ok = false;
    }

    return ok;
}

Object* Object::clone (Object* newParent) const
{
    auto* cls = classOf (*this);

    if (cls == nullptr)
        return nullptr;

    // An abstract class, or a factory that fails, makes nothing to copy into.
    auto* copy = cls->createObject (newParent);

    if (copy != nullptr)
        copyTo (*copy);

    return copy;
}

//==============================================================================
bool Object::equals (const Object& other) const
{
    if (&other == this)
        return true;

    if (! haveSameClass (*this, other))
        return false;

    auto& self = mutableObject (*this);
    auto& that = mutableObject (other);
    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
    {
        auto* mine = self.getVariable (i);
        auto* theirs = that.getVariable (i);

        if (mine == nullptr || theirs == nullptr)
        {
            if (mine != theirs)
                return false;

            continue;
        }

        if (! mine->equals (*theirs))
            return false;
    }

    return true;
}

bool Object::equalsUnder (const Object& other, const ObjectPredicate& predicate) const
{
    if (&other == this || (predicate.test (*this) && predicate.test (other)))
        return true;

    if (! haveSameClass (*this, other))
        return false;

    auto& self = mutableObject (*this);
    auto& that = mutableObject (other);
    const auto n = self.getNumVariables();

    // A leaf (no variables) knows its own value best.
    if (n == 0)
        return equals (other);

    for (int i = 0; i < n; ++i)
    {
        auto* mine = self.getVariable (i);
        auto* theirs = that.getVariable (i);

        if (mine == nullptr || theirs == nullptr)
        {
            if (mine != theirs)
                return false;

            continue;
        }

        if (! mine->equalsUnder (*theirs, predicate))
            return false;
    }

    return true;
}

bool Object::equalsSameClass (const Object& other) const
{
    return haveSameClass (*this, other) && equals (other);
}

bool Object::equalsIgnoringReadOnly (const Object& other, bool includeNonEditable) const
{
    return equalsUnder (other, IsReadonlyPredicate (includeNonEditable));
}

//==============================================================================
juce::String Object::toString() const
{
    auto& self = mutableObject (*this);
    self.getClass();   // so that the name is the class expression, not the type name

    juce::String text = getClassName() + "(";
    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
    {
        auto* variable = self.getVariable (i);
        auto variableText = variable != nullptr ? variable->toString() : juce::String();

        if (variableText.length() > maxVariableTextLength)
            variableText = variableText.substring (0, shortenedVariableTextLength) + "...";

        text << variableText;

        if (i < n - 1)
            text << ", ";

        // Long objects are cut, but never just to hide the last one or two variables.
        if (text.length() > maxObjectTextLength && i < n - 2)
        {
            text << "... (" << juce::String (n - i - 1) << " other variables)";
            break;
        }
    }

    return text + ")";
}

juce::String Object::getName() const
{
    if (auto* declaration = getDeclaration())
        return declaration->getFriendlyName();

    // "label" is looked at only when the class has no "name" at all: an empty name is still the name.
    auto* nameVariable = findVariable ("name");

    if (nameVariable == nullptr)
        nameVariable = findVariable ("label");

    if (nameVariable != nullptr)
    {
        const auto text = nameVariable->toString();

        if (text.isNotEmpty())
            return text;
    }

    // Held elements take their holder's name for them (the pointer's own name, the vector's element
    // name); holders answer through getHeldObjectName, the Core knowing none of them.
    if (parent != nullptr)
    {
        const auto heldName = parent->getHeldObjectName (*this);

        if (heldName.isNotEmpty())
            return heldName;
    }

    return getClassFriendlyName();
}

juce::String Object::getClassFriendlyName() const
{
    if (auto* cls = classOf (*this))
        return cls->getName();

    return makeFriendlyName (getClassName(), true);
}

//==============================================================================
void Object::exportTo (ObjectExporter& exporter) const
{
    auto& self = mutableObject (*this);
    auto* cls = self.getClass();

    if (cls == nullptr)
        return;

    exporter.setVersion ((juce::uint64) cls->getVersion());

    const auto n = self.getNumVariables();

    for (int i = 0; i < n; ++i)
    {
        if (auto* variable = self.getVariable (i))
            if (variable->getClass() == nullptr)
                if (auto* declaration = self.getVariableDeclarationAt (i))
                    variable->setClass (declaration->getDeclaredClass());

        exportVariable (exporter, i);
    }
}

void Object::exportVariable (ObjectExporter& exporter, int index) const
{
    auto& self = mutableObject (*this);
    auto* declaration = self.getVariableDeclarationAt (index);
    auto* variable = self.getVariable (index);

    if (declaration != nullptr && variable != nullptr)
        exporter.exportDeclaredVariable (*declaration, *variable);
}

bool Object::load (ObjectImporter& importer)
{
    const auto type = importer.getStateType();
    const auto context = getClassName() + "::load()";

    if (type != State::Type::variables && type != State::Type::voidType)
    {
        importer.reportError (context, "Unexpected state type");
        return false;
    }

    const auto numEntries = importer.getNumVariables();

    if (numEntries == 0)
        return true;

    const auto numVariables = getNumVariables();
    bool result = true;
    bool anyNamed = false;
    bool anyUnnamed = false;

    for (int i = 0; i < numEntries; ++i)
    {
        const auto name = importer.getVariableName (i);
        const ObjectImporter::VariableScope entry (importer, i);

        if (name.isNotEmpty())
        {
            anyNamed = true;
            result = loadVariable (importer, name) && result;
            continue;
        }

        anyUnnamed = true;

        // An unnamed entry goes to the variable at its own position in the State.
        if (i >= numVariables)
        {
            importer.reportError (context, "Too many unnamed variables");
            return false;
        }

        if (auto* variable = getVariable (i))
            result = importer.importObject (*variable) && result;
        else
            result = false;
    }

    if (anyNamed && anyUnnamed)
    {
        importer.reportError (context, "Mixing named and unnamed variables");
        return false;
    }

    return result;
}

bool Object::loadVariable (ObjectImporter& importer, const juce::String& name)
{
    if (auto* variable = findVariable (name))
        return importer.importObject (*variable);

    importer.sendUnknownVariableWarning (getClassName(), name);
    return true;
}

//==============================================================================
bool Object::assignTo (Object& target) const
{
    if (haveSameClass (*this, target))
        return copyTo (target);

    return target.assignFrom (*this);
}

bool Object::convertTo (Object& target) const
{
    if (auto* converter = findRegisteredConverter (*this, target.getClass()))
        return converter->convert (getCurrentExecutionContext(), mutableObject (*this), target);

    return assignTo (target);
}

bool Object::isConvertibleTo (Object& target)
{
    if (haveSameClass (*this, target))
        return true;

    if (findRegisteredConverter (*this, target.getClass()) != nullptr)
        return true;

    return target.canAssignFrom (*this);
}

bool Object::isConvertibleToClass (Class* cls)
{
    if (cls == nullptr)
        return false;

    if (findRegisteredConverter (*this, cls) != nullptr)
        return true;

    auto* defaultInstance = cls->getDefaultObject();
    return defaultInstance != nullptr && isConvertibleTo (*defaultInstance);
}

//==============================================================================
Object* Object::getDefaultValue() const
{
    if (hasFlag (defaultInstance))
        return &mutableObject (*this);

    // Up through the owners that hold this object as a declared variable, remembering where it sits
    // at each level. The value of a dynamic variable stops the walk: its default is the one its
    // dynamic variable was declared with, not a part of the owner's default instance.
    std::array<int, maxDefaultValueDepth> indexes;
    int depth = 0;
    const Object* top = this;
    bool isDynamicValue = false;
    Object* declaredDefault = nullptr;

    while (depth < maxDefaultValueDepth && top->isVariable() && top->parent != nullptr)
    {
        if (top->parent->findDynamicValueDefault (*top, declaredDefault))
        {
            isDynamicValue = true;
            break;
        }

        const auto index = top->parent->indexOfVariable (*top);

        if (index < 0)
            break;

        indexes[(size_t) depth++] = index;
        top = top->parent;
    }

    Object* value = isDynamicValue ? declaredDefault : nullptr;

    // A default of another class than the value has none of the value's parts to walk down into.
    if (value != nullptr && depth > 0 && classOf (*value) != classOf (*top))
        value = nullptr;

    // Without a declared default, the value's class gives it (the value itself when the walk started
    // there; otherwise the part below is found in it by the remembered indexes).
    if (value == nullptr)
    {
        auto* topClass = classOf (*top);
        value = topClass != nullptr ? topClass->getDefaultObject() : nullptr;
    }

    while (value != nullptr && depth > 0)
        value = value->getVariable (indexes[(size_t) --depth]);

    return value;
}

juce::uint64 Object::computeHash() const
{
    ComputeHashObjectExporter exporter;
    exportTo (exporter);
    return exporter.getHash();
}

//==============================================================================
bool Object::isReadOnly() const
{
    if (auto* declaration = getDeclaration())
        if (declaration->isReadOnly())
            return true;

    if (isVariable() && parent != nullptr && ! isDefaultInstanceRoot())
        return parent->isReadOnly();

    return false;
}

bool Object::isEditable (VariableDependenciesDeclarator& declarator) const
{
    if (isReadOnly())
        return false;

    if (parent != nullptr)
        return parent->isVariableEditable (*this, declarator);

    return true;
}

bool Object::isEditable() const
{
    IgnoreVariableDependenciesDeclarator declarator;
    return isEditable (declarator);
}

bool Object::isVariableEditable (const Object& /*variable*/, VariableDependenciesDeclarator& declarator) const
{
    return isEditable (declarator);
}

bool Object::isVariableVisible (const Object& variable, VariableDependenciesDeclarator& /*declarator*/) const
{
    if (auto* declaration = getVariableDeclaration (variable))
        return declaration->getBooleanAttribute ("visible", true);

    return true;
}

bool Object::isVisible() const
{
    if (parent == nullptr)
        return true;

    IgnoreVariableDependenciesDeclarator declarator;
    return parent->isVariableVisible (*this, declarator);
}

} // namespace zek
