#include "Zek/Core/Class.h"

#include "Zek/Core/ClassExpression.h"
#include "Zek/Core/ClassRegistry.h"
#include "Zek/Core/ClassValue.h"
#include "Zek/Core/DebugOutput.h"
#include "Zek/Core/ExecutionContext.h"
#include "Zek/Core/ObjectImporter.h"

#include <typeinfo>

namespace zek
{

namespace
{
    // Meta-classes ask for their own object class lazily; during shutdown the registry may already be
    // gone, and asking must not bring it back.
    Class* findClassIfRegistryExists (const juce::String& name)
    {
        auto* registry = ClassRegistry::getInstanceWithoutCreating();
        return registry != nullptr ? registry->findClass (name) : nullptr;
    }

    Class* resolveExpression (const ClassExpression* expression)
    {
        if (expression == nullptr)
            return nullptr;

        auto* registry = ClassRegistry::getInstance();
        return registry != nullptr ? registry->resolve (expression) : nullptr;
    }

    bool isRootClass (const Class& cls)
    {
        auto* e = cls.getExpression();
        return e != nullptr && e->getKind() == ClassExpression::Kind::plain && e->getName() == "Object";
    }

    bool isTemplateInstance (const ClassExpression* e) noexcept
    {
        return e != nullptr && e->getKind() == ClassExpression::Kind::templateInstance;
    }

    // A missing variable value reads as void, as everywhere in the State tree.
    juce::String shortText (const StatePtr& state)
    {
        return state != nullptr ? state->toString() : State().toString();
    }

    bool hasType (const StatePtr& state, State::Type type) noexcept
    {
        return state != nullptr && state->getType() == type;
    }

    // Template parameters are compatible when class parameters inherit and variables parameters are
    // compatible entry by entry (names are not compared). Any other kind of parameter never is: a
    // template instance over a number is only ever compatible with itself (the same meta-class).
    bool parametersCompatible (const StatePtr& mine, const StatePtr& theirs)
    {
        if (hasType (mine, State::Type::classExpression) && hasType (theirs, State::Type::classExpression))
        {
            auto* mineClass = resolveExpression (mine->getClassExpressionValue());
            auto* theirClass = resolveExpression (theirs->getClassExpressionValue());
            return mineClass != nullptr && theirClass != nullptr && mineClass->inheritsFrom (theirClass);
        }

        if (hasType (mine, State::Type::variables) && hasType (theirs, State::Type::variables))
        {
            const auto n = mine->getNumVariables();

            if (n != theirs->getNumVariables())
                return false;

            for (int i = 0; i < n; ++i)
                if (! parametersCompatible (mine->getVariableValue (i), theirs->getVariableValue (i)))
                    return false;

            return true;
        }

        return false;
    }

    // Sets an object's loading flag for the duration of a copy of defaults, and clears it again
    // however the copy is left.
    class ScopedLoadingFlag
    {
    public:
        ScopedLoadingFlag (Object& o, bool shouldSet) : object (o), active (shouldSet)
        {
            if (active)
                object.setFlag (Object::loading, true);
        }

        ~ScopedLoadingFlag()
        {
            if (active)
                object.setFlag (Object::loading, false);
        }

        ScopedLoadingFlag (const ScopedLoadingFlag&) = delete;
        ScopedLoadingFlag& operator= (const ScopedLoadingFlag&) = delete;

