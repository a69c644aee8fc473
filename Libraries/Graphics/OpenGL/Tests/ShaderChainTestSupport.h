#pragma once

// Reflected classes whose "shaderSourceCode" attributes hold pglsl, registered in a test library,
// and a fixture with the source library and structure cache that chain walks over them use.
//
//   ChainShape            interface ChainShape (the base struct of the shapes)
//   ChainCircle           radius, activation (variable 1), filled, count
//   ChainBigCircle        derived from ChainCircle without a source of its own, one more variable
//   ChainSameTextCircle   derived from ChainCircle, declaring its base's text again
//   ChainSquare           size, activation
//   ChainRoot             every kind of member: pointers, vector, selection, embedded shape, values
//   ChainFragment         a fragment stage: a shape, a uniform gain and an inlined choice
//   ChainLoop             a weak pointer "next" to anything (a cycle when it reaches itself)
//   ChainConstant         read-only level (Real) and on (Boolean)
//   ChainGenerator        converts to its target, else to the default ChainSquare
//   ChainCustom           a CustomShaderInterface with one custom member "extra"
//   GraphicsStandardResources, ChainHolder   owners of ChainConstant objects, without source
//   ChainMissing, ChainBroken, ChainNoStruct, ChainOrphan, ChainPlain   the failures
//   ChainTemplated        a class and a template of that name: ChainTemplated(X) takes its source
//   ChainCarrying         a class and a template of that name whose classes ChainCarrying(X) carry the
//                         class's text themselves, on the base ChainShape; ChainBelowCarrying derives
//                         from ChainCarrying(Real) without a source of its own

#include "Graphics/Context/ConvertibleToShader.h"
#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/OpenGL/ShaderChainVisitor.h"
#include "Graphics/OpenGL/Tests/ReportCollector.h"
#include "Graphics/Type/Tests/GraphicsTypeTestSupport.h"
#include "Pglsl/Compiler/SourceLibrary.h"
#include "Zek/Atomic/Boolean.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/TemplateGeneratedClass.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectSharedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

namespace graphics::chaintest
{

//==============================================================================
/** A meta-class from a description whose class attribute "shaderSourceCode" holds source (none
    when null). */
template <class ObjectType, class Self>
class ChainClass : public zek::CppClassOf<ObjectType, Self>
{
public:
    using Base = zek::CppClassOf<ObjectType, Self>;
    ChainClass (typename Base::Description description, const char* sourceText)
        : Base (std::move (description)), source (sourceText) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        Base::declareAttributes (context);
        if (source != nullptr)
            this->declareAttribute ("shaderSourceCode", zek::makeState (juce::String (source)));
    }

private:
    const char* source;
};

inline const char* const shapeSource = "interface ChainShape { float distance(vec2 p); };\n";

inline const char* const circleSource = R"(#include "ChainShape.pglsl"
struct ChainCircle : ChainShape
{
  float radius;
  bool filled;
  int count;
  float distance(vec2 p) { return length(p) - radius; }
};
)";

//==============================================================================
class ChainShape : public zek::Object
{
};

class ChainShapeClass : public ChainClass<ChainShape, ChainShapeClass>
{
public:
    ChainShapeClass() : ChainClass ({ "Object", true }, shapeSource) {}
};

class ChainCircle : public ChainShape
{
public:
    ChainCircle()
    {
        for (auto* v : std::initializer_list<zek::Object*> { &radius, &activation, &filled, &count })
            v->setParent (this);
    }

    zek::Real radius;
    zek::ActivationState activation;
    zek::Boolean filled;
    zek::Integer count;
};

class ChainCircleClass : public ChainClass<ChainCircle, ChainCircleClass>
{
public:
    ChainCircleClass() : ChainClass ({ "ChainShape", false, {}, {
        ZEK_VARIABLE (ChainCircle, radius, "Real", false),
        ZEK_VARIABLE (ChainCircle, activation, "ActivationState", false),
        ZEK_VARIABLE (ChainCircle, filled, "Boolean", false),
        ZEK_VARIABLE (ChainCircle, count, "Integer", false) } }, circleSource) {}
};

class ChainBigCircle : public ChainCircle
{
public:
    ChainBigCircle()    { extra.setParent (this); }
    zek::Real extra;
};

