/*
 * Keeps an XML text and its parsed tree side by side, parsing only when getElement() finds no tree
 * and a text that is not empty. setElement() touches the tree alone, updateTextFromElement()
 * writes the tree back into the text, and load() drops the tree so that the next request parses
 * the new text.
 */
#include "Zek/Atomic/XmlElement.h"

#include "Zek/Core/ExecutionContext.h"

namespace zek
{

XmlElement::XmlElement() = default;
XmlElement::XmlElement (const juce::String& initialValue) : SourceCode (initialValue) {}
XmlElement::~XmlElement() = default;

juce::XmlElement* XmlElement::getElement()
{
    // Nobody asked for the parser's messages here: they go nowhere.
    ToStringExecutionContext dropped;
    return getElement (dropped);
}

juce::XmlElement* XmlElement::getElement (ExecutionContext& context)
{
    // A failed parse leaves the element null, so the next call parses the same text and reports
    // the error again.
    if (element != nullptr || getValue().isEmpty())
        return element.get();

    const auto source = getName();
    juce::XmlDocument document (getValue());
    auto parsed = document.getDocumentElement();
    const auto parseError = document.getLastParseError();

    if (parsed == nullptr)
    {
        if (parseError.isEmpty())
            context.error ("Could not open " + source);
        else
            context.error ("Could not parse " + source + ": " + parseError);
    }
    else if (parseError.isNotEmpty())
    {
        context.warning (parseError);
    }

    // After a failed parse both pointers are null, so setElement() returns early and signals
    // nothing.
    setElement (std::move (parsed), Notify::yes);
    return element.get();
}

void XmlElement::setElement (std::unique_ptr<juce::XmlElement> newElement, Notify notify)
{
    if (newElement.get() == element.get())
    {
        // The same element handed in again: keep it, never delete it twice.
        newElement.release();
        return;
    }

    element = std::move (newElement);

    if (notify == Notify::yes)
        changed();
}

void XmlElement::setElementCopy (const juce::XmlElement* source, Notify notify)
{
    // The notify choice governs the element only: the text below is set with notification in
    // either case.
    setElement (source != nullptr ? std::make_unique<juce::XmlElement> (*source) : nullptr, notify);
    updateTextFromElement();
}

void XmlElement::updateTextFromElement()
{
    if (element == nullptr)
    {
        setValue ({}, Notify::yes);
        return;
    }

    juce::XmlElement::TextFormat format;
    format.addDefaultHeader = false;
    format.customEncoding = "utf-8";
    format.lineWrapLength = 80;
    setValue (element->toString (format), Notify::yes);
}

//==============================================================================
bool XmlElement::copyTo (Object& target) const
{
    if (&target == this)
        return true;

    auto* other = dynamic_cast<XmlElement*> (&target);

    if (other == nullptr)
        return StringObject::copyTo (target);

    copyClassToSameType (*this, target);

    // Parsing fills this object's cache; the copy itself leaves its value alone.
    auto* parsed = const_cast<XmlElement&> (*this).getElement();

    if (parsed != nullptr)
        other->setElementCopy (parsed, Notify::yes);
    else
        other->setElement (nullptr, Notify::yes);

    // Has to come last: setElementCopy() has just written re-serialised XML into the target's
    // text, and its layout can differ from the source text.
    other->setValue (getValue(), Notify::yes);
    return true;
}

bool XmlElement::load (ObjectImporter& importer)
{
    if (! StringObject::load (importer))
        return false;

    // The element described the old text.
    element.reset();
    return true;
}

//==============================================================================
XmlElementClass::XmlElementClass()
    : CppClassOf ({ "SourceCode" })
{
}

} // namespace zek
