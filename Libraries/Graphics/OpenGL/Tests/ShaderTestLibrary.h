#pragma once

// Reflected classes for the tests of program instances and the shader engine, registered as the
// library "ShaderTests": plain objects whose variables uniforms reach, and shader classes whose
// "shaderSourceCode" and "shaderInclude" attributes hold pglsl.

#include "Graphics/Context/ConvertibleToShader.h"
#include "Graphics/Context/CustomShaderInterface.h"
#include "Graphics/Context/FragmentShader.h"
#include "Graphics/Context/VertexShader.h"
#include "Graphics/Type/Vector4d.h"
#include "Zek/Atomic/Integer.h"
#include "Zek/Atomic/Real.h"
#include "Zek/Container/DynamicVariable.h"
#include "Zek/Container/DynamicVariableVector.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Container/ObjectSelection.h"
#include "Zek/Core/Class.h"
#include "Zek/Core/Library.h"
#include "Zek/Core/ObjectConverter.h"
#include "Zek/Core/State.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"
#include "Zek/Standard/StandardEnumerations.h"

#include <memory>
#include <utility>
#include <vector>

namespace graphics::test
{

//==============================================================================
/** What a fragment root points to. */
class ShaderTestTarget : public zek::Object
{
public:
    Vector4d color;
    zek::Real amount;
    zek::Integer count;
};

class ShaderTestTargetClass : public zek::CppClassOf<ShaderTestTarget, ShaderTestTargetClass>
{
public:
    ShaderTestTargetClass() : CppClassOf ({ "Object", false, {},
                                            { ZEK_VARIABLE (ShaderTestTarget, color, "Vector4d", false),
                                              ZEK_VARIABLE (ShaderTestTarget, amount, "Real", false),
                                              ZEK_VARIABLE (ShaderTestTarget, count, "Integer", false) } }) {}
};

/** An element of a shader vector: its variable 1 says whether it takes part. */
class ShaderTestItem : public zek::Object
{
public:
    zek::Real value;
    zek::ActivationState activation;
};

class ShaderTestItemClass : public zek::CppClassOf<ShaderTestItem, ShaderTestItemClass>
{
public:
    ShaderTestItemClass() : CppClassOf ({ "Object", false, {},
                                          { ZEK_VARIABLE (ShaderTestItem, value, "Real", false),
                                            ZEK_VARIABLE (ShaderTestItem, activation, "ActivationState", false) } }) {}
};

/** Stands for the object it is told to; the conversion is counted. */
class ShaderTestStandIn : public zek::Object, public ConvertibleToShader
{
public:
    zek::Object* getShaderObject() override             { return standsFor; }
    zek::Class* getFallbackShaderClass() override       { return nullptr; }

    zek::Object* standsFor = nullptr;
};

class ShaderTestStandInClass : public zek::CppClassOf<ShaderTestStandIn, ShaderTestStandInClass>
{
public:
    ShaderTestStandInClass() : CppClassOf ({ "Object", false }) {}
};

/** Dynamic variables appended by hand; nothing is declared. */
class ShaderTestDynamicVariables : public zek::DynamicVariableVector
{
public:
    void declareDynamicVariables (zek::DynamicVariableDeclarator&) override {}
};

/** Brings one input of its own, "extra", bound to member, and the dynamic variables it is given. */
class ShaderTestCustom : public zek::Object, public CustomShaderInterface
{
public:
    zek::DynamicVariableVector* getDynamicVariables() override                  { return dynamicVariables; }
    int getNumCustomMembers() override                                          { return 1; }
    const zek::VariableDeclaration* getCustomMemberDeclaration (int) override   { return &extraDeclaration; }
    zek::Object* getCustomMember (int) override                                 { return member; }

