#include "editor/designlist.h"

#include "store/listorder.h"

#include <QMouseEvent>
#include <QStringListModel>

namespace karomat {

DesignList::DesignList(QWidget *parent) : QListView(parent), m_names(new QStringListModel(this))
{
    setModel(m_names);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every name is one line of the same font: without this the view lays out the text of every
    // name of a big file before it shows the first.
    setUniformItemSizes(true);
    connect(this, &QListView::clicked, this, &DesignList::nameClicked);
    connect(this, &QListView::doubleClicked, this, &DesignList::nameDoubleClicked);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &now) { emit currentRowChanged(now.isValid() ? now.row() : -1); });
}

void DesignList::addNames(const QStringList &names)
{
    if (!names.isEmpty())
        showOrdered(inListOrder(m_names->stringList() + names));
}

void DesignList::showOrdered(const QStringList &names)
{
    const int before = count();
    m_names->setStringList(names);
    if (before > 0)
        emit currentRowChanged(-1); // as emptying the list and filling it anew
}

void DesignList::clear()
{
    if (count() == 0)
        return;
    m_names->setStringList({});
    emit currentRowChanged(-1);
}

int DesignList::count() const { return m_names->rowCount(); }

QString DesignList::nameAt(int row) const { return m_names->data(m_names->index(row), Qt::DisplayRole).toString(); }

int DesignList::rowOf(const QString &name) const { return int(m_names->stringList().indexOf(name)); }

int DesignList::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

void DesignList::setCurrentRow(int row)
{
    const QModelIndex index = m_names->index(row);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

QString DesignList::selectedName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : selected.first().data().toString();
}

void DesignList::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        QListView::mousePressEvent(e);
    else
        e->accept();
    if (onPress)
        onPress(e->button());
}

} // namespace karomat
