#pragma once

#include "Zek/Atomic/SourceCode.h"

namespace zek
{

class ExecutionContext;

//==============================================================================
/**
    An XML document held as text, with the element tree parsed from it on demand. The text is the
    value (what is saved, compared and copied); the element is a cache of it that is parsed again
    after each load, or set directly and written back into the text.
*/
class XmlElement : public SourceCode
{
public:
    XmlElement();
    explicit XmlElement (const juce::String& initialValue);
    ~XmlElement() override;

    /** The held element; when none is held and the text is not empty, the text is parsed first and
        its element (or nothing) is held. What the parser reports is dropped. */
    juce::XmlElement* getElement();
    /** The same, reporting into context: "Could not open <name>" when the text yields nothing without
        a parser message, "Could not parse <name>: <message>" when the parser failed (both errors), and
        the parser's message as a warning when an element was obtained anyway. */
    juce::XmlElement* getElement (ExecutionContext& context);

    /** Holds newElement (deleting the old one) when it is another element; then signals changed()
        when notify is yes. The text is left as it is. */
    void setElement (std::unique_ptr<juce::XmlElement> newElement, Notify notify = Notify::yes);
    /** Holds a deep copy of element (or nothing) and rewrites the text from it. */
    void setElementCopy (const juce::XmlElement* element, Notify notify = Notify::yes);
    /** The text becomes the held element written as XML without header line, UTF-8, lines wrapped at
        80 characters (empty without element); set with notification. */
    void updateTextFromElement();

    //==============================================================================
    /** The element first (parsed if needed, copied into the target and written into its text), then
        the text itself, so that the target ends with this text. */
    bool copyTo (Object& target) const override;
    /** As a text; after a successful load the held element is dropped, so that it is parsed again. */
    bool load (ObjectImporter& importer) override;

private:
    std::unique_ptr<juce::XmlElement> element;
};

/** The meta-class "XmlElement". */
class XmlElementClass : public CppClassOf<XmlElement, XmlElementClass>
{
public:
    XmlElementClass();
};

} // namespace zek
