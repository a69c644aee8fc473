/*
 * Makes abstract classes on request: each one holds the generator's base class name, looks that
 * class up whenever it is asked for its base, and gives no instances.
 */
#include "Flox/Core/TargetedClassGenerator.h"

namespace flox
{

namespace
{
    /** A generated class: abstract, over the generator's base class. */
    class TargetedGeneratedClass : public zek::TemplateGeneratedClass
    {
    public:
        explicit TargetedGeneratedClass (const char* baseName) : baseClassName (baseName) {}

        bool isAbstract() const override        { return true; }
        zek::Class* getBaseClass() override     { return resolveClassExpression (baseClassName); }
        zek::Object* createInstance() override  { return nullptr; }

    private:
        const char* baseClassName;
    };
}

TargetedClassGenerator::TargetedClassGenerator (const char* baseName)
    : baseClassName (baseName)
{
}

TargetedClassGenerator::~TargetedClassGenerator() = default;

std::unique_ptr<zek::TemplateGeneratedClass> TargetedClassGenerator::createClass()
{
    // Only the pointer is handed on, so the name's characters must outlive both the generator and
    // this class; string literals do.
    return std::make_unique<TargetedGeneratedClass> (baseClassName);
}

void TargetedClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("target", "Object");
}

} // namespace flox