    zek::Object* member = nullptr;
    zek::DynamicVariableVector* dynamicVariables = nullptr;
    zek::VariableDeclaration extraDeclaration { nullptr, "extra", false, {} };
};

class ShaderTestCustomClass : public zek::CppClassOf<ShaderTestCustom, ShaderTestCustomClass>
{
public:
    ShaderTestCustomClass() : CppClassOf ({ "Object", false }) {}
};

/** A fragment root with a value, a weak link, an owned vector, a selection, a variable named
    "precision", a link through a stand-in and a link to an object with a custom input. */
class ShaderTestFragment : public zek::Object
{
public:
    zek::Real gain;
    zek::ObjectWeakPointer target;
    zek::ObjectOwnedVector items;
    zek::Real precision;
    zek::ObjectSelection chosen;
    zek::ObjectWeakPointer source;
    zek::ObjectWeakPointer custom;
};

class ShaderTestFragmentClass : public zek::CppClassOf<ShaderTestFragment, ShaderTestFragmentClass>
{
public:
    ShaderTestFragmentClass() : CppClassOf ({ "Object", false, {},
                                              { ZEK_VARIABLE (ShaderTestFragment, gain, "Real", false),
                                                ZEK_VARIABLE (ShaderTestFragment, target, "WeakPointer(ShaderTestTarget)", false),
                                                ZEK_VARIABLE (ShaderTestFragment, items, "OwnedVector(ShaderTestItem)", false),
                                                ZEK_VARIABLE (ShaderTestFragment, precision, "Real", false),
                                                ZEK_VARIABLE (ShaderTestFragment, chosen, "Selection(ShaderTestItem)", false),
                                                ZEK_VARIABLE (ShaderTestFragment, source, "WeakPointer(Object)", false),
                                                ZEK_VARIABLE (ShaderTestFragment, custom, "WeakPointer(Object)", false) } }) {}
};

/** Integers into reals; counts how often it was asked whether it accepts an object (once per
    converter lookup). */
class ShaderTestIntegerToReal : public zek::Converter<zek::Integer, zek::Real>
{
public:
    bool canConvertTyped (zek::Integer&) override               { ++lookups(); return true; }
    bool convertTyped (zek::ExecutionContext&, zek::Integer& source, zek::Real& target) override
    {
        target.setValue (source.getValue());
        return true;
    }

    static int& lookups()   { static int n = 0; return n; }
};

class ShaderTestIntegerToRealClass : public zek::CppClassOf<ShaderTestIntegerToReal, ShaderTestIntegerToRealClass>
{
public:
    ShaderTestIntegerToRealClass() : CppClassOf ({ "Converter({source=Integer, target=Real})" }) {}
};

//==============================================================================
/** A meta-class whose class attributes are set as texts (pglsl sources), not parsed. */
template <class ObjectType, class SelfType>
class ShaderTestClassOf : public zek::CppClassOf<ObjectType, SelfType>
{
public:
    using Texts = std::vector<std::pair<juce::String, juce::String>>;

    ShaderTestClassOf (typename zek::CppClassOf<ObjectType, SelfType>::Description description, Texts texts)
        : zek::CppClassOf<ObjectType, SelfType> (std::move (description)), attributeTexts (std::move (texts)) {}

    void declareAttributes (zek::ExecutionContext& context) override
    {
        zek::CppClassOf<ObjectType, SelfType>::declareAttributes (context);
        for (auto& [name, text] : attributeTexts)
            this->declareAttribute (name, zek::makeState (text));
    }

private:
    Texts attributeTexts;
};

/** The structs of the stages, declared by an include of a class that has no source of its own. */
inline const char* const shaderTestStages = R"(
struct VertexInput { vec3 position; };
struct VertexOutput { vec4 position; float unused; };
struct FragmentInput { float unused; };
struct FragmentOutput { vec4 color; };
)";

class ShaderTestIncludes : public zek::Object {};

class ShaderTestIncludesClass : public ShaderTestClassOf<ShaderTestIncludes, ShaderTestIncludesClass>
{
public:
    ShaderTestIncludesClass() : ShaderTestClassOf ({ "Object", false },
                                                    { { "shaderIncludeShaderTestStages", shaderTestStages },
                                                      { "shaderIncludeShaderTestStagesOrigin", "/nowhere/Stages.pglsl" },
                                                      { "shaderIncludeCommon", "float commonHalf() { return 0.5; }\n" } }) {}
};

/** Inherits the includes of its base unchanged: they are its base's, not a conflict. */
class ShaderTestIncludesCopy : public ShaderTestIncludes {};