class ChainBigCircleClass : public ChainClass<ChainBigCircle, ChainBigCircleClass>
{
public:
    ChainBigCircleClass() : ChainClass ({ "ChainCircle", false, {}, { ZEK_VARIABLE (ChainBigCircle, extra, "Real", false) } },
                                        nullptr) {}
};

class ChainSameTextCircle : public ChainCircle
{
};

class ChainSameTextCircleClass : public ChainClass<ChainSameTextCircle, ChainSameTextCircleClass>
{
public:
    ChainSameTextCircleClass() : ChainClass ({ "ChainCircle" }, circleSource) {}
};

class ChainSquare : public ChainShape
{
public:
    ChainSquare()
    {
        size.setParent (this);
        activation.setParent (this);
    }

    zek::Real size;
    zek::ActivationState activation;
};

class ChainSquareClass : public ChainClass<ChainSquare, ChainSquareClass>
{
public:
    ChainSquareClass() : ChainClass ({ "ChainShape", false, {}, {
        ZEK_VARIABLE (ChainSquare, size, "Real", false),
        ZEK_VARIABLE (ChainSquare, activation, "ActivationState", false) } },
        "#include \"ChainShape.pglsl\"\n"
        "struct ChainSquare : ChainShape { float size; float distance(vec2 p) { return max(abs(p.x), abs(p.y)) - size; } };\n") {}
};

class ChainRoot : public zek::Object
{
public:
    ChainRoot()
    {
        for (auto* v : std::initializer_list<zek::Object*> { &shape, &shapes, &picks, &owned, &shared, &inner, &gain,
                                                             &precision, &invert, &blend, &steps, &tint, &speed })
            v->setParent (this);
    }

    zek::WeakPointer<zek::Object> shape;
    zek::OwnedVector<zek::Object> shapes;
    zek::Selection<zek::Object> picks;
    zek::OwnedPointer<zek::Object> owned;
    zek::SharedPointer<zek::Object> shared;
    ChainSquare inner;
    zek::Real gain;
    zek::Real precision;
    zek::Boolean invert;
    zek::ActivationState blend;
    zek::Integer steps;
    zek::OwnedPointer<zek::Object> tint;
    zek::Real speed;
};

class ChainRootClass : public ChainClass<ChainRoot, ChainRootClass>
{
public:
    ChainRootClass() : ChainClass ({ "Object", false, {}, {
        ZEK_VARIABLE (ChainRoot, shape, "WeakPointer(Object)", false),
        ZEK_VARIABLE (ChainRoot, shapes, "OwnedVector(Object)", false),
        ZEK_VARIABLE (ChainRoot, picks, "Selection(Object)", false),
        ZEK_VARIABLE (ChainRoot, owned, "OwnedPointer(Object)", false),
        ZEK_VARIABLE (ChainRoot, shared, "SharedPointer(Object)", false),
        ZEK_VARIABLE (ChainRoot, inner, "ChainSquare", false, { { "identifier", "\"body\"" } }),
        ZEK_VARIABLE (ChainRoot, gain, "Real", false),
        ZEK_VARIABLE (ChainRoot, precision, "Real", false),
        ZEK_VARIABLE (ChainRoot, invert, "Boolean", false),
        ZEK_VARIABLE (ChainRoot, blend, "ActivationState", false),
        ZEK_VARIABLE (ChainRoot, steps, "Integer", false),
        ZEK_VARIABLE (ChainRoot, tint, "OwnedPointer(Object)", false),
        ZEK_VARIABLE (ChainRoot, speed, "Real", true, { { "dynamic", "true" } }) } },
        R"(#include "ChainShape.pglsl"
struct ChainRoot
{
  ChainShape shape;
  ChainShape shapes[4];
  ChainShape picks[4];
  ChainShape owned;
  ChainShape shared;
  ChainShape inner;
  float gain;
  float precision_;
  bool invert;
  int blend;
  int steps;
  vec4 tint;
  float speed;
  float missing;
  sampler2D image;
};
)") {}
};

/** A fragment stage root: a shape, a gain (a uniform) and a choice (inlined). */
class ChainFragment : public zek::Object
{
public:
    ChainFragment()
    {
        shape.setParent (this);
        gain.setParent (this);
        invert.setParent (this);
    }

    zek::WeakPointer<zek::Object> shape;
    zek::Real gain;
    zek::Boolean invert;
};

