#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/Element/ExposableElement.h"
#include "PalvoSDK/File/Reference/FileReference.h"
#include "PalvoSDK/File/Reference/SessionServerSelector.h"
#include "Zek/Atomic/XmlElement.h"

namespace palvo
{

class Session;

//==============================================================================
/** The base of the tools an annotated element carries: `runOnServer` chooses on which servers of a
    session the tool runs. Abstract. */
class Tool : public Element
{
public:
    Tool();

    SessionServerSelector runOnServer;

    /** Draws the tool's helpers into the helpers renderer of the element that carries it; nothing here. */
    virtual void renderToolHelpers (zek::Object& /*helpersRenderer*/) {}

    /** A tool adds nothing to the change count of its element. */
    juce::int64 computeChangeCount() override      { return 0; }
    /** A changed `runOnServer` loads or unloads the tool (rendering service only); then Element's handling. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The session that restricts where the tool runs and accepts this machine: the `runOnServer` of
        the outermost tool above (or this one) decides; null with `allServers`, without a session or a
        local server of it, or when the selector refuses this machine's server. */
    Session* getSessionRunningHere() const;

    /** Calls renderToolHelpers on every active tool of tools, in order. */
    static void renderHelpersOfTools (const zek::ObjectOwnedVector& tools, zek::Object& helpersRenderer);

    /** Reads the stored list of tools at the importer's current State, parent owning them while they
        load, and appends them to tools in stored order (for older documents that kept an element's
        tools elsewhere). */
    static void appendStoredTools (zek::ObjectImporter& importer, zek::Object& parent, zek::OwnedVector<Tool>& tools);

    static zek::Class* getStaticClass() noexcept;
};

/** A tool whose values can be exposed: `expose`, true for a new tool (declared with the default
    "true"). Abstract: each exposable tool says what it exposes. */
class ExposableTool : public ExposableElement<Tool>
{
public:
    ExposableTool();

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

    /** Older documents: "preview" is skipped; a plain-text "description" becomes `documentation`,
        escaped and wrapped in a "description" element. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    /** While the tool is loaded, `author`, `documentation` and `image` are mirrored into the document
        whose content is the nearest annotated element above (its `author`, `description`, `imagePath`). */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;

    /** The text of an older plain description as the documentation's XML: "&", "<" and ">" escaped,
        in that order, inside "<description>" and "</description>". */
    static juce::String toDocumentationXml (const juce::String& plainText);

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
