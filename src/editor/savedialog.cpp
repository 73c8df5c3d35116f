#include "editor/savedialog.h"

#include "base/clicklabel.h"
#include "base/assets.h"
#include "base/widgetkit.h"
#include "editor/piecepictures.h"
#include "store/inifile.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>
#include <algorithm>

namespace karomat {

QString withoutCharacters(const QString &text, const QString &set)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!set.contains(c, Qt::CaseInsensitive) && !ini::isControlCharacter(c))
            out += c;
    return out;
}

FilterValidator::FilterValidator(QString set, int limit, QObject *parent)
    : QValidator(parent), m_set(std::move(set)), m_limit(limit)
{
}

QValidator::State FilterValidator::validate(QString &input, int &pos) const
{
    QString before = withoutCharacters(input.left(pos), m_set);
    const QString after = withoutCharacters(input.mid(pos), m_set);
    const qsizetype excess = before.size() + after.size() - m_limit;
    if (excess > 0)
        before.chop(std::min(excess, before.size()));
    input = (before + after).left(m_limit);
    pos = int(std::min(before.size(), input.size()));
    return Acceptable;
}

frmSave::frmSave(QString &designName, QString &designInfo, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_designName(designName), m_designInfo(designInfo)
{
    ensureAssets();
    setWindowTitle(QStringLiteral(" Design speichern"));
    setFont(interfaceFont());
    setFixedSize(381, 221);
    setModal(true);

    txtDesignName = place(new QLineEdit(this), 95, 8, 275, 23);
    txtDesignName->setToolTip(QStringLiteral("max. %1 Zeichen").arg(MaxNameLength));
    txtDesignName->setValidator(new FilterValidator(NameFilterSet, MaxNameLength, txtDesignName));
    txtDesignInfo = place(new QLineEdit(this), 95, 39, 275, 118);
    txtDesignInfo->setToolTip(QStringLiteral("max. %1 Zeichen").arg(MaxDescriptionLength));
    txtDesignInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A paste is cut as it comes in (the box takes at most 32767 characters before the
    // validator sees them), so a huge clipboard stays cheap.
    txtDesignInfo->setValidator(new FilterValidator(InfoFilterSet, MaxDescriptionLength, txtDesignInfo));
    cmdAbbruch = place(new QPushButton(QStringLiteral("&Abbrechen"), this), 94, 166, 131, 22);
    cmdSave = place(new QPushButton(QStringLiteral("&Speichern"), this), 238, 166, 131, 22);
    cmdSave->setDefault(true);
    cmdSave->setEnabled(false);
    Label1 = place(new QLabel(QStringLiteral("Design Name:"), this), 9, 10, 86, 23);
    Label2 = place(new QLabel(QStringLiteral("Design Info:"), this), 10, 33, 86, 23);
    for (QLabel *l : {Label1, Label2}) {
        l->setFont(interfaceFont(true));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblInfo = place(new QLabel(this), 4, 198, 373, 21);
    QPalette pal = lblInfo->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblInfo->setPalette(pal);
    imgHilfe = place(new ClickLabel(this), 19, 75, 54, 82);
    imgHilfe->setFrameStyle(QFrame::Box | QFrame::Plain);
    imgHilfe->setLineWidth(1);
    imgHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgHilfe->setPixmap(QPixmap::fromImage(helpFigure(devicePixelRatioF())));
    imgHilfe->setToolTip(QStringLiteral("Kreidolin"));

    setTabOrder(txtDesignName, txtDesignInfo);
    setTabOrder(txtDesignInfo, cmdAbbruch);
    setTabOrder(cmdAbbruch, cmdSave);
    txtDesignName->installEventFilter(this);
    txtDesignInfo->installEventFilter(this);

    connect(txtDesignName, &QLineEdit::textChanged, this,
            [this](const QString &t) { cmdSave->setEnabled(!t.isEmpty()); });
    connect(cmdSave, &QPushButton::clicked, this, &frmSave::cmdSave_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &frmSave::cmdAbbruch_Click);

    // Opening: the name is empty and has the focus; the description offered is the last one.
    m_designName.clear();
    txtDesignInfo->setText(withoutCharacters(m_designInfo, InfoFilterSet).left(MaxDescriptionLength));
    txtDesignName->setFocus();
    if (parent) {
        const QRect p = parent->window()->geometry();
        move(p.center() - QPoint(width() / 2, height() / 2));
    }
}

bool frmSave::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const QString lead = QStringLiteral("Folgende Zeichen dürfen nicht verwendet werden: ");
        if (watched == txtDesignName)
            lblInfo->setText(lead + NameFilterSet + QStringLiteral(" Leerzeichen"));
        else if (watched == txtDesignInfo)
            lblInfo->setText(lead + InfoFilterSet);
    }
    return QDialog::eventFilter(watched, event);
}

void frmSave::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cmdAbbruch->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSave::cmdSave_Click()
{
    m_designName = txtDesignName->text();
    m_designInfo = txtDesignInfo->text();
    accept();
}

void frmSave::cmdAbbruch_Click()
{
    m_designName.clear();
    m_designInfo = txtDesignInfo->text();
    reject();
}

} // namespace karomat
