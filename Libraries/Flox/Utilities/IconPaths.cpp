/*
 * Each lookup builds candidate paths from class, element, variable or library names and returns
 * the first that passes a test. Class icons and decorations need only an existing file, and their
 * results are kept in two maps; enumeration and library icons must load as images, and these and
 * variable icons are probed again on each call. The maps hold no skin folder in their keys, so
 * they must be cleared when the folder changes.
 */
#include "Flox/Utilities/IconPaths.h"

#include "Flox/Utilities/SkinFiles.h"
#include "Flox/Utilities/SkinImageCache.h"
#include "Zek/Atomic/EnumerationClass.h"
#include "Zek/Core/CoreMetaClasses.h"

#include <map>

namespace flox
{

namespace
{
    /** The folders of the class decorations, which index the decoration cache. */
    enum class IconDecoration { overlay, background, menuItem };

    const char* decorationFolder (IconDecoration kind)
    {
        switch (kind)
        {
            case IconDecoration::overlay:       return "Class/Overlay";
            case IconDecoration::background:    return "Class/Background";
            case IconDecoration::menuItem:      return "MenuItems";
        }

        return "";
    }

    /** The paths found so far in the current skin folder. Keyed by class expression text rather than
        by meta-class: a class removed and another registered at its address must not inherit its
        icon. */
    struct IconPathCaches
    {
        std::map<std::pair<juce::String, int>, juce::String> classIcons;
        std::map<std::pair<IconDecoration, juce::String>, juce::String> decorations;
    };

    IconPathCaches& iconPathCaches()
    {
        static IconPathCaches caches;
        return caches;
    }

    bool skinFileExists (const juce::String& path)
    {
        return getSkinFile (path).existsAsFile();
    }

    // Asks the image cache directly: a probe for an optional icon is no failure worth a log line.
    bool skinImageLoads (const juce::String& path)
    {
        return SkinImageCache::getFromFile (getSkinFile (path)).isValid();
    }

    // The nearest class with a file wins. If a class Knob has no file but its base Slider has,
    // folder "Class" gives "Class/Slider.png". The walk stops before the root class, and a null
    // class gives an empty path.
    juce::String findIconUpTheBases (zek::Class* cls, const juce::String& folder)
    {
        auto* root = zek::ObjectClass::getInstance();

        for (; cls != nullptr && cls != root; cls = cls->getBaseClass())
        {
            const auto path = folder + "/" + cls->getClassExpressionText() + ".png";

            if (skinFileExists (path))
                return path;
        }

        return {};
    }

    juce::String findDecorationPath (IconDecoration kind, zek::Class* cls)
    {
        if (cls == nullptr)
            return {};

        auto& cache = iconPathCaches().decorations;
        const auto key = std::make_pair (kind, cls->getClassExpressionText());
        const auto found = cache.find (key);

        // Compared with end() and not with an empty path, because "no icon" is a stored answer too
        // and saves another walk up the bases.
        if (found != cache.end())
            return found->second;

        // Stored under the class asked for, not the base that supplied the file, so two subclasses
        // sharing an icon get an entry each.
        return cache[key] = findIconUpTheBases (cls, decorationFolder (kind));
    }
}

void clearIconPathCaches()
{
    auto& caches = iconPathCaches();
    caches.classIcons.clear();
    caches.decorations.clear();
}

juce::String getClassIconPath (zek::Class* cls, int size)
{
    if (cls == nullptr)
        return {};

    auto& cache = iconPathCaches().classIcons;
    // Negative sizes share the entry of 0, in line with the folder choice below: -3 and 0 both
    // search "Class", while 32 searches "Class32".
    const auto key = std::make_pair (cls->getClassExpressionText(), juce::jmax (0, size));
    const auto found = cache.find (key);

    if (found != cache.end())
        return found->second;

    const auto folder = size <= 0 ? juce::String ("Class") : "Class" + juce::String (size);
    return cache[key] = findIconUpTheBases (cls, folder);
}

juce::String getClassOverlayIconPath (zek::Class* cls)       { return findDecorationPath (IconDecoration::overlay, cls); }
juce::String getClassBackgroundIconPath (zek::Class* cls)    { return findDecorationPath (IconDecoration::background, cls); }
juce::String getClassMenuItemIconPath (zek::Class* cls)      { return findDecorationPath (IconDecoration::menuItem, cls); }

juce::String getEnumerationIconPath (zek::Class* enumerationClass, int elementIndex)
{
    if (enumerationClass == nullptr)
        return {};

    if (auto* enumeration = dynamic_cast<zek::EnumerationClass*> (enumerationClass))
    {
        // An index outside the list names no element: only the class's icon can stand for it.
        const bool named = enumeration->isPlainClass()
                             || juce::isPositiveAndBelow (elementIndex, enumeration->getNumElements());

        // Checked before elementToString is called: in a list of 3 elements, index 2 is named,
        // while 3 and -1 go straight to the class's icon.
        if (named)
        {
            const auto path = "Enumeration/" + enumerationClass->getClassExpressionText() + "-"
                                + enumeration->elementToString (elementIndex) + ".png";

            // The image has to load, so an unreadable file falls back to the class's icon as a
            // missing one does.
            if (skinImageLoads (path))
                return path;
        }
    }

    return getClassIconPath (enumerationClass, 0);
}

juce::String getVariableIconPath (const zek::Object& object)
{
    auto* parent = object.getParent();

    if (parent == nullptr)
        return {};

    auto* declaration = parent->getVariableDeclaration (object);

    if (declaration == nullptr)
        return {};

    const auto base = "Variable/" + object.getClassName() + "-" + declaration->getName();

    // The order is the priority: for "Variable/Color-fill" with only "-2.png" and "-3.png"
    // present, the result ends in "-2.png".
    for (const auto* suffix : { ".png", "-1.png", "-2.png", "-3.png" })
        if (skinFileExists (base + suffix))
            return base + suffix;

    return {};
}

juce::String getLibraryMenuItemIconPath (const zek::Library* library, const juce::String& name)
{
    // The given name goes before the library's own; an empty one still probes
    // "MenuItems/Library.png".
    const auto named = "MenuItems/" + name + "Library.png";

    if (skinImageLoads (named))
        return named;

    if (library != nullptr)
    {
        const auto own = "MenuItems/" + library->getLibraryName() + "Library.png";

        if (skinImageLoads (own))
            return own;
    }

    return {};
}

} // namespace flox
