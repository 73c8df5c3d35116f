// The table and design editor's share of the main window: reset, recording, the design list,
// saving, mirroring and the guide lines.
#include "editor/savedialog.h"
#include "shell/form1.h"
#include "store/designrecord.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace karomat {

namespace {
const QString ChooseCushionsFirst = QStringLiteral("Sie müssen erst die Anzahl der Banden wählen!");

bool segmentModifier(Qt::KeyboardModifiers m)
{
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}
} // namespace

void Form1::wireEditor()
{
    connect(cmdNewDesign, &QPushButton::clicked, this, &Form1::cmdNewDesign_Click);
    // The option buttons and the save button show the model's state and pass choices in.
    for (int i = 0; i < int(optNeueBahn.size()); ++i)
        connect(optNeueBahn[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                m_table.setCurrentSegment(i);
        });
    connect(&m_table, &TableModel::currentSegmentChanged, this, [this](int i) { optNeueBahn[i]->setChecked(true); });
    connect(&m_table, &TableModel::savePossibleChanged, cmdSaveDesign, &QPushButton::setEnabled);
    connect(cmbBandenAnz, &QComboBox::activated, this, &Form1::cmbBandenAnz_Click);
    connect(cmdReadDesigns, &QPushButton::clicked, this, &Form1::cmdReadDesigns_Click);
    connect(cmdSaveDesign, &QPushButton::clicked, this, &Form1::cmdSaveDesign_Click);
    connect(cmdSpiegelH, &QPushButton::clicked, this, &Form1::cmdSpiegelH_Click);
    connect(cmdSpiegelV, &QPushButton::clicked, this, &Form1::cmdSpiegelV_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(cmdClearDes, &QPushButton::clicked, this, &Form1::cmdClearDes_Click);
    connect(lstDesign, &DesignList::nameClicked, this, &Form1::lstDesign_Click);
    // Choosing an entry with the arrow keys is a selection too.
    connect(lstDesign, &DesignList::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            lstDesign_Click();
    });
    connect(lstDesign, &DesignList::nameDoubleClicked, this, &Form1::lstDesign_DblClick);
    lstDesign->onPress = [this](Qt::MouseButton b) { lstDesign_MouseDown(b); };
    txtDesignInfo->viewport()->installEventFilter(this);

    table->onPress = [this](const MouseInput &in) {
        m_tableButtonDown = in.button == Qt::LeftButton || in.button == Qt::RightButton;
        Picture1_MouseDown(in.button, in.modifiers, float(in.pos.x()), float(in.pos.y()));
    };
    table->onRelease = [this](const MouseInput &in) {
        if (m_tableButtonDown && (in.button == Qt::LeftButton || in.button == Qt::RightButton)
            && table->rect().contains(in.pos.toPoint()))
            Picture1_Click();
        m_tableButtonDown = false;
    };
    table->onMove = [this](const MouseInput &in) { Picture1_MouseMove(float(in.pos.x()), float(in.pos.y())); };
}

// Called from the window's event filter for the description box's viewport.
bool Form1::descriptionBoxEvent(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::RightButton && segmentModifier(e->modifiers())) {
            txtDesignInfo_MouseDown(e->button(), e->modifiers());
            return true;
        }
    } else if (event->type() == QEvent::ContextMenu) {
        // The modified right press changed the description; no menu follows it.
        return segmentModifier(static_cast<QContextMenuEvent *>(event)->modifiers());
    }
    return false;
}

void Form1::MakePiecesRound()
{
    for (PieceWidget *piece : picBall)
        piece->makeRound();
}

void Form1::ResetTable(int mode)
{
    txtDesignInfo->clear();
    DesignInfo.clear();
    DesignName.clear();
    m_shownDesign.clear();
    cmbBandenAnz->setEnabled(true);
    if (mode != 2) {
        if (mode != 1) {
            cmbBandenAnz->clear();
            cmbBandenAnz->addItems(CushionCounts);
            cmbBandenAnz->setCurrentIndex(-1);
            cmbBandenAnz->setEditText(QStringLiteral("Ihre Wahl !"));
            lstDesign->clear();
        }
        for (QRadioButton *o : optNeueBahn)
            o->setEnabled(false);
    }
    m_table.reset(mode);
}

QString Form1::BuildDesignRecord(int count) const { return m_table.record(count, m_services.locale); }

void Form1::ListDesigns(const modIniFile::NamesAfterWrite *written)
{
    lstDesign->clear();
    txtDesignInfo->clear();
    m_table.setListedSection(QString());
    const QString section = cmbBandenAnz->currentText();
    if (written && written->listing.fileFound && written->section == section) {
        m_table.setListedSection(section);
        lstDesign->showOrdered(written->listing.names);
        return;
    }
    const auto listing = m_designs.names(section);
    if (!listing.fileFound) {
        m_services.dialogs->plain(QStringLiteral("Datei nicht gefunden!"));
        return;
    }
    m_table.setListedSection(section);
    lstDesign->addNames(listing.names);
}

void Form1::LoadDesign()
{
    // The list's names belong to the section it was filled from; the box may read otherwise by now.
    const QString section = m_table.listedSection();
    const QString value = m_designs.record(section, lstDesign->selectedName());
    const LoadedDesign d = parseDesignRecord(value, section, m_services.locale);
    txtDesignInfo->setPlainText(d.description);
    m_table.show(d);
    m_shownDesign = lstDesign->selectedName();
}

// ---- recording

