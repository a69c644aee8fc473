#pragma once

namespace palvo
{

//==============================================================================
/** Marks the document classes: a composition placed directly in a document has one as its
    grandparent. The document module derives its documents from it. */
class Document
{
public:
    virtual ~Document() = default;
};

} // namespace palvo
