/*
 * Builds the class tree one level at a time: a row walks the whole library tree for classes that
 * have its target as direct base, and each class found gets a row of the same kind that does the
 * same for its own target. The results pass through a map keyed by name, which sorts them and
 * keeps one class per name. When a row's target goes, the row asks its parent to list the children
 * again.
 */
#include "Flox/Table/ClassInheritanceTableRow.h"

#include "Flox/Table/ClassTableRow.h"
#include "Zek/Core/Library.h"

#include <map>

namespace flox
{

namespace
{
    /** Orders names by code point, case-sensitively; a prefix comes first. */
    struct ClassNameCodePointOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const    { return a.compare (b) < 0; }
    };

    using SubclassesByName = std::map<juce::String, zek::Class*, ClassNameCodePointOrder>;

    /** Records the classes of library, then of its sub-libraries depth first, whose direct base is
        base; a later class of the same name replaces an earlier one. */
    void collectDirectSubclasses (const zek::Library& library, const zek::Class& base, SubclassesByName& found)
    {
        // The base is compared by address, so only direct subclasses match: with C derived from B
        // and B from A, a search for A records B and leaves C to B's own row.
        for (int i = 0; i < library.getNumClasses(); ++i)
            if (auto* cls = library.getClassAt (i); cls != nullptr && cls->getDeclaredBaseClass() == &base)
                found[cls->getClassExpressionText()] = cls;

        // Sub-libraries come after the library's own classes, so on a shared name the class found
        // further down replaces the one recorded here.
        for (int i = 0; i < library.getNumSubLibraries(); ++i)
            if (auto* sub = library.getSubLibrary (i))
                collectDirectSubclasses (*sub, base, found);
    }
}

ClassInheritanceTableRow::ClassInheritanceTableRow()
{
    for (auto* variable : std::initializer_list<zek::Object*> { &library, &version, &description })
        variable->setParentAndVariables (this);
}

ClassInheritanceTableRow::~ClassInheritanceTableRow() = default;

zek::Class* ClassInheritanceTableRow::getOverlayIconClass()
{
    if (auto* cls = getTypedTarget())
        return cls;

    return TableRow::getOverlayIconClass();
}

juce::String ClassInheritanceTableRow::computeLabel()
{
    auto* cls = getTypedTarget();
    return cls != nullptr ? cls->getClassExpressionText() : juce::String();
}

std::vector<zek::Object*> ClassInheritanceTableRow::getChildObjects()
{
    std::vector<zek::Object*> result;
    auto* base = getTypedTarget();
    auto* topLevel = zek::TopLevelLibrary::getInstanceWithoutCreating();

    // Without a target or a library tree the row has no children; the lookup above does not create
    // the tree just to list it.
    if (base == nullptr || topLevel == nullptr)
        return result;

    SubclassesByName found;
    collectDirectSubclasses (*topLevel, *base, found);

    for (auto& entry : found)
        result.push_back (entry.second);

    return result;
}

ObjectTableRow* ClassInheritanceTableRow::createChildRow (int, zek::Object&)
{
    return new ClassInheritanceTableRow();
}

void ClassInheritanceTableRow::declareCells()
{
    auto* cls = getTypedTarget();
    auto* owner = cls != nullptr ? cls->getLibrary() : nullptr;

    // Set without addCell, unlike in ClassTableRow; a row without a class gets empty texts and
    // version 0.
    library.setValue (owner != nullptr ? owner->getLibraryName() : juce::String());
    version.setValue (cls != nullptr ? cls->getVersion() : 0);
    description.setValue (cls != nullptr ? describeClassForRows (*cls) : juce::String());
}

void ClassInheritanceTableRow::variableChanged (zek::Object& variable, zek::Object& changedObject)
{
    // The base sees the change first; the request to the parent comes last because it concerns the
    // list this row itself belongs to.
    TableRow::variableChanged (variable, changedObject);

    // The class went (its library was unloaded): the parent lists its subclasses again without it.
    if (&variable == &getTargetPointer() && getTarget() == nullptr)
        if (auto* parentRow = getParentRow())
            parentRow->invalidateChildRows (nullptr);
}

ClassInheritanceTableRowClass::ClassInheritanceTableRowClass()
    : CppClassOf ({ "TableRow(Class)", false, {},
                    { ZEK_VARIABLE (ClassInheritanceTableRow, library, "String", true),
                      ZEK_VARIABLE (ClassInheritanceTableRow, version, "PositiveInteger", true),
                      ZEK_VARIABLE (ClassInheritanceTableRow, description, "MultiLineString", true) } })
{
}

} // namespace flox
