#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/File/Session.h"
#include "Zek/Atomic/XmlElement.h"

namespace palvo
{

//==============================================================================
/** The base of the tools an annotated element carries: `runOnServer` chooses on which servers of a
    session the tool runs. Abstract. */
class Tool : public Element
{
public:
    Tool();

    SessionServerSelector runOnServer;

    static zek::Class* getStaticClass() noexcept;
};

/** A tool whose values can be exposed: `expose`, true for a new tool. Abstract. */
class ExposableTool : public Tool
{
public:
    ExposableTool();

    zek::Boolean expose;

    static zek::Class* getStaticClass() noexcept;
};

/** Documents its element: an `author`, an image file (`image`) and an XML `documentation` shown
    in the parameters. Its main value is `author`. */
class DescriptionTool : public Tool
{
public:
    DescriptionTool();

    zek::StringObject author;
    FileReference image;
    zek::XmlElement documentation;

    static zek::Class* getStaticClass() noexcept;
};

//==============================================================================
/** The meta-class "Tool". */
class ToolClass : public zek::CppClassOf<Tool, ToolClass>
{ public: ToolClass(); };
/** The meta-class "ExposableTool". */
class ExposableToolClass : public zek::CppClassOf<ExposableTool, ExposableToolClass>
{ public: ExposableToolClass(); };
/** "ControlTool" exists as a meta-class only: abstract, base "Tool", no implementation of its own. */
class ControlToolClass : public zek::CppClassOf<Tool, ControlToolClass>
{ public: ControlToolClass(); };
/** The meta-class "DescriptionTool". */
class DescriptionToolClass : public zek::CppClassOf<DescriptionTool, DescriptionToolClass>
{ public: DescriptionToolClass(); };

} // namespace palvo
