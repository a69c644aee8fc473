#include "PalvoSDK/File/SvgFile.h"

#include "PalvoSDK/StaticClass.h"
#include "Zek/Core/ExecutionContext.h"

namespace palvo
{

namespace
{
    /** Drawings nested deeper than this add nothing to a path: a hostile file must not run the walk
        out of stack. */
    constexpr int maxSvgPathDepth = 256;

    void appendDrawablePath (const juce::Drawable& drawable, juce::Path& path, int depth)
    {
        if (depth > maxSvgPathDepth)
            return;

        if (auto* shape = dynamic_cast<const juce::DrawablePath*> (&drawable))
        {
            path.addPath (shape->getPath());
        }
        else if (auto* composite = dynamic_cast<const juce::DrawableComposite*> (&drawable))
        {
            for (auto* child : composite->getChildren())
                if (auto* childDrawable = dynamic_cast<const juce::Drawable*> (child))
                    appendDrawablePath (*childDrawable, path, depth + 1);
        }
    }
}

SvgContent::SvgContent() = default;
SvgContent::SvgContent (std::unique_ptr<juce::Drawable> drawing) : drawable (std::move (drawing)) {}
SvgContent::~SvgContent() = default;

std::unique_ptr<juce::Drawable> SvgContent::createDrawableFromXml (zek::ExecutionContext& context, const juce::String& text)
{
    juce::XmlDocument document (text);
    const auto element = document.getDocumentElement();

    if (element == nullptr)
    {
        context.error (document.getLastParseError());
        return nullptr;
    }

    // JUCE's reader builds components, which want the message manager locked while a message thread
    // runs. Where none exists (the headless engine) nothing else touches components, and taking the
    // lock would either wait for ever or make this thread the message thread: it runs without it.
    std::unique_ptr<juce::Drawable> drawing;
    std::unique_ptr<juce::MessageManagerLock> lock;
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && ! messageManager->currentThreadHasLockedMessageManager())
        lock = std::make_unique<juce::MessageManagerLock> (juce::Thread::getCurrentThread());

    if (lock == nullptr || lock->lockWasGained())
        drawing = juce::Drawable::createFromSVG (*element);

    lock.reset();

    if (drawing == nullptr)
        context.error ("xml data cannot be converted to SVG");

    return drawing;
}

bool SvgContent::getPath (juce::Path& path) const
{
    if (drawable != nullptr)
        appendDrawablePath (*drawable, path, 0);

    return true;
}

PALVO_DEFINE_STATIC_CLASS (SvgContent)
PALVO_DEFINE_STATIC_CLASS (SvgFile)

SvgContentClass::SvgContentClass() : CppClassOf ({ "Object", false, { { "friendlyName", "\".svg Content\"" } }, {} }) {}

SvgFileClass::SvgFileClass() : CppClassOf ({ "DataFile", false, { { "fileContent", "SvgContent" } }, {} }) {}

} // namespace palvo
