#pragma once
// The sorted list of the stored names of one cushion count. A list model holds the names as plain
// strings, so a list of 100,000 names is filled in one step, with no object a name.
#include <QListView>
#include <QStringList>
#include <functional>

class QStringListModel;

namespace karomat {

class DesignList : public QListView {
    Q_OBJECT
public:
    explicit DesignList(QWidget *parent);
    // Adds names to those listed; the list stays in the list order.
    void addNames(const QStringList &names);
    // Lists these names, already in list order, in place of those listed.
    void showOrdered(const QStringList &names);
    void clear();
    int count() const;
    QString nameAt(int row) const;
    // The row of the name, exactly as written; -1 when it is not listed.
    int rowOf(const QString &name) const;
    int currentRow() const;
    // Makes the row the current and only selected one; -1 selects none.
    void setCurrentRow(int row);
    QString selectedName() const;
    std::function<void(Qt::MouseButton)> onPress;

signals:
    void nameClicked();
    void nameDoubleClicked();
    // Also for a row chosen with the keys; -1 when the list was emptied.
    void currentRowChanged(int row);

protected:
    void mousePressEvent(QMouseEvent *) override;

private:
    QStringListModel *m_names;
};

} // namespace karomat