class ChainFragmentClass : public ChainClass<ChainFragment, ChainFragmentClass>
{
public:
    ChainFragmentClass() : ChainClass ({ "Object", false, {}, {
        ZEK_VARIABLE (ChainFragment, shape, "WeakPointer(Object)", false),
        ZEK_VARIABLE (ChainFragment, gain, "Real", false),
        ZEK_VARIABLE (ChainFragment, invert, "Boolean", false) } },
        R"(#include "ChainShape.pglsl"
struct FragmentInput { vec2 uv; int layer; };
struct FragmentOutput { vec4 color; };
struct ChainFragment
{
  ChainShape shape;
  float gain;
  bool invert;
  FragmentOutput pglslMain(FragmentInput f)
  {
    float d = shape.distance(f.uv) * gain;
    if (invert)
      d = -d;
    return FragmentOutput(vec4(d));
  }
};
)") {}
};

class ChainLoop : public ChainShape
{
public:
    ChainLoop()     { next.setParent (this); }
    zek::WeakPointer<zek::Object> next;
};

class ChainLoopClass : public ChainClass<ChainLoop, ChainLoopClass>
{
public:
    ChainLoopClass() : ChainClass ({ "ChainShape", false, {}, { ZEK_VARIABLE (ChainLoop, next, "WeakPointer(Object)", false) } },
        "#include \"ChainShape.pglsl\"\n"
        "struct ChainLoop : ChainShape { ChainShape next; float distance(vec2 p) { return next.distance(p); } };\n") {}
};

class ChainConstant : public ChainShape
{
public:
    ChainConstant()
    {
        level.setParent (this);
        on.setParent (this);
    }

    zek::Real level;
    zek::Boolean on;
};

class ChainConstantClass : public ChainClass<ChainConstant, ChainConstantClass>
{
public:
    ChainConstantClass() : ChainClass ({ "ChainShape", false, {}, {
        ZEK_VARIABLE (ChainConstant, level, "Real", true),
        ZEK_VARIABLE (ChainConstant, on, "Boolean", true) } },
        "#include \"ChainShape.pglsl\"\n"
        "struct ChainConstant : ChainShape { float level; bool on; float distance(vec2 p) { return level; } };\n") {}
};

class ChainHolder : public zek::Object
{
public:
    ChainHolder()   { constant.setParent (this); }
    ChainConstant constant;
};

class ChainHolderClass : public zek::CppClassOf<ChainHolder, ChainHolderClass>
{
public:
    ChainHolderClass() : CppClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ChainHolder, constant, "ChainConstant", false) } }) {}
};

/** Named as the engine's standard resources are: their read-only values stay uniforms. */
class GraphicsStandardResources : public zek::Object
{
public:
    GraphicsStandardResources()
    {
        constant.setParent (this);
        holder.setParent (this);
    }

    ChainConstant constant;
    ChainHolder holder;
};

class GraphicsStandardResourcesClass : public zek::CppClassOf<GraphicsStandardResources, GraphicsStandardResourcesClass>
{
public:
    GraphicsStandardResourcesClass() : CppClassOf ({ "Object", false, {}, {
        ZEK_VARIABLE (GraphicsStandardResources, constant, "ChainConstant", false),
        ZEK_VARIABLE (GraphicsStandardResources, holder, "ChainHolder", false) } }) {}
};

/** Stands for its target in a chain, or for the default ChainSquare without one. */
class ChainGenerator : public zek::Object, public ConvertibleToShader
{
public:
    zek::Object* getShaderObject() override     { return target; }
    zek::Class* getFallbackShaderClass() override   { return zek::findClass ("ChainSquare"); }

    zek::Object* target = nullptr;
};

class ChainGeneratorClass : public zek::CppClassOf<ChainGenerator, ChainGeneratorClass>
{
public:
    ChainGeneratorClass() : CppClassOf ({ "Object" }) {}
};

/** Brings its own code and one extra input, "extra", bound to member. */
class ChainCustom : public ChainShape, public CustomShaderInterface
{
public:
    ChainCustom()   { gain.setParent (this); }

    zek::DynamicVariableVector* getDynamicVariables() override                  { return dynamicVariables; }
    int getNumCustomMembers() override                                          { return 1; }
    const zek::VariableDeclaration* getCustomMemberDeclaration (int) override   { return &extraDeclaration; }
    zek::Object* getCustomMember (int) override                                 { return member; }

