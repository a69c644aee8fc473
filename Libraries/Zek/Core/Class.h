#pragma once

#include "Zek/Core/AttributesHost.h"
#include "Zek/Core/Hook.h"
#include "Zek/Core/Object.h"

#include <atomic>
#include <map>

namespace zek
{

class ClassExpression;
class ExecutionContext;
class Library;

//==============================================================================
/**
    The meta-class of a reflected class: its interned name, the library that registered it, its base
    class, its class attributes, the ordered declarations of its variables, a lazily built default
    instance, and a factory.

    Declaration (declare) runs once, on the thread that loads libraries or, for a generated class, on
    the thread that first resolves it. Everything declaration fixes is read without locks afterwards.
    The default instance, the friendly-name cache and the associated-class cache are guarded by the
    class registry's model lock (ClassRegistry::getModelLock), one recursive lock shared with the
    registry's class and template tables, so that threads building defaults and resolving classes at
    once cannot take locks in opposite orders.
*/
class Class : public Object, public AttributesHost
{
public:
    Class();
    ~Class() override;

    //==============================================================================
    /** The class's State version; 0 unless overridden. */
    virtual int getVersion() const                          { return 0; }
    /** A description for the language tag "us-en"; empty unless overridden. */
    virtual juce::String getDescription (const juce::String& /*language*/) const { return {}; }
    virtual bool isAbstract() const                         { return false; }
    /** The variable with that index inside object; the default asks the base class. */
    virtual Object* getVariable (Object& object, int index);
    /** The base meta-class (resolved from the base-class expression); null for "Object". */
    virtual Class* getBaseClass() = 0;
    /** A new object of the compiled class with all members constructed, or null. */
    virtual Object* createInstance() = 0;
    /** Declares the class attributes; does nothing by default. */
    virtual void declareAttributes (ExecutionContext& /*context*/) {}
    /** Declares the class's own variables in order; does nothing by default. */
    virtual void declareVariables (ExecutionContext& /*context*/) {}
    /** The friendly name: the own "friendlyName" attribute, else the class name less the suffix of a base. */
    virtual juce::String computeFriendlyName();

    //==============================================================================
    Class* computeClass() override;
    /** The cached friendly name, computed with computeFriendlyName() on first request. Any thread. */
    juce::String getName() const override;
    /** A meta-class converts to nothing. */
    bool isConvertibleTo (Object& target) override;
    /** Assigning a meta-class sets a class value to this class; any other target refuses it. */
    bool assignTo (Object& target) const override;
    int getNumComponents() const override                   { return 0; }

    //==============================================================================
    /** Declares the class (base first, attributes merged, inherited declarations copied, own variables
        appended). Runs once; re-entrant requests return at once. */
    void declare();
    void undeclare();
    bool isDeclared() const noexcept                        { return declared; }

    /** Receives what one class's declaration reported (parse errors of attribute texts, types that do
        not resolve), called on the declaring thread right after the declaration when it reported
        anything. Declarations drop their reports: a class always ends up declared. */
    using DeclarationReportObserver = void (*) (const Class& cls, const juce::String& reports);
    /** Installs the observer (null removes it); meant for tests that check every declaration, and
        installed before the libraries are declared. Returns the previous observer. */
    static DeclarationReportObserver setDeclarationReportObserver (DeclarationReportObserver observer) noexcept;

    /** The class a variable whose type does not resolve is declared with: the class of nothing, which
        the atomic module's library installs (this module cannot name it). */
    static Hook<Class* ()> unparsedVariableClass;

    /** Resolves typeExpression and appends a declaration. A type that does not resolve is reported to
        context ("Could not parse class name: <type> (in <class>)") and declared with the class of
        unparsedVariableClass, or with a null class while that hook gives none. */
    void declareVariable (ExecutionContext& context, const juce::String& typeExpression, const juce::String& name,
                          bool readOnly, const AttributesHost& attributes);
    /** Parses text as a State under the stream name "Declaration of <class>::<name>" and stores it. */
    void declareAttribute (ExecutionContext& context, const juce::String& name, const juce::String& stateText);
    /** Stores a parsed attribute; an empty state is reported on the debug output and not stored. */
    void declareAttribute (const juce::String& name, const StatePtr& state);
    void declareAttribute (ExecutionContext& context, const juce::String& name, const StatePtr& state);
    void setVariableAttribute (const juce::String& variableName, const juce::String& attributeName, const StatePtr& state);
    /** Appends (sharing) the declarations of another class from index first, count of them (all when negative). */
    void appendVariableDeclarations (const juce::String& classExpression, int first, int count);