    private:
        Object& object;
        bool active;
    };
}

//==============================================================================
std::atomic<Class::DeclarationReportObserver> Class::declarationReportObserver { nullptr };

Class::Class() = default;

Class::~Class()
{
    resetDefaultObject();

    const juce::ScopedLock sl (ClassRegistry::getModelLock());
    associatedClasses.clear();
}

Object* Class::getVariable (Object& object, int index)
{
    return baseClass != nullptr ? baseClass->getVariable (object, index) : nullptr;
}

Class* Class::computeClass()
{
    return findClassIfRegistryExists ("Class");
}

Class* CppClass::computeClass()
{
    return findClassIfRegistryExists ("CppClass");
}

//==============================================================================
void Class::declare()
{
    // Set first: a request for this class made while it declares (its base naming it, a variable of
    // its own type) must return at once.
    if (declared)
        return;

    declared = true;

    // What a declaration reports goes nowhere: a class always ends up declared.
    ToStringExecutionContext context;

    declareAttributes (context);

    baseClass = getBaseClass();

    // A class that names itself as its base is a mistake in its meta-class.
    jassert (baseClass != this);

    if (baseClass == this)
        baseClass = nullptr;

    if (baseClass != nullptr)
    {
        const AttributesHost ownAttributes (static_cast<const AttributesHost&> (*this));

        if (! baseClass->isDeclared())
            baseClass->declare();

        // Two meta-classes naming each other as bases: the one declared second stays a root, so that
        // walks up the base chain end.
        for (auto* c = baseClass; c != nullptr; c = c->baseClass)
        {
            if (c == this)
            {
                jassertfalse;
                baseClass = nullptr;
                break;
            }
        }

        if (baseClass != nullptr)
        {
            // The base's attributes in the base's order, own values in place, new ones after them.
            AttributesHost::operator= (static_cast<const AttributesHost&> (*baseClass));
            mergeAttributes (ownAttributes);

            // Inherited declarations are copies: a subclass may change its own without touching the base.
            std::vector<VariableDeclarationPtr> inherited;
            inherited.reserve (baseClass->variables.size());

            for (auto& declaration : baseClass->variables)
                inherited.push_back (std::make_shared<VariableDeclaration> (*declaration));

            numInheritedVariables = (juce::uint64) inherited.size();
            variables = std::move (inherited);
        }
    }

    declareVariables (context);

    if (auto* observer = declarationReportObserver.load())
        if (context.getText().isNotEmpty())
            observer (*this, context.getText());

    if (auto* registry = ClassRegistry::getInstance())
        registry->classDeclared (*this);
}

Hook<Class* ()> Class::unparsedVariableClass;

Class::DeclarationReportObserver Class::setDeclarationReportObserver (DeclarationReportObserver observer) noexcept
{
    return declarationReportObserver.exchange (observer);
}

void Class::undeclare()
{
    if (! declared)
        return;

    resetDefaultObject();

    if (auto* registry = ClassRegistry::getInstanceWithoutCreating())
        registry->classUndeclared (*this);

    declared = false;
    variables.clear();
    clearAttributes();

    {
        const juce::ScopedLock sl (ClassRegistry::getModelLock());
        associatedClasses.clear();
        creationPlan.reset();
    }

    baseClass = nullptr;
}

void Class::declareVariable (ExecutionContext& context, const juce::String& typeExpression, const juce::String& name,
                             bool readOnly, const AttributesHost& attributes)
{
    auto* declaredClass = resolveClassExpression (typeExpression);

    if (declaredClass == nullptr)
    {
        context.error ("Could not parse class name: " + typeExpression + " (in " + getClassExpressionText() + ")");

        // Before the library that installs the class of nothing is declared there is no such class:
        // the declaration then keeps a null class, which every user of declarations accepts (the
        // variable is skipped when defaults are applied and copied).
        declaredClass = unparsedVariableClass.callOr (nullptr);
    }

    variables.push_back (std::make_shared<VariableDeclaration> (declaredClass, name, readOnly, attributes));
}

void Class::declareAttribute (ExecutionContext& context, const juce::String& name, const juce::String& stateText)
{
    declareAttribute (context, name,
                      State::readFromText (context, stateText, "Declaration of " + getClassExpressionText() + "::" + name));
}

void Class::declareAttribute (const juce::String& name, const StatePtr& state)
{
    ExecutionContext context;
    declareAttribute (context, name, state);
}

void Class::declareAttribute (ExecutionContext& context, const juce::String& name, const StatePtr& state)
{
    // The parse error itself went to the context; this line is for whoever watches the debugger.
    juce::ignoreUnused (context);

    if (state == nullptr)
    {
        writeToDebugOutput ("Error: could not parse class parameter " + getClassExpressionText() + "::" + name);
        return;
    }

    setAttribute (name, state);

    if (name == "friendlyName" && state->getType() == State::Type::string)
    {
        const juce::ScopedLock sl (ClassRegistry::getModelLock());
        friendlyName.clear();
    }
}

void Class::setVariableAttribute (const juce::String& variableName, const juce::String& attributeName, const StatePtr& state)
{
    if (state == nullptr)
        return;

    if (auto* declaration = getVariableDeclaration (variableName))
        declaration->setAttribute (attributeName, state);
}

void Class::appendVariableDeclarations (const juce::String& classExpression, int first, int count)
{
    auto* source = resolveClassExpression (classExpression);

    if (source == nullptr)
        return;

    // A negative first index is a mistake of the caller; it is read as 0.
    jassert (first >= 0);
    const auto begin = (size_t) juce::jmax (0, first);
    const auto available = source->variables.size();

    if (begin >= available)
        return;

    const auto end = count < 0 ? available : juce::jmin (available, begin + (size_t) count);

    // Shared, not copied: an attribute set later on one is seen by both classes.
    for (auto i = begin; i < end; ++i)
        variables.push_back (source->variables[i]);
}

//==============================================================================
/*  Making an object copies the default instance variable by variable. Done step by step, every
    variable asks its declaration for its class and attributes, and every fresh variable that the copy
    asks for its class works it out from its compiled type's name (a demangled name and a registry
    look-up, for each variable of each object made). A plan keeps those answers for one class:

    - per declared variable, its declared class, its "propagateChildrenChanges" flag and the plan of
      its declared class (for the nested variables);
    - the compiled type of the variable in a fresh instance, and the class such a variable works out
      (computeClass()) while it has none. Before copying into a variable of that same type that has
      no class yet, the plan stores that class in it: the copy then finds what it would have computed.

    A plan holds for one registry (serial and generation: every class registered, generated, declared
    or undeclared makes a new one) and one attribute generation (a declaration's attributes changed).

    Which class a variable ends with is kept as the step-by-step copy leaves it: a worked-out class
    that inherits from the declared one stays, any other gives way to the declared class. When the
    worked-out class is a strict descendant of the declared one, whether it stays depends on whether
    the copy asked for it; the plan gives no class then, and the copy asks (or not) as before. */
struct Class::CreationPlan
{
    struct Step
    {
        bool declared = false;                      // no declaration: the variable is skipped
        Class* declaredClass = nullptr;
        bool propagatesChildrenChanges = false;
        CreationPlanPtr declaredClassPlan;          // null: the nested variables go step by step
        const std::type_info* freshType = nullptr;  // the compiled type of the variable of a fresh instance
        Class* freshClass = nullptr;                // what such a variable works out; null: none to give
    };