void Form1::cmdNewDesign_Click()
{
    m_table.setSavePossible(false);
    const QString cushions = cmbBandenAnz->currentText();
    if (!mentionsCushion(cushions)) {
        ResetTable(0);
        m_services.dialogs->notice(ChooseCushionsFirst);
        cmbBandenAnz->setFocus();
        return;
    }
    if (m_table.toggleRecording(cushions)) {
        cmbBandenAnz->setEnabled(false);
        cmdNewDesign->setText(QStringLiteral("Neues Design an"));
        for (int i = 0; i < segmentCountFor(cushions); ++i)
            optNeueBahn[i]->setEnabled(true);
    } else {
        cmdNewDesign->setText(QStringLiteral("Neues Design aus"));
        cmbBandenAnz->setEnabled(true);
        ResetTable(1);
    }
}

void Form1::cmbBandenAnz_Click()
{
    if (m_cushionTextFinishing)
        return; // a typed text, not a choice from the list
    ListDesigns();
}

void Form1::Form_KeyUp(int key)
{
    if (key < Qt::Key_F1 || key > Qt::Key_F5)
        return;
    QRadioButton *o = optNeueBahn[key - Qt::Key_F1];
    if (o->isEnabled())
        o->setChecked(true);
}

void Form1::Picture1_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    if (segmentModifier(shift))
        m_table.pressSegment(m_table.currentSegment(), button == Qt::LeftButton, x, y);
    else
        Picture1_MouseDownMeasuring(button);
    LastX = x;
    LastY = y;
}

void Form1::Picture1_Click() { m_table.setSavePossible(m_table.complete()); }

// ---- the design list

void Form1::cmdReadDesigns_Click()
{
    if (!mentionsCushion(cmbBandenAnz->currentText())) {
        m_services.dialogs->notice(ChooseCushionsFirst);
        cmbBandenAnz->setFocus();
        return;
    }
    ListDesigns();
}

void Form1::lstDesign_Click() { txtDesignInfo->clear(); }

void Form1::lstDesign_DblClick()
{
    ResetTable(2);
    LoadDesign();
}

void Form1::lstDesign_MouseDown(Qt::MouseButton button)
{
    const QString name = lstDesign->selectedName();
    const QString section = m_table.listedSection();
    if (name.isEmpty()) {
        m_services.dialogs->notice(QStringLiteral("Sie müssen einen Datensatz wählen!"));
        return;
    }
    if (button != Qt::RightButton)
        return;
    // Names repeat across cushion counts: the question says which one goes.
    if (!m_services.dialogs->ask(QStringLiteral("Wollen Sie wirklich den Datensatz \r\n\r\n„%1“ (%2)\r\n\r\nlöschen?")
                                     .arg(name, section)))
        return;
    modIniFile::NamesAfterWrite after{section, {}};
    const QString error = m_designs.remove(section, name, &after);
    if (!error.isEmpty()) {
        m_services.dialogs->plain(QStringLiteral("Das Design konnte nicht gelöscht werden:\r\n") + error);
        return;
    }
    lstDesign->clear();
    ResetTable(0);
    cmbBandenAnz->setEditText(section);
    ListDesigns(&after);
}

void Form1::txtDesignInfo_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift)
{
    if (button != Qt::RightButton || !segmentModifier(shift))
        return;
    DesignName = lstDesign->selectedName();
    const QString section = m_table.listedSection();
    if (!DesignName.isEmpty()) {
        const QString description = cleanDescription(txtDesignInfo->toPlainText());
        QString refusal;
        const auto record = m_designs.withNewDescription(section, DesignName, description, &refusal);
        if (!refusal.isEmpty()) {
            m_services.dialogs->plain(QStringLiteral("Die Beschreibung konnte nicht gespeichert werden:\r\n") + refusal);
        } else if (!record) {
            m_services.dialogs->plain(QStringLiteral("5 Unter „%1“ ist kein Design „%2“ mit Beschreibung gespeichert.")
                                          .arg(section, DesignName));
        } else if (m_services.dialogs->ask(QStringLiteral("Wollen Sie wirklich die Infos von ") + DesignName
                                           + QStringLiteral(" ändern?"))) {
            const QString error = m_designs.save(section, DesignName, *record);
            if (error.isEmpty()) {
                txtDesignInfo->setPlainText(description); // what is stored, not what was typed
                m_services.dialogs->notice(DesignName + QStringLiteral(" wurde geändert!"));
            }
            else
                m_services.dialogs->plain(QStringLiteral("Die Beschreibung konnte nicht gespeichert werden:\r\n") + error);
        }
    }
    DesignName.clear();
}

// ---- saving

void Form1::cmdSaveDesign_Click()
{
    {
        frmSave dialog(DesignName, DesignInfo, this);
        m_services.runDialog(dialog);
    }
    const QString head = BuildDesignRecord(m_table.LaneCount());
    if (DesignName.isEmpty())
        return;
    modIniFile::NamesAfterWrite after{cmbBandenAnz->currentText(), {}};
    const QString error = m_designs.save(after.section, DesignName, withDescription(head, DesignInfo), &after);
    if (!error.isEmpty()) {
        // Nothing is lost: the recording stays as it is, so the user can try again.
        m_services.dialogs->plain(QStringLiteral("Das Design konnte nicht gespeichert werden:\r\n") + error);
        return;
    }
    ListDesigns(&after);
    // The recording is cleared, and with it the save: a second press would store an empty
    // design over this one.
    ResetTable(1);
}

// ---- mirroring and guide lines

void Form1::cmdSpiegelH_Click() { m_table.mirrorHorizontally(); }
void Form1::cmdSpiegelV_Click() { m_table.mirrorVertically(); }
void Form1::Command1_Click() { m_table.toggleGuides(); }

void Form1::cmdClearDes_Click() { ResetTable(1); }

} // namespace karomat
