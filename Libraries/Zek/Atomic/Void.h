#pragma once

#include "Zek/Core/Class.h"

namespace zek
{

/** A value that carries nothing: no fields, no variables. The class of a declaration whose type is unknown. */
class Void : public Object
{
public:
    Void() = default;
    ~Void() override;
};

/** The meta-class "Void": animatable false. */
class VoidClass : public CppClassOf<Void, VoidClass>
{
public:
    VoidClass();
    void declareAttributes (ExecutionContext& context) override;
};

} // namespace zek