    Class* cls = nullptr;
    juce::uint64 registrySerial = 0;
    juce::uint64 registryGeneration = 0;
    juce::uint64 attributeGeneration = 0;
    bool sampled = false;                           // learnt the variables' types from an instance
    std::vector<Step> steps;

    bool isCurrent (const ClassRegistry& registry) const noexcept
    {
        return registrySerial == registry.getSerial()
            && registryGeneration == registry.getGeneration()
            && attributeGeneration == AttributesHost::getGeneration();
    }
};

Class::CreationPlanPtr Class::getCreationPlan (Object* sample, int depth)
{
    auto* registry = ClassRegistry::getInstanceWithoutCreating();

    if (registry == nullptr || depth > maxCreationPlanDepth)
        return {};

    {
        const juce::ScopedLock sl (ClassRegistry::getModelLock());

        if (creationPlan != nullptr && creationPlan->isCurrent (*registry) && (creationPlan->sampled || sample == nullptr))
            return creationPlan;
    }

    // Read before anything is looked at: a change made while the plan is made (computeClass() may
    // generate a class) leaves it out of date, and the next request makes another.
    auto plan = std::make_shared<CreationPlan>();
    plan->cls = this;
    plan->registrySerial = registry->getSerial();
    plan->registryGeneration = registry->getGeneration();
    plan->attributeGeneration = AttributesHost::getGeneration();
    plan->sampled = sample != nullptr;

    const auto numVariables = getNumVariables();
    plan->steps.resize ((size_t) numVariables);

    for (int i = 0; i < numVariables; ++i)
    {
        auto* declaration = getVariableDeclarationAt (i);

        if (declaration == nullptr)
            continue;

        auto& step = plan->steps[(size_t) i];
        step.declared = true;
        step.declaredClass = declaration->getDeclaredClass();
        step.propagatesChildrenChanges = declaration->getBooleanAttribute (propagateChildrenChangesName(), false);

        auto* variable = sample != nullptr ? getVariable (*sample, i) : nullptr;

        // Nested plans follow the variables of the sample, so that their depth is the sample's (a
        // declared class alone may name itself again).
        if (step.declaredClass == nullptr || variable == nullptr)
            continue;

        step.freshType = &typeid (*variable);

        // Asked without storing it: the sample stays as fresh as the objects the plan serves.
        if (variable->getKnownClass() == nullptr)
            if (auto* computed = variable->computeClass())
                if (computed == step.declaredClass || ! computed->inheritsFrom (step.declaredClass))
                    step.freshClass = computed;

        step.declaredClassPlan = step.declaredClass->getCreationPlan (variable, depth + 1);
    }

    const juce::ScopedLock sl (ClassRegistry::getModelLock());
    creationPlan = plan;
    return plan;
}

void Class::adoptFreshClasses (Object& variable, const CreationPlan& planOfOwner, size_t index)
{
    const auto& step = planOfOwner.steps[index];

    if (step.freshClass == nullptr || variable.getKnownClass() != nullptr || typeid (variable) != *step.freshType)
        return;

    variable.adoptComputedClass (step.freshClass);

    // The copy walks the nested variables with the class just given; when that is the declared
    // class, the declared class's plan knows them.
    if (step.freshClass != step.declaredClass || step.declaredClassPlan == nullptr)
        return;

    const auto& nested = *step.declaredClassPlan;

    for (size_t i = 0; i < nested.steps.size(); ++i)
        if (nested.steps[i].freshClass != nullptr)
            if (auto* nestedVariable = nested.cls->getVariable (variable, (int) i))
                adoptFreshClasses (*nestedVariable, nested, i);
}

void Class::copyDefaults (Object& object, const CreationPlan& plan, Object* defaultObject)
{
    auto* cls = plan.cls;
    object.setClass (cls);

    // Handlers of the changes that copying makes look at isInSilentUpdate() and stay quiet.
    const ScopedLoadingFlag loadingFlag (object, ! object.isInSilentUpdate());

    for (size_t i = 0; i < plan.steps.size(); ++i)
    {
        const auto& step = plan.steps[i];

        if (! step.declared)
            continue;

        auto* variable = cls->getVariable (object, (int) i);

        if (variable == nullptr)
            continue;

        variable->setParent (&object);

        if (defaultObject != nullptr)
        {
            if (auto* defaultVariable = cls->getVariable (*defaultObject, (int) i))
            {
                adoptFreshClasses (*variable, plan, i);
                defaultVariable->copyTo (*variable);
            }
        }

        if (step.propagatesChildrenChanges)
            variable->setFlag (Object::propagateChildrenChanges, true);

        // A declared class without variables leaves nothing to do but give the class: the loading
        // flag would be set and cleared around no copy.
        if (step.declaredClassPlan == nullptr)
            copyDefaults (*variable, step.declaredClass, nullptr);
        else if (step.declaredClassPlan->steps.empty())
            variable->setClass (step.declaredClass);
        else
            copyDefaults (*variable, *step.declaredClassPlan, nullptr);

        variable->setNumChanges (0);
    }
}

Object* Class::createObject (Object* parent)
{
    if (isAbstract())
        return nullptr;

    // The default is held for the whole copy, so that a concurrent resetDefaultObject() cannot pull
    // it away. Both are taken under one lock: the nested request of getSharedDefaultObject() only
    // counts up the lock this thread holds.
    std::shared_ptr<Object> defaults;
    CreationPlanPtr plan;

    {
        const juce::ScopedLock sl (ClassRegistry::getModelLock());
        defaults = getSharedDefaultObject();
        plan = creationPlan;
    }

    std::unique_ptr<Object> object (createInstance());

    if (object == nullptr)
        return nullptr;

    // Made from this fresh instance when there is none for the current generations. The instance
    // gets its class first, as the copy gives it before reading any variable: an object may make its
    // variables from its class when they are first read (a vector its components), and reading them
    // without one would make them of the wrong class.
    auto* registry = ClassRegistry::getInstanceWithoutCreating();

    if (plan == nullptr || ! plan->sampled || registry == nullptr || ! plan->isCurrent (*registry))
    {
        object->setClass (this);
        plan = getCreationPlan (object.get(), 0);
    }

    // Created objects are counted, starting at 0.
    if (object->isVariable())
    {
        object->addReference();
        object->releaseReference (false);
    }

    object->setParent (parent);

    if (parent != nullptr && parent->hasFlag (Object::defaultInstance))
        object->markAsDefaultInstance (this);

    if (plan != nullptr)
        copyDefaults (*object, *plan, defaults.get());
    else
        copyDefaults (*object, this, defaults.get());

    object->setNumChanges (0);

    return object.release();
}

Object* Class::getDefaultObject()
{
    return getSharedDefaultObject().get();
}

std::shared_ptr<Object> Class::getSharedDefaultObject()
{
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    if (defaultObject != nullptr)
        return defaultObject;

    // Asked again by the thread that is building it (loading a default that needs this class): the
    // instance in progress is the answer, not a second one. The building frame owns it.
    if (defaultObjectUnderConstruction != nullptr)
        return std::shared_ptr<Object> (std::shared_ptr<Object>(), defaultObjectUnderConstruction);

    std::unique_ptr<Object> object (createInstance());

    if (object == nullptr)
        return {};

    defaultObjectUnderConstruction = object.get();

    struct ClearOnExit
    {
        Object*& pointer;
        ~ClearOnExit()  { pointer = nullptr; }
    } clearOnExit { defaultObjectUnderConstruction };

    object->setParent (this);
    object->makeVariable();
    object->markAsDefaultInstance (this);

    applyDeclaredDefaults (*object, this);

    defaultObject = std::shared_ptr<Object> (std::move (object));
    return defaultObject;
}

void Class::resetDefaultObject()
{
    std::shared_ptr<Object> old;

    {
        const juce::ScopedLock sl (ClassRegistry::getModelLock());
        old = std::move (defaultObject);
    }

    // The instance is deleted here, outside the lock, unless a createObject() on another thread is
    // still copying from it; then it goes when that copy is done.
}

Object* Class::createObjectFromState (ExecutionContext& context, const StatePtr& state, Object* parent)
{
    // A State without a class is read as one of this class.
    const auto source = state != nullptr ? state : makeState();

    if (source->getClassExpression() == nullptr)
        source->setClass (*this);

    auto* object = zek::createObjectFromState (context, source, true, parent);

    if (object == nullptr)
        context.error ("Could not create object \"" + source->toString() + "\"");

    return object;
}

void Class::reinitializeObject (Object& object)
{
    const auto defaults = getSharedDefaultObject();

    copyDefaults (object, this, defaults.get());
    object.setNumChanges (0);

    if (object.isAttached())
        object.attachVariables();
}

void Class::applyDeclaredDefaults (Object& object, Class* cls)
{
    // A declaration without a class (no "Void" registered yet) leaves its variable as it is.
    if (cls == nullptr)
        return;

    object.setClass (cls);

    for (int i = 0; i < cls->getNumVariables(); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (i);
        auto* variable = cls->getVariable (object, i);

        if (declaration == nullptr || variable == nullptr)
            continue;

        variable->setParent (&object);

        // Nested defaults first, so that the variable's own declared default has the last word.
        applyDeclaredDefaults (*variable, declaration->getDeclaredClass());

        if (const auto defaultState = declaration->getAttribute ("default"))
            loadDeclaredDefault (*variable, *defaultState);

        if (declaration->getBooleanAttribute (propagateChildrenChangesName(), false))
            variable->setFlag (Object::propagateChildrenChanges, true);
    }
}

void Class::loadDeclaredDefault (Object& variable, const State& defaultState)
{
    // A copy carries the version of the variable's class, so that a class that reads older forms
    // takes the declared text as written for its current one; the declaration's own State is shared
    // with every class that inherits it and stays as it is.
    const auto state = makeState (defaultState);

    if (auto* variableClass = variable.getClass())
        state->setVersion (variableClass->getVersion());

    // What the declared text cannot give is dropped, as everything a declaration reports.
    ToStringExecutionContext context;
    ObjectImporter importer (context, state, true);
    importer.importObject (variable);
}

const juce::String& Class::propagateChildrenChangesName()
{
    // Asked for every variable of every object made: the name is made once.
    static const juce::String name ("propagateChildrenChanges");
    return name;
}

void Class::copyDefaults (Object& object, Class* cls, Object* defaultObject)
{
    if (cls == nullptr)
        return;

    object.setClass (cls);

    // Handlers of the changes that copying makes look at isInSilentUpdate() and stay quiet.
    const ScopedLoadingFlag loadingFlag (object, ! object.isInSilentUpdate());

    for (int i = 0; i < cls->getNumVariables(); ++i)
    {
        auto* declaration = cls->getVariableDeclarationAt (i);
        auto* variable = cls->getVariable (object, i);

        if (declaration == nullptr || variable == nullptr)
            continue;

        variable->setParent (&object);

        if (defaultObject != nullptr)
            if (auto* defaultVariable = cls->getVariable (*defaultObject, i))
                defaultVariable->copyTo (*variable);

        if (declaration->getBooleanAttribute (propagateChildrenChangesName(), false))
            variable->setFlag (Object::propagateChildrenChanges, true);

        // Gives the variable its declared class, its nested variables their parents, and zeroes
        // their change counters (the copy above counted).
        copyDefaults (*variable, declaration->getDeclaredClass(), nullptr);

        variable->setNumChanges (0);
    }
}

//==============================================================================
juce::String Class::getName() const
{
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    // Computing the name only fills the cache; it reads what declaration fixed.
    if (friendlyName.isEmpty())
        friendlyName = const_cast<Class*> (this)->computeFriendlyName();

    return friendlyName;
}

bool Class::isConvertibleTo (Object& /*target*/)
{
    return false;
}

bool Class::assignTo (Object& target) const
{
    // The one target a meta-class can be assigned to is a class value, which takes this class.
    auto* classValue = dynamic_cast<ClassValue*> (&target);

    if (classValue == nullptr)
        return false;

    classValue->assignNamedClass (const_cast<Class*> (this));
    return true;
}

juce::String Class::computeFriendlyName()
{
    const auto own = getStringAttribute ("friendlyName", {});

    // Attributes are inherited: a friendly name that merely repeats the base's is not this class's own.
    if (own.isNotEmpty() && (baseClass == nullptr || baseClass->getStringAttribute ("friendlyName", {}) != own))
        return own;

    auto name = getClassExpressionText();

    for (auto* base = baseClass; base != nullptr; base = base->baseClass)
    {
        const auto suffix = base->getStringAttribute ("nameForFriendlyNames", base->getIdentifierName());

        if (name.endsWith (suffix) && ! base->getBooleanAttribute ("keepNameInFriendlyNames", false))
        {
            if (suffix.length() < name.length())
                name = name.dropLastCharacters (suffix.length());

            break;
        }
    }

    return makeFriendlyName (name, true);
}

//==============================================================================
juce::String Class::getClassExpressionText() const
{
    return expression != nullptr ? expression->toString() : juce::String();
}

juce::String Class::getIdentifierName() const
{
    return expression != nullptr ? expression->getIdentifierName() : juce::String();
}

int Class::findVariableIndex (const juce::String& name) const
{
    for (size_t i = 0; i < variables.size(); ++i)
        if (variables[i]->getName() == name)
            return (int) i;

    return -1;
}

VariableDeclaration* Class::getVariableDeclaration (const juce::String& name) const
{
    const auto index = findVariableIndex (name);
    return index >= 0 ? variables[(size_t) index].get() : nullptr;
}

VariableDeclaration* Class::getVariableDeclarationAt (int index) const
{
    if (index < 0 || index >= getNumVariables())
        return nullptr;

    return variables[(size_t) index].get();
}

//==============================================================================
bool Class::inheritsFrom (const Class* other)
{
    if (other == nullptr)
        return false;

    for (auto* c = this; c != nullptr; c = c->baseClass)
        if (c == other || c->isTemplateCompatibleWith (*other))
            return true;

    return false;
}

bool Class::isTemplateCompatibleWith (const Class& other)
{
    auto* mine = expression;
    auto* theirs = other.expression;

    if (! isTemplateInstance (mine) || theirs == nullptr || theirs->getName() != mine->getName())
        return false;

    // OwnedVector(Layer) is an OwnedVector...
    if (theirs->getKind() == ClassExpression::Kind::plain)
        return true;

    // ...and an OwnedVector(Object).
    if (theirs->getKind() == ClassExpression::Kind::templateInstance)
        return parametersCompatible (mine->getParameters(), theirs->getParameters());

    return false;
}

Class* Class::getCommonBaseClass (Class* other)
{
    // The rule recurses on both base chains; remembering the pairs already answered keeps it to one
    // visit per pair instead of one per path.
    std::map<std::pair<Class*, Class*>, Class*> known;
    return findCommonBaseClass (other, known);
}

Class* Class::findCommonBaseClass (Class* other, std::map<std::pair<Class*, Class*>, Class*>& known)
{
    if (other == nullptr)
        return nullptr;

    const auto key = std::make_pair (this, other);
    const auto found = known.find (key);

    if (found != known.end())
        return found->second;

    Class* result = nullptr;

    if (inheritsFrom (other))
    {
        result = other;
    }
    else if (other->inheritsFrom (this))
    {
        result = this;
    }
    else if (isRootClass (*this) || isRootClass (*other))
    {
        result = isRootClass (*this) ? this : other;
    }
    else
    {
        auto* a = baseClass != nullptr ? baseClass->findCommonBaseClass (other, known) : nullptr;
        auto* b = other->baseClass != nullptr ? findCommonBaseClass (other->baseClass, known) : nullptr;

        if (a == nullptr)
            result = b;
        else if (b == nullptr)
            result = a;
        else
            result = a->inheritsFrom (b) ? a : b;
    }

    known[key] = result;
    return result;
}

Class* Class::resolveClassExpression (const juce::String& text)
{
    juce::String error;
    auto* parsed = ClassExpression::parse (text, error);

    if (parsed == nullptr)
        return nullptr;

    return resolveExpression (parsed->substitute (*this));
}

//==============================================================================
bool Class::getBooleanAttribute (const VariableDeclaration* declaration, const juce::String& name, bool defaultValue) const
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getBooleanAttribute (name, defaultValue);