    //==============================================================================
    /** A new instance, counted at 0, under parent (part of a default instance when parent is), with
        the default instance's values copied in and its change counters at 0. Null for an abstract
        class (no default instance is built then) or when the factory fails. Any thread; an exception
        thrown by a copy leaves the new object's loading flag cleared and deletes it. */
    Object* createObject (Object* parent = nullptr);
    /** The default instance, built on first use under the model lock (null when the factory fails; the
        next request tries again). The class owns it; it stays valid until resetDefaultObject(),
        undeclare() or the class's destruction. */
    Object* getDefaultObject();
    /** Deletes the default instance (a createObject() copying from it on another thread finishes
        first); the next request builds a new one. */
    void resetDefaultObject();

    /** Creates an object from a State through the object importer (changes older than the object are
        discarded); the State is given this class's expression when it names none. Null, with
        "Could not create object "<State text>"" reported to context, when no object results. */
    Object* createObjectFromState (ExecutionContext& context, const StatePtr& state, Object* parent);

    /** Gives an existing object of this class what a new instance gets from createObject(): its class,
        its variables' parents, the default instance's values (declared defaults included) and change
        counters at 0; an attached object's variables are attached again. Used when an import reuses
        an object that its space already holds. */
    void reinitializeObject (Object& object);

    //==============================================================================
    const ClassExpression* getExpression() const noexcept   { return expression; }
    void setExpression (const ClassExpression* e) noexcept  { expression = e; }
    Library* getLibrary() const noexcept                    { return library; }
    void setLibrary (Library* l) noexcept                   { library = l; }
    /** The class name used in messages and stream names: OwnedVector(String). */
    juce::String getClassExpressionText() const;
    /** The identifier form: LayerOwnedVector. */
    juce::String getIdentifierName() const;

    int getNumVariables() const noexcept                    { return (int) variables.size(); }
    int getNumInheritedVariables() const noexcept           { return (int) numInheritedVariables; }
    int findVariableIndex (const juce::String& name) const;
    VariableDeclaration* getVariableDeclaration (const juce::String& name) const;
    VariableDeclaration* getVariableDeclarationAt (int index) const;
    /** The cached base class (set by declare). */
    Class* getDeclaredBaseClass() const noexcept            { return baseClass; }

    bool inheritsFrom (const Class* other);
    Class* getCommonBaseClass (Class* other);

    /** Parses text, substitutes this class's parameters and attributes, resolves it (may generate a class).
        Null on any error, reported nowhere. */
    Class* resolveClassExpression (const juce::String& text);

    using AttributesHost::getBooleanAttribute;
    using AttributesHost::getIntegerAttribute;
    using AttributesHost::getRealAttribute;
    using AttributesHost::getStringAttribute;

    /** Attribute getters that ask the declaration first, then the class attributes. */
    bool getBooleanAttribute (const VariableDeclaration* declaration, const juce::String& name, bool defaultValue) const;
    juce::int64 getIntegerAttribute (const VariableDeclaration* declaration, const juce::String& name, juce::int64 defaultValue) const;
    double getRealAttribute (const VariableDeclaration* declaration, const juce::String& name, double defaultValue) const;
    juce::String getStringAttribute (const VariableDeclaration* declaration, const juce::String& name, const juce::String& defaultValue) const;
    Class* getClassAttribute (const VariableDeclaration* declaration, const juce::String& name, Class* defaultValue);
    StatePtr getAttributeState (const VariableDeclaration* declaration, const juce::String& name) const;
    /** The same State as getAttributeState, without taking a reference to it: for reads made on every
        use of a value (a number's bounds). Valid while the declaration and the class keep their
        attributes; null when neither has the entry (or the entry holds none). */
    const State* findAttributeState (const VariableDeclaration* declaration, const juce::String& name) const;

    /** The class named by a class-valued attribute; without one, "interpolationKey" and "diff" answer
        this class and every other name the default. */
    Class* getClassAttribute (const juce::String& name, Class* defaultValue);
    std::vector<Class*> getClassValuesAttribute (const juce::String& name);

