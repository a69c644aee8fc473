#pragma once

#include "Flox/Core/WidgetBasedValueWidget.h"
#include "Flox/Layout/ToolsAndContentLayout.h"
#include "Flox/Table/Table.h"
#include "Flox/Table/TableWidget.h"
#include "Zek/Pointer/ObjectOwnedPointer.h"

namespace flox
{

//==============================================================================
/**
    A value widget that shows its Target as a Table in a TableWidget: the table widget is the content
    of the embedded tools-and-content layout (the variable "widget"), whose tools stay free for the
    concrete class (a toolbar, a search field).

    The table and its widget are made when the widget is initialized with a target that is a
    Target; a new target of the same class keeps both (the table is configured again for it); a
    target that goes away or is of another class releases them, and so does deinitialization.

    The concrete class chooses the table (createTable), aims it at the target (configureTable, called
    again at every change of target) and undoes that (unconfigureTable).

    Message thread only.
*/
template <class Target>
class TableBasedValueWidget : public WidgetBasedValueWidget<Target, ToolsAndContentLayout>
{
    using Base = WidgetBasedValueWidget<Target, ToolsAndContentLayout>;

public:
    TableBasedValueWidget()
    {
        table.setParent (this);
        this->layoutOptions.stretchInParentHorizontal.setValue (true);
        this->layoutOptions.stretchInParentVertical.setValue (true);
    }

    ~TableBasedValueWidget() override
    {
        this->widget.content.set (nullptr, false);
        table.set (nullptr, false);
    }

    /** The table while there is one (initialized with a Target), else null. */
    Table* getTable() const noexcept                { return table.get(); }
    /** The table widget in the layout's content, or null. */
    TableWidget* getTableWidget() const             { return dynamic_cast<TableWidget*> (this->widget.content.get()); }

    //==============================================================================
    /** A new plain table, counted at 0. */
    virtual Table* createTable (Target& /*target*/)                         { return new Table(); }
    /** Aims table at target; nothing here. */
    virtual void configureTable (Target& /*target*/, Table& /*table*/)      {}
    /** Undoes configureTable before the table goes; nothing here. */
    virtual void unconfigureTable (Target& /*target*/, Table& /*table*/)    {}
    /** A new table widget on table, counted at 0. */
    virtual Widget* createTableWidget (Table& newTable)                     { return new TableWidget (&newTable); }

    //==============================================================================
    /** The table built first, then the content shown as any widget-based value widget does. */
    void initializeContent() override
    {
        buildTable();
        Base::initializeContent();
    }

    /** The layout removed, then the table unconfigured (while the target is a Target) and released
        with the table widget. */
    void deinitializeContent() override
    {
        Base::deinitializeContent();

        if (auto* current = table.get())
            if (auto* target = this->getTypedTarget())
                unconfigureTable (*target, *current);

        releaseTable();
    }

    /** While initialized: a target that is gone or not a Target releases the table and its widget;
        a Target gets the table built or, when it exists, configured again for it. */
    void updateTarget() override
    {
        Base::updateTarget();

        if (! this->isInitialized())
            return;

        if (this->getTypedTarget() == nullptr)
            releaseTable();
        else if (auto* current = table.get())
            configureTable (*this->getTypedTarget(), *current);
        else
            buildTable();

        this->applyLayoutOptions (false);
    }

protected:
    /** With a Target: the table made when missing, configured, and shown by the layout's content
        (an existing value widget there is aimed at it, else createTableWidget makes one). */
    void buildTable()
    {
        auto* target = this->getTypedTarget();

        if (target == nullptr)
            return;

        if (table.get() == nullptr)
            table.set (createTable (*target), false);

        auto* current = table.get();

        if (current == nullptr)
            return;

        configureTable (*target, *current);

        if (auto* shown = dynamic_cast<ObjectValueWidget*> (this->widget.content.get()))
            shown->setTarget (current, true);
        else
            this->widget.content.set (createTableWidget (*current), true);

        if (this->isInitialized())
            this->resized();
    }

    /** The table, owned; protected so that a concrete widget can declare it as its variable. */
    zek::OwnedPointer<Table> table;

private:
    void releaseTable()
    {
        this->widget.content.set (nullptr, true);
        table.set (nullptr, true);
    }
};

} // namespace flox