    return getBooleanAttribute (name, defaultValue);
}

juce::int64 Class::getIntegerAttribute (const VariableDeclaration* declaration, const juce::String& name, juce::int64 defaultValue) const
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getIntegerAttribute (name, defaultValue);

    return getIntegerAttribute (name, defaultValue);
}

double Class::getRealAttribute (const VariableDeclaration* declaration, const juce::String& name, double defaultValue) const
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getRealAttribute (name, defaultValue);

    return getRealAttribute (name, defaultValue);
}

juce::String Class::getStringAttribute (const VariableDeclaration* declaration, const juce::String& name, const juce::String& defaultValue) const
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getStringAttribute (name, defaultValue);

    return getStringAttribute (name, defaultValue);
}

Class* Class::getClassAttribute (const VariableDeclaration* declaration, const juce::String& name, Class* defaultValue)
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getClassAttribute (name, defaultValue);

    return getClassAttribute (name, defaultValue);
}

StatePtr Class::getAttributeState (const VariableDeclaration* declaration, const juce::String& name) const
{
    if (declaration != nullptr && declaration->hasAttribute (name))
        return declaration->getAttribute (name);

    return getAttribute (name);
}

const State* Class::findAttributeState (const VariableDeclaration* declaration, const juce::String& name) const
{
    // The declaration's entry wins even when it holds no State, as in getAttributeState.
    if (declaration != nullptr)
        if (const auto index = declaration->indexOfAttribute (name); index >= 0)
            return declaration->getAttributeAt (index).get();

    const auto index = indexOfAttribute (name);
    return index >= 0 ? getAttributeAt (index).get() : nullptr;
}

