#pragma once

#include "Zek/Atomic/Boolean.h"
#include "Zek/Container/ObjectOptionValue.h"
#include "PalvoSDK/Type/ComponentClassGenerator.h"

namespace palvo
{

class Size2dClass;

//==============================================================================
/**
    A width and a height of one number class C, chosen by the size's class Size2d(C) (its class
    attribute "real"), and a linked flag that keeps the proportion width / height (the ratio) when
    one side is edited. The components are variables of the size, made when its class is set (or by
    the constructor taking a component class).

    The ratio is not a declared variable: it is saved as the extra real entry "ratio" and recomputed
    after loading when both sides are non-zero. A declared "minimum" on the size's variable raises
    either side to it. Older States name the sides "x" and "y" and the flag "uniform".

    Like every object it is used by one thread at a time.
*/
class Size2d : public zek::Object
{
public:
    /** No components yet, not linked, ratio 1. */
    Size2d();
    /** Components of componentClass holding w and h (clamped to the class's range), ratio w / h (1
        when h is 0), and the class Size2d(componentClass). */
    Size2d (zek::Class* componentClass, double w, double h);
    ~Size2d() override;

    zek::Object* getWidth() const noexcept      { return width.get(); }
    zek::Object* getHeight() const noexcept     { return height.get(); }
    double getWidthValue() const noexcept;
    double getHeightValue() const noexcept;

    /** Whether editing one side changes the other, a variable of the size. */
    zek::Boolean linked;

    double getRatio() const noexcept            { return ratio; }

    /** Sets both sides without propagating one to the other (even when linked), then updateRatio(). */
    void setSize (double w, double h, zek::Notify notify = zek::Notify::yes);
    /** ratio = width / height when both are non-zero; otherwise the ratio stays. */
    void updateRatio();
    /** setSize (width + d × ratio, height + d). */
    void grow (double d, zek::Notify notify = zek::Notify::yes);
    /** Unlinks, then 1 × 1. */
    void reset (zek::Notify notify = zek::Notify::yes);

    /** The registered meta-class of the plain class, null outside the type library's lifetime. */
    static Size2dClass* getStaticClass() noexcept;

    //==============================================================================
    /** Stores the class, then makes the missing components from its class attribute "real". */
    void setClass (zek::Class* newClass) override;
    /** Another size takes this one's class, sides, linked flag and ratio; when its sides come out
        otherwise (amounts converted on its own canvas), the ratio of its sides (updateRatio). */
    bool copyTo (zek::Object& target) const override;
    /** True for a graphics::Vector2d; else the object model's rule. */
    bool isConvertibleTo (zek::Object& target) override;
    /** The variables, then the real entry "ratio". */
    void exportTo (zek::ObjectExporter& exporter) const override;
    /** The object model's load, then updateRatio(). */
    bool load (zek::ObjectImporter& importer) override;
    /** "x", "y", "uniform" are the older names of width, height, linked; "ratio" sets the ratio. */
    bool loadVariable (zek::ObjectImporter& importer, const juce::String& name) override;
    int getNumComponents() const override       { return 2; }
    /** Width for 0, height for every other index. */
    zek::Object* getComponent (int index) override;
    /** Keeps the proportion of a linked size; see the class comment. */
    void variableChanged (zek::Object& variable, zek::Object& changedObject) override;
    /** A graphics::Vector2d target takes (width, height) in single precision. */
    bool assignTo (zek::Object& target) const override;
    bool canAssignFrom (const zek::Object& source) const override;
    /** From a graphics::Vector2d: setSize (x, y) in single precision. */
    bool assignFrom (const zek::Object& source) override;
    bool areChangesAtomic() const override      { return true; }

protected:
    zek::ObjectOptionValue width, height;
    double ratio = 1.0;

    /** The real attribute "minimum" of this size's declaration, or the lowest double. */
    double getDeclaredMinimum() const;
};

/** The abstract plain class "Size2d" ("2D Size"), base of every Size2d(C). */
class Size2dClass : public zek::CppClassOf<Size2d, Size2dClass>
{
public:
    Size2dClass();
};

/** The template "Size2d": one parameter "real" (any class); Size2d(C) derives from the plain class,
    is named "2D Size in <C>" and declares width, height (C) and linked. */
class Size2dClassGenerator : public ComponentClassGenerator
{
public:
    Size2dClassGenerator();

    /** The generated meta-class Size2d(C). */
    using Size2dClass = ComponentGeneratedClass;
};

} // namespace palvo