    zek::Real gain;
    zek::Object* member = nullptr;
    zek::DynamicVariableVector* dynamicVariables = nullptr;
    zek::VariableDeclaration extraDeclaration { nullptr, "extra", false, {} };
};

/** Dynamic variables appended by hand; nothing is declared. */
class ChainDynamicVariables : public zek::DynamicVariableVector
{
public:
    void declareDynamicVariables (zek::DynamicVariableDeclarator&) override {}
};

class ChainCustomClass : public ChainClass<ChainCustom, ChainCustomClass>
{
public:
    ChainCustomClass() : ChainClass ({ "ChainShape", false, {}, { ZEK_VARIABLE (ChainCustom, gain, "Real", false) } },
        "#include \"ChainShape.pglsl\"\n"
        "struct ChainCustom : ChainShape { float gain; float distance(vec2 p) { return gain; } };\n") {}
};

class ChainFailure : public zek::Object
{
};

#define CHAIN_FAILURE_CLASS(Name, baseName, source) \
    class Name##Class : public ChainClass<ChainFailure, Name##Class> \
    { \
    public: \
        Name##Class() : ChainClass ({ baseName }, source) {} \
    };

/** Its file is never added to the library. */
CHAIN_FAILURE_CLASS (ChainMissing, "Object", "struct ChainMissing { float a; };\n")
/** Does not parse. */
CHAIN_FAILURE_CLASS (ChainBroken, "Object", "struct ChainBroken { float a float b; };\n")
/** Declares a struct of another name. */
CHAIN_FAILURE_CLASS (ChainNoStruct, "Object", "struct ChainElsewhere { float a; };\n")
/** A struct with a base struct, on a class whose base carries no source. */
CHAIN_FAILURE_CLASS (ChainOrphan, "Object",
                     "#include \"ChainShape.pglsl\"\nstruct ChainOrphan : ChainShape { float a; float distance(vec2 p) { return a; } };\n")
/** No source at all. */
CHAIN_FAILURE_CLASS (ChainPlain, "Object", nullptr)

/** The generator "ChainTemplated" (one class parameter): its classes take the source of the class
    "ChainTemplated", which carries ChainCircle's text. */
class ChainTemplatedGenerator : public zek::DescribedTemplateClassGenerator
{
public:
    ChainTemplatedGenerator()
        : DescribedTemplateClassGenerator ({ { "target", "Object" } }, { "Object", false, "%1 Circle", [] () -> zek::Object* { return new ChainFailure(); } }) {}
};

CHAIN_FAILURE_CLASS (ChainTemplated, "Object", circleSource)

/** The generator "ChainCarrying" (one class parameter): its abstract classes derive from ChainShape
    and declare the text of the class "ChainCarrying" as their own attribute. */
class ChainCarryingGenerator : public zek::TemplateClassGenerator
{
    class CarryingClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override            { return true; }
        zek::Class* getBaseClass() override         { return zek::findClass ("ChainShape"); }
        zek::Object* createInstance() override      { return nullptr; }

        void declareAttributes (zek::ExecutionContext& context) override
        {
            declareAttribute ("shaderSourceCode", zek::makeState (juce::String (circleSource)));
            TemplateGeneratedClass::declareAttributes (context);
        }
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override     { return std::make_unique<CarryingClass>(); }
    void declareParameters (zek::ExecutionContext&) override                { addParameter ("target", "Object"); }
};

CHAIN_FAILURE_CLASS (ChainCarrying, "Object", circleSource)
CHAIN_FAILURE_CLASS (ChainBelowCarrying, "ChainCarrying(Real)", nullptr)

#undef CHAIN_FAILURE_CLASS

