/*
 * Decides where an element's tools run, moves and draws lists of them, and mirrors a description
 * tool's values into its document. A change of `runOnServer` refreshes the loading state of that
 * tool, while getSessionRunningHere answers from the outermost tool's selector, so nested tools
 * follow one choice. Older descriptions enter through loadVariable as escaped XML, and changes to
 * a loaded tool reach the document through variableChanged. The meta-classes at the end declare
 * the variables by name and type.
 */
#include "PalvoSDK/Element/Tool.h"

#include "PalvoSDK/EngineLookups.h"
#include "PalvoSDK/File/DataRootDirectory.h"
#include "PalvoSDK/File/File.h"
#include "PalvoSDK/File/Session.h"
#include "PalvoSDK/StaticClass.h"
#include "Zek/Container/ObjectOwnedVector.h"
#include "Zek/Core/ObjectImporter.h"

namespace palvo
{

//==============================================================================
void Tool::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // A changed server choice may load or unload the tool on this machine.
    if (&variable == &runOnServer && isRunningInRenderingService() && isAttached())
        refreshLoadingState();

    Element::variableChanged (variable, changedObject);
}

Session* Tool::getSessionRunningHere() const
{
    // The outermost tool decides for the tools it holds.
    auto* decider = this;

    // The walk goes up to the root instead of stopping at the first match, so the last tool met
    // wins: with tool A holding tool B holding this one, A's selector is used.
    for (auto* ancestor = getParent(); ancestor != nullptr; ancestor = ancestor->getParent())
        if (auto* tool = dynamic_cast<const Tool*> (ancestor))
            decider = tool;

    auto& selector = const_cast<SessionServerSelector&> (decider->runOnServer);

    // Null here means that nothing restricts the tool, while the null results below mean a missing
    // session or server, or a refusal. The result alone does not tell these cases apart.
    if (selector.mode.getValue() == SessionServerSelectorMode::allServers)
        return nullptr;

    auto* root = getDataRootDirectory (this);
    auto* session = root != nullptr ? root->getSession() : nullptr;

    if (session == nullptr || session->hasFlag (zek::Object::dying))
        return nullptr;

    auto* server = session->findLocalServer();

    return server != nullptr && selector.matches (*server) ? session : nullptr;
}

void Tool::appendStoredTools (zek::ObjectImporter& importer, zek::Object& parent, zek::OwnedVector<Tool>& tools)
{
    zek::OwnedVector<Tool> loaded;
    loaded.setParent (&parent);
    importer.importObject (loaded);

    // Each tool joins the target before the temporary list lets go of it without deleting it, so
    // ownership passes over one tool at a time. Taking element 0 each time keeps the order: stored
    // A, B after an existing X gives X, A, B.
    while (! loaded.isEmpty())
    {
        tools.append (loaded.getElement (0), true);
        loaded.removeAt (0, false);
    }
}

void Tool::renderHelpersOfTools (const zek::ObjectOwnedVector& tools, zek::Object& helpersRenderer)
{
    // The cast skips null entries as well as objects of other classes.
    for (int i = 0; i < tools.getNumElements(); ++i)
        if (auto* tool = dynamic_cast<Tool*> (tools.getElement (i)); tool != nullptr && tool->isActive())
            tool->renderToolHelpers (helpersRenderer);
}

//==============================================================================
juce::String DescriptionTool::toDocumentationXml (const juce::String& plainText)
{
    // "&" first, so that the ampersands of the later replacements are not replaced again.
    const auto escaped = plainText.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;");
    return "<description>" + escaped + "</description>";
}

bool DescriptionTool::loadVariable (zek::ObjectImporter& importer, const juce::String& name)
{
    if (name == "preview")
        return true;

    if (name == "description")
    {
        juce::String text;

        // A failed read leaves `documentation` as it was.
        if (! importer.readString (text))
            return false;

        documentation.set (toDocumentationXml (text));
        return true;
    }

    return Tool::loadVariable (importer, name);
}

void DescriptionTool::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    if (isLoaded() && (&variable == &author || &variable == &documentation || &variable == &image))
    {
        // The annotated element that carries the description is the content of its document.
        auto* annotated = findAncestorOfClass (AnnotatedElement::getStaticClass());
        // The document must be exactly two levels above the annotated element, with the holder
        // between them. For an element nested deeper the cast gives null and nothing is mirrored.
        auto* holder = annotated != nullptr ? annotated->getParent() : nullptr;

        if (auto* document = dynamic_cast<Document*> (holder != nullptr ? holder->getParent() : nullptr))
        {
            // An image with a file object is mirrored as that file's full path, otherwise as the
            // path held by the reference.
            if (&variable == &author)
                document->author.set (author.get());
            else if (&variable == &documentation)
                documentation.copyTo (document->description);
            else if (auto* file = image.getFile (false))
                document->imagePath.set (file->nativeFile.getFile().getFullPathName());
            else
                document->imagePath.set (image.getPath());
        }
    }

    Tool::variableChanged (variable, changedObject);
}

//==============================================================================
Tool::Tool()
{
    runOnServer.setParent (this);
}

ExposableTool::ExposableTool()
{
    // Has to agree with the default "true" declared in ExposableToolClass.
    expose.setValue (true);
}

DescriptionTool::DescriptionTool()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &author, &image, &documentation })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (Tool)
PALVO_DEFINE_STATIC_CLASS (ExposableTool)
PALVO_DEFINE_STATIC_CLASS (DescriptionTool)

ToolClass::ToolClass()
    : CppClassOf ({ "Element", true, { { "visualizable", "false" } },
                    { ZEK_VARIABLE (Tool, runOnServer, "SessionServerSelector", false, { { "advanced", "true" } }) } })
{
}

ExposableToolClass::ExposableToolClass()
    : CppClassOf ({ "Tool", true, {}, { ZEK_VARIABLE (ExposableTool, expose, "Boolean", false, { { "default", "true" } }) } })
{
}

ControlToolClass::ControlToolClass() : CppClassOf ({ "Tool", true, {}, {} }) {}

// Unlike the three meta-classes above, this one passes false as its second argument: it is not
// abstract.
DescriptionToolClass::DescriptionToolClass()
    : CppClassOf ({ "Tool", false, { { "mainValue", "\"author\"" } },
                    { ZEK_VARIABLE (DescriptionTool, author, "String", false),
                      ZEK_VARIABLE (DescriptionTool, image, "FileReference(Color2dBuffer)", false),
                      ZEK_VARIABLE (DescriptionTool, documentation, "XmlElement", false, { { "displayInParameters", "true" } }) } })
{
}

} // namespace palvo