class ShaderTestIncludesCopyClass : public zek::CppClassOf<ShaderTestIncludesCopy, ShaderTestIncludesCopyClass>
{
public:
    ShaderTestIncludesCopyClass() : CppClassOf ({ "ShaderTestIncludes", false }) {}
};

/** A vertex stage: the position scaled. */
class ShaderTestVertex : public VertexShader
{
public:
    zek::Real scale;
};

inline const char* const shaderTestVertexSource = R"(#include "ShaderTestStages.pglsl"
struct ShaderTestVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v) { return VertexOutput(vec4(v.position * scale, 1.0), 0.0); }
};
)";

class ShaderTestVertexClass : public ShaderTestClassOf<ShaderTestVertex, ShaderTestVertexClass>
{
public:
    ShaderTestVertexClass() : ShaderTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ShaderTestVertex, scale, "Real", false) } },
                                                 { { "shaderSourceCode", shaderTestVertexSource } }) {}
};

/** A class deriving from the vertex stage with its base's text: it adds no file. */
class ShaderTestVertexCopy : public ShaderTestVertex {};

class ShaderTestVertexCopyClass : public ShaderTestClassOf<ShaderTestVertexCopy, ShaderTestVertexCopyClass>
{
public:
    ShaderTestVertexCopyClass() : ShaderTestClassOf ({ "ShaderTestVertex", false }, { { "shaderSourceCode", shaderTestVertexSource } }) {}
};

/** Includes a second text under a name that ShaderTestIncludes already gave. */
class ShaderTestConflict : public zek::Object {};

class ShaderTestConflictClass : public ShaderTestClassOf<ShaderTestConflict, ShaderTestConflictClass>
{
public:
    ShaderTestConflictClass() : ShaderTestClassOf ({ "Object", false }, { { "shaderIncludeCommon", "float commonHalf() { return 0.25; }\n" } }) {}
};

/** A fragment stage: a colour. */
class ShaderTestColor : public FragmentShader
{
public:
    Vector4d color;
};

inline const char* const shaderTestColorSource = R"(#include "ShaderTestStages.pglsl"
struct ShaderTestColor
{
  vec4 color;
  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(color * (2.0 * commonHalf())); }
};
)";

class ShaderTestColorClass : public ShaderTestClassOf<ShaderTestColor, ShaderTestColorClass>
{
public:
    ShaderTestColorClass() : ShaderTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ShaderTestColor, color, "Vector4d", false) } },
                                                { { "shaderSourceCode", shaderTestColorSource } }) {}
};

/** A vertex stage that the driver refuses: an int initialised from a float. */
class ShaderTestBrokenVertex : public ShaderTestVertex {};

inline const char* const shaderTestBrokenVertexSource = R"(#include "ShaderTestStages.pglsl"
struct ShaderTestBrokenVertex
{
  float scale;
  VertexOutput pglslMain(VertexInput v) { int k = 1.5; return VertexOutput(vec4(v.position * scale, 1.0), float(k)); }
};
)";

class ShaderTestBrokenVertexClass : public ShaderTestClassOf<ShaderTestBrokenVertex, ShaderTestBrokenVertexClass>
{
public:
    ShaderTestBrokenVertexClass() : ShaderTestClassOf ({ "ShaderTestVertex", false }, { { "shaderSourceCode", shaderTestBrokenVertexSource } }) {}
};

/** The interface of what a tinted fragment stage links to. */
class ShaderTestTint : public zek::Object {};

class ShaderTestTintClass : public ShaderTestClassOf<ShaderTestTint, ShaderTestTintClass>
{
public:
    ShaderTestTintClass() : ShaderTestClassOf ({ "Object", true }, { { "shaderSourceCode", "interface ShaderTestTint { vec4 tint(); };\n" } }) {}
};

class ShaderTestTintColor : public ShaderTestTint
{
public:
    Vector4d color;
};

