#pragma once

namespace zek
{

class Class;

//==============================================================================
/** Tells which classes a list or a search takes in. */
class ClassPredicate
{
public:
    virtual ~ClassPredicate() = default;
    /** Whether cls is accepted. */
    virtual bool accepts (Class& cls) const = 0;
};

} // namespace zek