    /** The registered class named after this class (or a base) with the suffix ("DefaultWidget", "Editor"...);
        cached per suffix, null answers included. */
    Class* findAssociatedClass (const juce::String& suffix);

protected:
    /** Applies the declared defaults to object with cls (recursively over the variables). */
    static void applyDeclaredDefaults (Object& object, Class* cls);
    /** Copies the defaults of defaultObject (may be null) onto object with cls (recursively). */
    static void copyDefaults (Object& object, Class* cls, Object* defaultObject);

private:
    /** What making an object of a class needs of each declared variable, worked out once for one
        registry generation and one attribute generation (see getCreationPlan). Immutable once made. */
    struct CreationPlan;
    using CreationPlanPtr = std::shared_ptr<const CreationPlan>;

    /** The deepest nesting of variables that plans are made for; deeper ones are copied step by step. */
    static constexpr int maxCreationPlanDepth = 16;

    static std::atomic<DeclarationReportObserver> declarationReportObserver;

    /** "propagateChildrenChanges", the attribute every variable of every object made is asked for. */
    static const juce::String& propagateChildrenChangesName();

    bool declared = false;
    std::vector<VariableDeclarationPtr> variables;
    Library* library = nullptr;
    const ClassExpression* expression = nullptr;
    // Shared so that createObject() can keep copying from the default it was given while another
    // thread resets it; the instance goes when the last copy is done.
    std::shared_ptr<Object> defaultObject;
    // The default instance while its defaults are applied, so that a re-entrant request on the
    // building thread gets it instead of building a second one.
    Object* defaultObjectUnderConstruction = nullptr;
    mutable juce::String friendlyName;
    Class* baseClass = nullptr;
    juce::uint64 numInheritedVariables = 0;
    std::map<juce::String, Class*> associatedClasses;
    // Guarded by the model lock; replaced (never changed) when the generations it was made for pass.
    CreationPlanPtr creationPlan;

    /** The current plan of this class; one is made when there is none for the current generations,
        learning the types of the variables from sample (a fresh instance of this class, or null).
        Null past maxCreationPlanDepth or without a registry. Any thread: the plan is made outside
        the model lock. */
    CreationPlanPtr getCreationPlan (Object* sample, int depth);
    /** copyDefaults with a plan of cls: the same steps, without asking the declarations again, and
        with the classes of fresh variables given before the copy instead of worked out by it. */
    static void copyDefaults (Object& object, const CreationPlan& plan, Object* defaultObject);
    /** Gives a variable without a class, and its nested ones, the classes they would work out. */
    static void adoptFreshClasses (Object& variable, const CreationPlan& planOfOwner, size_t index);