class ShaderTestTintColorClass : public ShaderTestClassOf<ShaderTestTintColor, ShaderTestTintColorClass>
{
public:
    ShaderTestTintColorClass() : ShaderTestClassOf ({ "ShaderTestTint", false, {}, { ZEK_VARIABLE (ShaderTestTintColor, color, "Vector4d", false) } },
                                                    { { "shaderSourceCode", "#include \"ShaderTestTint.pglsl\"\n"
                                                        "struct ShaderTestTintColor : ShaderTestTint { vec4 color; vec4 tint() { return color; } };\n" } }) {}
};

/** A fragment stage whose colour comes through a link. */
class ShaderTestTinted : public FragmentShader
{
public:
    zek::ObjectWeakPointer source;
};

class ShaderTestTintedClass : public ShaderTestClassOf<ShaderTestTinted, ShaderTestTintedClass>
{
public:
    ShaderTestTintedClass() : ShaderTestClassOf ({ "Object", false, {}, { ZEK_VARIABLE (ShaderTestTinted, source, "WeakPointer(Object)", false) } },
                                                 { { "shaderSourceCode", "#include \"ShaderTestStages.pglsl\"\n#include \"ShaderTestTint.pglsl\"\n"
                                                     "struct ShaderTestTinted { ShaderTestTint source;\n"
                                                     "  FragmentOutput pglslMain(FragmentInput f) { return FragmentOutput(source.tint()); } };\n" } }) {}
};

//==============================================================================
/** Registers the classes above. */
class ShaderTestLibrary : public zek::Library
{
public:
    ShaderTestLibrary()             { addRegistrations (rows); }
    ~ShaderTestLibrary() override   { removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ShaderTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ShaderTestTargetClass>         ("ShaderTestTarget"),
        zek::registerClass<ShaderTestItemClass>           ("ShaderTestItem"),
        zek::registerClass<ShaderTestStandInClass>        ("ShaderTestStandIn"),
        zek::registerClass<ShaderTestCustomClass>         ("ShaderTestCustom"),
        zek::registerClass<ShaderTestFragmentClass>       ("ShaderTestFragment"),
        zek::registerClass<ShaderTestIntegerToRealClass>  ("ShaderTestIntegerToReal"),
        zek::registerClass<ShaderTestIncludesClass>       ("ShaderTestIncludes"),
        zek::registerClass<ShaderTestIncludesCopyClass>   ("ShaderTestIncludesCopy"),
        zek::registerClass<ShaderTestVertexClass>         ("ShaderTestVertex"),
        zek::registerClass<ShaderTestVertexCopyClass>     ("ShaderTestVertexCopy"),
        zek::registerClass<ShaderTestColorClass>          ("ShaderTestColor"),
        zek::registerClass<ShaderTestBrokenVertexClass>   ("ShaderTestBrokenVertex"),
        zek::registerClass<ShaderTestTintClass>           ("ShaderTestTint"),
        zek::registerClass<ShaderTestTintColorClass>      ("ShaderTestTintColor"),
        zek::registerClass<ShaderTestTintedClass>         ("ShaderTestTinted"),
    };
};

/** Registers ShaderTestConflict, for the tests of a name given twice. */
class ShaderConflictTestLibrary : public zek::Library
{
public:
    ShaderConflictTestLibrary()             { addRegistrations (rows); }
    ~ShaderConflictTestLibrary() override   { removeRegistrations (rows); }

    juce::String getLibraryName() const override    { return "ShaderConflictTests"; }

private:
    static inline const zek::LibraryRegistration rows[] =
    {
        zek::registerClass<ShaderTestConflictClass> ("ShaderTestConflict"),
    };
};

/** A counted object held by a test: the reference is given back at the end. */
struct ReleaseObject
{
    void operator() (zek::Object* object) const     { object->releaseReference(); }
};
using HeldObject = std::unique_ptr<zek::Object, ReleaseObject>;

/** A new object of the class named className, held. */
template <class T>
std::unique_ptr<T, ReleaseObject> makeHeld (const juce::String& className)
{
    auto* cls = zek::findClass (className);
    auto* object = cls != nullptr ? dynamic_cast<T*> (cls->createObject()) : nullptr;
    if (object != nullptr)
        object->addReference();
    return std::unique_ptr<T, ReleaseObject> (object);
}

} // namespace graphics::test