Class* Class::getClassAttribute (const juce::String& name, Class* defaultValue)
{
    if (auto* cls = AttributesHost::getClassAttribute (name, nullptr))
        return cls;

    if (defaultValue != nullptr)
        return defaultValue;

    // A class without these attributes is its own interpolation key and its own difference class.
    if (name == "interpolationKey" || name == "diff")
        return this;

    return nullptr;
}

std::vector<Class*> Class::getClassValuesAttribute (const juce::String& name)
{
    std::vector<Class*> classes;
    const auto state = getAttribute (name);

    if (hasType (state, State::Type::classExpression))
    {
        if (auto* cls = resolveExpression (state->getClassExpressionValue()))
            classes.push_back (cls);
    }
    else if (hasType (state, State::Type::variables))
    {
        for (int i = 0; i < state->getNumVariables(); ++i)
        {
            const auto& value = state->getVariableValue (i);

            if (hasType (value, State::Type::classExpression))
                if (auto* cls = resolveExpression (value->getClassExpressionValue()))
                    classes.push_back (cls);
        }
    }

    return classes;
}

//==============================================================================
void Class::collectCandidateNames (const ClassExpression* e, const juce::String& suffix, juce::StringArray& names)
{
    if (e == nullptr)
        return;

    if (! isTemplateInstance (e))
    {
        names.add (e->toString() + suffix);
        return;
    }

    const auto& parameters = e->getParameters();
    const auto templateSuffix = e->getName() + suffix;

    if (hasType (parameters, State::Type::classExpression))
    {
        collectCandidateNames (parameters->getClassExpressionValue(), templateSuffix, names);
        names.add (templateSuffix);
    }
    else if (hasType (parameters, State::Type::variables))
    {
        juce::String prefix;

        for (int i = 0; i < parameters->getNumVariables(); ++i)
        {
            const auto& value = parameters->getVariableValue (i);

            if (hasType (value, State::Type::classExpression) && value->getClassExpressionValue() != nullptr)
                prefix += value->getClassExpressionValue()->getIdentifierName();
            else
                prefix += shortText (value);
        }

        names.add (prefix + templateSuffix);
        names.add (templateSuffix);
    }
    else
    {
        names.add (shortText (parameters) + templateSuffix);
    }
}

