#pragma once

#include "PalvoSDK/Element/Element.h"
#include "PalvoSDK/File/Document.h"
#include "Zek/Atomic/StringObject.h"
#include "Zek/Network/Message.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"
#include "Zek/Pointer/ObjectWeakPointer.h"

namespace palvo
{

//==============================================================================
/**
    The loaded content of one document, sent from one engine of a session to another, which writes
    it into its own media directories: `path` is the document's data-tree path ("Media/Shows/Intro.compo"),
    `content` its content element, exported whole.

    On the sending side the message is made from the document and lives only while it is sent: it
    borrows the document's content element (its owned pointer takes a reference and becomes the
    element's owner) and gives it back when destroyed, so the document keeps its content untouched.
    Sending and destroying run on the thread that owns the document. A message made by class name (on
    the receiving side) has no document; its content is a fresh element tree, which belongs to the
    document that takes it, or goes with the message.

    Paths from the network are checked before anything is touched: a path longer than maxPathLength
    characters, with fewer than two elements, or with an element "." or "..", writes nothing.
*/
class DocumentContentMessage : public zek::Message
{
public:
    /** Empty path, no content, no document. */
    DocumentContentMessage();
    /** The message of document: its data-tree path, and its current content element, borrowed. */
    explicit DocumentContentMessage (Document& document);
    /** Gives a borrowed content element back to its document, when the document still holds it. */
    ~DocumentContentMessage() override;

    zek::StringObject path;
    zek::OwnedPointer<Element> content;

    /** The document the content was borrowed from (not a declared variable: it never travels). */
    Document* getDocument()                         { return document.get(); }

    /**
        Writes the content at `path` in the receiving data root, in the section "Download Document
        content " + path, on the receiving service's thread: an existing document of a matching
        content class takes it and is saved; an empty plain folder in its place (nothing in it but a
        folder cache) is deleted first; a missing document is created, with the missing folders on the
        way. Errors, each stopping this message only: "Missing media directory \"X\"" (the first
        element names no media directory here, or is "." or ".."), a folder element that is a file
        (native path + " is not a directory, but a file. Please clean your local media directory
        first"), "Could not find X in path" (a level not found, a climbing element, an over-long
        path), a level that is no composite file, a place taken on disk by something the tree does
        not show (native path + " already exists"), a content no document class stores. An existing
        file that is not a document of a matching content class is left as it is (only the section
        "Update file " + its data-tree path is logged).
    */
    void execute (zek::ExecutionContext& context) override;

    /** The longest path taken from a peer, in characters (it also bounds the number of elements). */
    static constexpr int maxPathLength = 4096;

    static zek::Class* getStaticClass() noexcept;

private:
    zek::WeakPointer<Document> document;

    void writeContent (zek::ExecutionContext& context);
};

//==============================================================================
/** The meta-class "DocumentContentMessage": base "Message", `path` ("String"), `content`
    ("OwnedPointer(Element)"). */
class DocumentContentMessageClass : public zek::CppClassOf<DocumentContentMessage, DocumentContentMessageClass>
{ public: DocumentContentMessageClass(); };

} // namespace palvo
