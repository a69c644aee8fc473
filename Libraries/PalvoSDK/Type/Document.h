#pragma once

namespace palvo
{

//==============================================================================
/** Marks the document classes (palvo::Document derives from it, in a later module): a composition
    placed directly in a document has one as its grandparent. */
class DocumentMarker
{
public:
    virtual ~DocumentMarker() = default;
};

} // namespace palvo