Class* Class::findAssociatedClass (const juce::String& suffix)
{
    const juce::ScopedLock sl (ClassRegistry::getModelLock());

    const auto cached = associatedClasses.find (suffix);

    if (cached != associatedClasses.end())
        return cached->second;

    auto* registry = ClassRegistry::getInstance();
    Class* answer = nullptr;

    for (auto* c = this; c != nullptr && answer == nullptr && registry != nullptr; c = c->baseClass)
    {
        juce::StringArray candidates;
        collectCandidateNames (c->expression, suffix, candidates);

        for (auto& candidate : candidates)
        {
            auto* k = registry->findClass (candidate);

            if (k == nullptr)
                continue;

            auto* target = k->getClassAttribute ("target", nullptr);

            // A template's own associated class (OwnedVectorDefaultWidget) serves every instance,
            // whatever target it declares.
            if (target == nullptr || inheritsFrom (target)
                || suffix == "GroupCommand" || suffix == "SelectionMenu"
                || (isTemplateInstance (c->expression) && candidate == c->expression->getName() + suffix))
            {
                answer = k;
                break;
            }
        }
    }

    // Null answers are remembered too: the search is done once per suffix.
    associatedClasses[suffix] = answer;
    return answer;
}

//==============================================================================
AttributesHost parseVariableAttributes (Class& cls, ExecutionContext& context, const VariableSpec& spec)
{
    AttributesHost attributes;

    // A text that does not parse is kept as an attribute with an empty value: the declaration shows
    // that a default was meant, and nothing is loaded from it.
    for (auto& attribute : spec.attributes)
        attributes.getOrAddAttribute (attribute.first)
            = State::readFromText (context, attribute.second,
                                   "Declaration of " + cls.getClassExpressionText() + "::" + spec.name + "::" + attribute.first);

    return attributes;
}

//==============================================================================
Class* findClass (const juce::String& text)
{
    auto* registry = ClassRegistry::getInstance();
    return registry != nullptr ? registry->findClass (text) : nullptr;
}

bool hasClass (const juce::String& text)
{
    auto* registry = ClassRegistry::getInstance();
    return registry != nullptr && registry->hasClass (text);
}

Class* getTemplateClass (const juce::String& templateName, const Class* parameterClass)
{
    if (parameterClass == nullptr)
        return nullptr;

    return resolveExpression (ClassExpression::templateInstanceOf (templateName, parameterClass));
}

juce::String getTypedFormClassName (const Object& object)
{
    auto* cls = const_cast<Object&> (object).getClass();
    return cls != nullptr ? cls->getClassExpressionText() : juce::String ("<InvalidClass>");
}

} // namespace zek
