#pragma once

#include "Zek/Core/TemplateGeneratedClass.h"

#include <atomic>

namespace flox
{

//==============================================================================
/**
    The class generator "ValueWidget": one template parameter, "target", a class inheriting from
    "Object". "ValueWidget(Color)" is a creatable object value widget whose class carries the attribute
    "target" = Color, so that a compiled subclass such as ColorValueWidget (declared base
    "ValueWidget(Color)") knows its target class before any target resolves.
*/
class ValueWidgetClassGenerator : public zek::TemplateClassGenerator
{
public:
    ValueWidgetClassGenerator();
    ~ValueWidgetClassGenerator() override;

    /** The registered generator; null before its library registers it and after it is removed. */
    static ValueWidgetClassGenerator* getInstance() noexcept    { return instance.load(); }

    /** A generated class "ValueWidget(T)": base "ObjectValueWidget", not abstract, creates an object
        value widget with an empty target, no variable of its own. */
    class ObjectValueWidgetClass : public zek::TemplateGeneratedClass
    {
    public:
        bool isAbstract() const override        { return false; }
        zek::Class* getBaseClass() override;
        zek::Object* createInstance() override;
    };

protected:
    std::unique_ptr<zek::TemplateGeneratedClass> createClass() override;
    void declareParameters (zek::ExecutionContext& context) override;

private:
    static inline std::atomic<ValueWidgetClassGenerator*> instance { nullptr };
};

} // namespace flox