    std::shared_ptr<Object> getSharedDefaultObject();
    /** Loads a declared "default" State into a variable of a default instance, through the object
        importer; what the load reports is dropped. */
    static void loadDeclaredDefault (Object& variable, const State& defaultState);
    bool isTemplateCompatibleWith (const Class& other);
    Class* findCommonBaseClass (Class* other, std::map<std::pair<Class*, Class*>, Class*>& known);
    static void collectCandidateNames (const ClassExpression* expression, const juce::String& suffix, juce::StringArray& names);
};

//==============================================================================
/** The base of every compiled module meta-class; its object class is "CppClass". */
class CppClass : public Class
{
public:
    Class* computeClass() override;
};

//==============================================================================
/**
    One declared variable of a compiled class, for the declaration table of CppClassOf: its type
    expression, its name, the member that holds it, whether it is read-only, and its attribute texts
    in the State text syntax (parsed when the class is declared).

    Use ZEK_VARIABLE (Owner, member, "Type", readOnly, { { "default", "5" } }) to write one.
*/
struct VariableSpec
{
    juce::String typeExpression;
    juce::String name;
    Object* (*access) (Object&) = nullptr;
    bool readOnly = false;
    std::vector<std::pair<juce::String, juce::String>> attributes {};
};

template <class Owner, auto Member>
Object* accessMember (Object& owner)     { return &(static_cast<Owner&> (owner).*Member); }

#define ZEK_VARIABLE(Owner, member, type, ...) \
    zek::VariableSpec { type, #member, &zek::accessMember<Owner, &Owner::member>, __VA_ARGS__ }

/**
    A compiled meta-class described by a small table: the base-class expression, whether it is abstract,
    its class attributes and its variables (as State texts). SelfType is the meta-class itself: its
    static getInstance() returns the registered instance, and null before its library creates it and
    after its library deletes it (read without data races).
*/
template <class ObjectType, class SelfType>
class CppClassOf : public CppClass
{
public:
    struct Description
    {
        juce::String baseExpression;                                        ///< "Object", "OwnedVector(String)"
        bool abstract = false;
        std::vector<std::pair<juce::String, juce::String>> attributes {};  ///< name, State text
        std::vector<VariableSpec> variables {};
    };

    // The instance is kept as this base: SelfType is not constructed yet in this constructor, and
    // already destroyed in this destructor, so converting to it here would be a cast to an object
    // that does not exist. getInstance() converts once the meta-class is whole.
    explicit CppClassOf (Description d) : description (std::move (d))
    {
        instance.store (this);
    }

    ~CppClassOf() override
    {
        CppClassOf* self = this;
        instance.compare_exchange_strong (self, nullptr);
    }

    static SelfType* getInstance() noexcept     { return static_cast<SelfType*> (instance.load()); }

    bool isAbstract() const override            { return description.abstract; }
    Class* getBaseClass() override              { return description.baseExpression.isEmpty() ? nullptr : resolveClassExpression (description.baseExpression); }

    Object* createInstance() override
    {
        if constexpr (std::is_abstract_v<ObjectType> || ! std::is_default_constructible_v<ObjectType>)
            return nullptr;
        else
            return description.abstract ? nullptr : new ObjectType();
    }

    void declareAttributes (ExecutionContext& context) override
    {
        for (auto& a : description.attributes)
            declareAttribute (context, a.first, a.second);
    }

    void declareVariables (ExecutionContext& context) override;

    Object* getVariable (Object& object, int index) override
    {
        const auto own = index - getNumInheritedVariables();
        if (own >= 0 && own < (int) description.variables.size())
            return description.variables[(size_t) own].access (object);
        return Class::getVariable (object, index);
    }

private:
    Description description;
    static inline std::atomic<CppClassOf*> instance { nullptr };
};

/** Parses the attribute texts of a declared variable under the declaration stream names. */
AttributesHost parseVariableAttributes (Class& cls, ExecutionContext& context, const VariableSpec& spec);

template <class ObjectType, class SelfType>
void CppClassOf<ObjectType, SelfType>::declareVariables (ExecutionContext& context)
{
    for (auto& v : description.variables)
        declareVariable (context, v.typeExpression, v.name, v.readOnly, parseVariableAttributes (*this, context, v));
}

//==============================================================================
/** The class registered or generated for a class-expression text, or null. */
Class* findClass (const juce::String& text);
bool hasClass (const juce::String& text);
/** The class generated by a template for one class parameter ("OwnedVector" and Layer). */
Class* getTemplateClass (const juce::String& templateName, const Class* parameterClass);

/** The class name of a typed form of a template (OwnedVector<Layer>...): its class's expression text,
    "<InvalidClass>" when it has none. */
juce::String getTypedFormClassName (const Object& object);

/** The class of a typed form of a template over the compiled type T: templateName (class of T). */
template <class T>
Class* getTypedFormClass (const juce::String& templateName)
{
    return getTemplateClass (templateName, findClass (getTypeClassName (typeid (T))));
}

/** The typed form of a reflected template over the compiled type T: a Base (ObjectOwnedVector,
    ObjectOwnedPointer...) whose class is Base::templateName (class of T), named by that class. */
template <class T, class Base>
class TypedForm : public Base
{
public:
    using Base::Base;

    juce::String getClassName() const override      { return getTypedFormClassName (*this); }
    Class* computeClass() override                  { return getTypedFormClass<T> (Base::templateName); }
};

/** Safe down-cast of an object to a compiled class T whose meta-class is TClass: null unless the
    object's class inherits from TClass::getInstance(). */
template <class T, class TClass>
T* objectCast (Object* object)
{
    if (object == nullptr) return nullptr;
    auto* target = TClass::getInstance();
    auto* cls = object->getClass();
    if (target == nullptr || cls == nullptr || ! cls->inheritsFrom (target)) return nullptr;
    return dynamic_cast<T*> (object);
}

} // namespace zek
