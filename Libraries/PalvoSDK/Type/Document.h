#pragma once

namespace palvo
{

//==============================================================================
/** The base that marks the document classes (palvo::Document of the file module derives from it):
    a composition placed directly in a document has one as its grandparent. */
class DocumentMarker
{
public:
    virtual ~DocumentMarker() = default;
};

} // namespace palvo
