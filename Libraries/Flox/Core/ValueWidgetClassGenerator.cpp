#include "Flox/Core/ValueWidgetClassGenerator.h"

#include "Flox/Core/ObjectValueWidget.h"

namespace flox
{

namespace
{
    /** The instance a generated class creates: an object value widget that is not abstract in C++. */
    class GeneratedObjectValueWidget : public ObjectValueWidget
    {
    public:
        GeneratedObjectValueWidget() = default;
    };
}

ValueWidgetClassGenerator::ValueWidgetClassGenerator()
{
    instance.store (this);
}

ValueWidgetClassGenerator::~ValueWidgetClassGenerator()
{
    ValueWidgetClassGenerator* self = this;
    instance.compare_exchange_strong (self, nullptr);
}

zek::Class* ValueWidgetClassGenerator::ObjectValueWidgetClass::getBaseClass()
{
    return resolveClassExpression ("ObjectValueWidget");
}

zek::Object* ValueWidgetClassGenerator::ObjectValueWidgetClass::createInstance()
{
    // The object's class is set to this generated class by the object model's creation.
    return new GeneratedObjectValueWidget();
}

std::unique_ptr<zek::TemplateGeneratedClass> ValueWidgetClassGenerator::createClass()
{
    return std::make_unique<ObjectValueWidgetClass>();
}

void ValueWidgetClassGenerator::declareParameters (zek::ExecutionContext&)
{
    addParameter ("target", "Object");
}

} // namespace flox