class ShaderChainTestLibrary : public zek::Library
{
public:
    ShaderChainTestLibrary()
    {
        addClass<ChainShapeClass> ("ChainShape");
        addClass<ChainCircleClass> ("ChainCircle");
        addClass<ChainBigCircleClass> ("ChainBigCircle");
        addClass<ChainSameTextCircleClass> ("ChainSameTextCircle");
        addClass<ChainSquareClass> ("ChainSquare");
        addClass<ChainRootClass> ("ChainRoot");
        addClass<ChainFragmentClass> ("ChainFragment");
        addClass<ChainLoopClass> ("ChainLoop");
        addClass<ChainConstantClass> ("ChainConstant");
        addClass<ChainHolderClass> ("ChainHolder");
        addClass<GraphicsStandardResourcesClass> ("GraphicsStandardResources");
        addClass<ChainGeneratorClass> ("ChainGenerator");
        addClass<ChainCustomClass> ("ChainCustom");
        addClass<ChainMissingClass> ("ChainMissing");
        addClass<ChainBrokenClass> ("ChainBroken");
        addClass<ChainNoStructClass> ("ChainNoStruct");
        addClass<ChainOrphanClass> ("ChainOrphan");
        addClass<ChainPlainClass> ("ChainPlain");
        addClass<ChainTemplatedClass> ("ChainTemplated");
        addClassGenerator ("ChainTemplated", std::make_unique<ChainTemplatedGenerator>());
        addClass<ChainCarryingClass> ("ChainCarrying");
        addClassGenerator ("ChainCarrying", std::make_unique<ChainCarryingGenerator>());
        addClass<ChainBelowCarryingClass> ("ChainBelowCarrying");
    }

    juce::String getLibraryName() const override    { return "ShaderChainTests"; }
};

//==============================================================================
/** Objects of the test classes are made by their classes and deleted with this. */
struct ObjectDeleter
{
    void operator() (zek::Object* o) const  { delete o; }
};

template <class T>
using Owned = std::unique_ptr<T, ObjectDeleter>;

/** A new object of the test class name, as its class makes it. */
template <class T>
Owned<T> make (const char* name)
{
    auto* cls = zek::findClass (name);
    auto* object = cls != nullptr ? cls->createObject() : nullptr;
    auto* typed = dynamic_cast<T*> (object);
    if (typed == nullptr)
        delete object;
    return Owned<T> (typed);
}

/** A root whose every link is set: shape a circle, shapes [circle, inactive square, circle], picks
    [square], owned a circle, shared a square; invert true and blend inactive (2). */
struct CompleteRoot
{
    CompleteRoot()
    {
        root->shape.set (target.get(), false);

        auto* first = new ChainCircle();
        first->filled.setValue (true, zek::Notify::no);
        root->shapes.append (first, false);
        auto* inactive = new ChainSquare();
        inactive->activation.setValue (zek::ActivationState::inactive, zek::Notify::no);
        root->shapes.append (inactive, false);
        root->shapes.append (new ChainCircle(), false);

        root->picks.add (picked.get(), false);
        root->owned.set (new ChainCircle(), false);
        root->shared.set (new ChainSquare(), false);
        root->invert.setValue (true, zek::Notify::no);
        root->blend.setValue (zek::ActivationState::inactive, zek::Notify::no);
        root->steps.setValue (3, zek::Notify::no);
        root->gain.setValue (0.5, zek::Notify::no);
    }

    Owned<ChainCircle> target = make<ChainCircle> ("ChainCircle");
    Owned<ChainSquare> picked = make<ChainSquare> ("ChainSquare");
    Owned<ChainRoot> root = make<ChainRoot> ("ChainRoot");
};

/** The object model with the graphics library and the test classes; a source library holding the
    source of every test class that declares one (but ChainMissing's), and a structure cache. The
    reports of the library's context are collected. */
class ShaderChainTest : public typetest::GraphicsTypeTest
{
protected:
    ShaderChainTest()
    {
        zek::TopLevelLibrary::getInstance()->addLibrary (std::make_unique<ShaderChainTestLibrary>());
        loadSources();
    }

    ~ShaderChainTest() override
    {
        cache.clear();
        library.clear();
        zek::TopLevelLibrary::getInstance()->resetDefaultObjects();
        zek::TopLevelLibrary::getInstance()->removeLibrary ("ShaderChainTests");
    }

    void loadSources()
    {
        for (auto* name : { "ChainShape", "ChainCircle", "ChainSquare", "ChainRoot", "ChainFragment", "ChainLoop",
                            "ChainConstant", "ChainCustom", "ChainBroken", "ChainNoStruct", "ChainOrphan" })
        {
            auto* cls = zek::findClass (name);
            library.addSource (juce::String (name).toStdString() + ".pglsl",
                               cls->getStringAttribute ("shaderSourceCode", {}).toStdString());
        }
    }

    zek::ExecutionContext context;
    test::ReportCollector reports { context };
    pglsl::SourceLibrary library { context };
    ShaderStructureCache cache;
    ShaderChainSettings settings;
};

} // namespace graphics::chaintest
