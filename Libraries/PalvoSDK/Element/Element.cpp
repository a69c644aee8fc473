#include "PalvoSDK/Element/Element.h"

#include "PalvoSDK/Element/Tool.h"
#include "PalvoSDK/StaticClass.h"

namespace palvo
{

Element::Element()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &loading, &activation, &label, &colorLabel, &solo, &editable,
                                                               &preset, &status, &frameProfileTime, &frameProfileRendered })
        variable->setParent (this);
}

AnnotatedElement::AnnotatedElement()
{
    tools.setParent (this);
}

zek::Class* ElementSelection::computeClass()
{
    if (auto* cls = ElementSelectionClass::getInstance())
        return cls;

    return zek::getTemplateClass ("Selection", Element::getStaticClass());
}

Tool::Tool()
{
    runOnServer.setParent (this);
}

ExposableTool::ExposableTool() : expose (true)
{
    expose.setParent (this);
}

DescriptionTool::DescriptionTool()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &author, &image, &documentation })
        variable->setParent (this);
}

PALVO_DEFINE_STATIC_CLASS (Element)
PALVO_DEFINE_STATIC_CLASS (AnnotatedElement)
PALVO_DEFINE_STATIC_CLASS (ElementSelection)
PALVO_DEFINE_STATIC_CLASS (Tool)
PALVO_DEFINE_STATIC_CLASS (ExposableTool)
PALVO_DEFINE_STATIC_CLASS (DescriptionTool)

ElementClass::ElementClass()
    : CppClassOf ({ "Object", true,
                    { { "heightWhenUsedInParameterRow", "22" }, { "dynamicLabelColourTableRow", "true" } },
                    { ZEK_VARIABLE (Element, loading, "ActivationState", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Element, activation, "ActivationState", false, { { "advanced", "true" } }),
                      ZEK_VARIABLE (Element, label, "String", false),
                      ZEK_VARIABLE (Element, colorLabel, "Color", false),
                      ZEK_VARIABLE (Element, solo, "Boolean", false),
                      ZEK_VARIABLE (Element, editable, "ActivationState", false),
                      ZEK_VARIABLE (Element, preset, "ElementPresetSelector", false,
                                    { { "defaultValueWidget", "GizmoPresetSelectorDefaultWidget" } }),
                      ZEK_VARIABLE (Element, status, "SuccessStatus", true),
                      ZEK_VARIABLE (Element, frameProfileTime, "PositiveReal", true),
                      ZEK_VARIABLE (Element, frameProfileRendered, "Boolean", true) } })
{
}

AnnotatedElementClass::AnnotatedElementClass()
    : CppClassOf ({ "Element", true, {},
                    { ZEK_VARIABLE (AnnotatedElement, tools, "OwnedVector(Tool)", false, { { "excludeFromPresets", "true" } }) } })
{
}

ElementSelectionClass::ElementSelectionClass() : CppClassOf ({ "Selection(Element)", false, {}, {} }) {}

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

DescriptionToolClass::DescriptionToolClass()
    : CppClassOf ({ "Tool", false, { { "mainValue", "\"author\"" } },
                    { ZEK_VARIABLE (DescriptionTool, author, "String", false),
                      ZEK_VARIABLE (DescriptionTool, image, "FileReference(Color2dBuffer)", false),
                      ZEK_VARIABLE (DescriptionTool, documentation, "XmlElement", false, { { "displayInParameters", "true" } }) } })
{
}

} // namespace palvo
