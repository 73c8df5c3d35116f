#include "shell/form1.h"

#include "base/assets.h"
#include "base/boundedtextedit.h"
#include "base/clicklabel.h"
#include "base/numbers.h"
#include "base/widgetkit.h"
#include "editor/piecepictures.h"
#include "editor/savedialog.h"
#include "editor/tablepicture.h"
#include "shell/values.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace karomat {

namespace {

QGroupBox *frame(QWidget *parent, const QString &caption, int x, int y, int w, int h, bool bold = false)
{
    auto *box = place(new QGroupBox(caption, parent), x, y, w, h);
    if (bold)
        box->setFont(interfaceFont(true));
    return box;
}

// Children of a frame with a bold caption keep the normal font.
template <typename W>
W *normal(W *w)
{
    w->setFont(interfaceFont());
    return w;
}

QPushButton *button(QWidget *parent, const QString &caption, int x, int y, int w, int h)
{
    return normal(place(new QPushButton(caption, parent), x, y, w, h));
}

void setBackColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Button, c);
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

// A button whose face shows exactly its colour, with a darker face while pressed and a
// stronger border while it has the focus.
void flatFace(QPushButton *b, const QColor &c)
{
    setBackColour(b, c); // the swatch takes the colour from here
    b->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border: 1px solid #7a7a7a;"
                                    " border-radius: 2px; }"
                                    " QPushButton:focus { border: 2px solid #30559c; }"
                                    " QPushButton:pressed { background: %2; border-style: inset; }")
                         .arg(c.name(), c.darker(125).name()));
}

} // namespace

Form1::Form1(const Services &services, QWidget *parent)
    : QWidget(parent), m_services(services), m_readout(&m_table, [this] { return readCorrection(settingsFile()); })
{
    ensureAssets();
    ProgramChecksum = services.programChecksum;
    buildWindow();
    qApp->installEventFilter(this);
    Form_Load();
}

Form1::~Form1()
{
    qApp->removeEventFilter(this);
    // The training window ends its session in the log, which goes with this window's parts.
    delete m_training;
    m_training = nullptr;
    // The controls go after this window's own parts; what they signal on their way out (a box
    // losing the focus ends its editing) must not reach handlers of a window half gone.
    for (QObject *child : findChildren<QObject *>())
        child->blockSignals(true);
}

void Form1::buildWindow()
{
    setWindowTitle(QStringLiteral("Tischfieber! (Karomat)"));
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/assets/icon%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    setFont(interfaceFont());
    resize(848, 598);

    buildTable();
    frmDesign = frame(this, QStringLiteral(" Design "), 360, 10, 481, 357, true);
    frmWinkel = frame(this, QStringLiteral(" Winkel "), 360, 372, 481, 190, true);
    lblVersion = place(new ClickLabel(this), 360, 575, 481, 17);
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersion->onPress = [this] { lblVersion_MouseDown(); };
    lblVersion->onRelease = [this] { lblVersion_MouseUp(); };
    buildDesignFrame();
    buildProtractorFrame();
    wireEditor();
    wireProtractor();
    wireTransfer();
    setReadingOrder();
}

void Form1::buildTable()
{
    Picture1 = place(new QFrame(this), 8, 7, 347, 585);
    Picture1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture1->setLineWidth(2);
    // The table picture waits in Picture1Image until the load sequence keeps its clean copy.
    // It has the screen's resolution, and so the protractor and its overlay get it too.
    const double ratio = devicePixelRatioF();
    m_protractor.setTablePicture(tablePicture(ratio));
    table = new TableCanvas(m_protractor.tableSurface(), &m_table, Picture1);
    table->setGeometry(2, 2, TableWidth, TableHeight);
    connect(&m_readout, &ReadoutModel::changed, table, [this] { table->setReadout(m_readout.readout()); });

    static const char *tips[PieceCount] = {"Ball 1", "Ball 2", "Ball3", "Pin 5",
                                           "Pin 4", "Pin 3", "Pin 2", "Pin 1"};
    for (int i = 0; i < PieceCount; ++i) {
        const QColor back = i == 0 ? palette().color(QPalette::Button) : palette().color(QPalette::Base);
        picBall[i] = new PieceWidget(i, QPixmap::fromImage(piecePicture(i, ratio)), back, &m_table, table);
        picBall[i]->setToolTip(QString::fromLatin1(tips[i]));
    }
}

void Form1::buildDesignFrame()
{
    Frame1 = frame(frmDesign, QStringLiteral(" Neues Design "), 8, 24, 161, 225);
    Frame2 = frame(frmDesign, QStringLiteral(" Gespeichertes Design "), 144, 24, 329, 225);
    Frame4 = frame(frmDesign, QStringLiteral(" Beschreibung "), 8, 255, 183, 97);
    for (QGroupBox *f : {Frame1, Frame2, Frame4})
        normal(f);
    // Frame2 lies above Frame1's right edge: Frame1 is not drawn where they overlap, so its
    // border does not show through Frame2, and the design list stays whole.
    Frame2->raise();
    Frame1->setMask(QRegion(0, 0, Frame2->x() - Frame1->x(), Frame1->height()));
    cmdEnde = button(frmDesign, QStringLiteral("&Ende"), 349, 276, 113, 55);
    connect(cmdEnde, &QPushButton::clicked, this, &QWidget::close);

    Label1 = place(new QLabel(QStringLiteral("Anzahl der Banden:"), Frame1), 16, 19, 118, 17);
    Label1->setFont(interfaceFont(true));
    cmbBandenAnz = place(new QComboBox(Frame1), 16, 35, 109, 21);
    cmbBandenAnz->setEditable(true);
    // The box reports a typed text that matches an entry as chosen when editing ends (Return,
    // or the focus leaving); the designs are listed only for a real choice. Slots run in the
    // order they were connected, so these two bracket the box's own handling.
    auto *cushionEdit = new QLineEdit(cmbBandenAnz);
    for (auto signal : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        connect(cushionEdit, signal, this, [this] { m_cushionTextFinishing = true; });
    cmbBandenAnz->setLineEdit(cushionEdit);
    for (auto signal : {&QLineEdit::returnPressed, &QLineEdit::editingFinished})
        connect(cushionEdit, signal, this, [this] { m_cushionTextFinishing = false; });
    cmbBandenAnz->setInsertPolicy(QComboBox::NoInsert);
    // The text names a section of the design file: a pasted line break must not reach it.
    cmbBandenAnz->setValidator(new FilterValidator(QString(), 32767, cmbBandenAnz));
    cmbBandenAnz->setEditText(QStringLiteral("."));
    setTextColour(cmbBandenAnz, Qt::black);
    cmdNewDesign = button(Frame1, QStringLiteral("&Neues Design an"), 16, 60, 109, 25);
    Frame3 = frame(Frame1, QStringLiteral(" Nummer "), 17, 90, 108, 128);
    for (int i = 0; i < 5; ++i) {
        optNeueBahn[i] = place(new QRadioButton(QStringLiteral("Bahn %1").arg(i + 1), Frame3), 23, 26 + 18 * i, 62, 14);
        optNeueBahn[i]->setEnabled(false);
    }
    optNeueBahn[0]->setChecked(true);

    lstDesign = place(new DesignList(Frame2), 11, 17, 116, 199);
    cmdReadDesigns = button(Frame2, QStringLiteral("&Designs einlesen"), 137, 17, 181, 25);
    cmdClearDes = button(Frame2, QStringLiteral("Design &ausblenden"), 137, 47, 181, 25);
    cmdSpiegelH = button(Frame2, QStringLiteral("&Horizontal\nspiegeln"), 137, 78, 81, 33);
    cmdSpiegelV = button(Frame2, QStringLiteral("&Vertikal\nspiegeln"), 237, 78, 81, 33);
    Command1 = button(Frame2, QStringLiteral("Abschlag nach\n3t'er BBande"), 137, 122, 81, 33);
    cmdSaveDesign = button(Frame2, QStringLiteral("Design &Speichern"), 137, 191, 181, 25);
    cmdSaveDesign->setEnabled(false);

    // The box holds no more than a stored description may: a pasted page would freeze it.
    auto *info = new BoundedTextEdit(MaxDescriptionLength, Frame4);
    info->onCut = [this] {
        m_services.dialogs->notice(QStringLiteral("Die Beschreibung darf höchstens %1 Zeichen lang sein; "
                                                  "der Rest wurde abgeschnitten.")
                                       .arg(MaxDescriptionLength));
    };
    txtDesignInfo = place(info, 9, 16, 164, 74);
    txtDesignInfo->setToolTip(QStringLiteral("max. %1 Zeichen").arg(MaxDescriptionLength));
    txtDesignInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDesignInfo->setTabChangesFocus(true);
    setTextColour(txtDesignInfo, QColor(0xFF, 0x80, 0x80));
    // The colour is the text's alone: the scroll bar keeps the window's own.
    setTextColour(txtDesignInfo->verticalScrollBar(), palette().color(QPalette::WindowText));
}

void Form1::buildProtractorFrame()
{
    Picture2 = new QFrame(frmWinkel);
    Picture2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Picture2->setLineWidth(2);
    setBackColour(Picture2, QColor(0xD5, 0xD5, 0xFF));
    setPicture2Place(11 * 15, 21 * 15);
    Picture2->resize(133, 133);
    protractor = new ProtractorCanvas(m_protractor.protractorSurface(), Picture2);
    protractor->setGeometry(Picture2->contentsRect());

    Handle[0] = place(new Marker(QColor(255, 0, 0), false, frmWinkel), 150, 21, 10, 5);
    Handle[3] = place(new Marker(QColor(0, 0, 255), false, frmWinkel), 150, 47, 10, 5);
    Handle[1] = place(new Marker(QColor(255, 0, 0), true, protractor), 16, 20, 10, 5);
    Handle[2] = place(new Marker(QColor(0, 0, 255), true, protractor), 16, 40, 10, 5);
    for (int i = 1; i <= 2; ++i) {
        Text1[i] = normal(place(new QLineEdit(frmWinkel), 163, i == 1 ? 21 : 47, 35, 19));
        Text1[i]->setEnabled(false);
        Text1[i]->setAlignment(Qt::AlignRight);
        HScroll1[i] = place(new AngleScrollBar(frmWinkel), 208, i == 1 ? 21 : 47, 257, 17);
    }
    static const struct {
        const char *caption;
        int x, y;
        QRgb colour;
    } presets[4] = {{"&Kopf Bande", 163, 76, qRgb(0xD1, 0x9D, 0x23)},
                    {"&Fuß Bande", 163, 104, qRgb(0xFF, 0xFF, 0x80)},
                    {"Bande &links", 271, 76, qRgb(0xFF, 0x80, 0x80)},
                    {"Bande &rechts", 271, 104, qRgb(0x80, 0xFF, 0x80)}};
    for (int k = 0; k < 4; ++k) {
        cmdSetBWinkel[k] = button(frmWinkel, QString::fromUtf8(presets[k].caption), presets[k].x, presets[k].y, 97, 22);
        flatFace(cmdSetBWinkel[k], QColor(presets[k].colour));
    }
    imgHilfe = normal(place(new ClickLabel(frmWinkel), 411, 99, 54, 82));
    imgHilfe->setFrameStyle(QFrame::Box | QFrame::Plain);
    imgHilfe->setLineWidth(1);
    imgHilfe->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgHilfe->setPixmap(QPixmap::fromImage(helpFigure(devicePixelRatioF())));
    imgHilfe->setCursor(Qt::WhatsThisCursor);
    imgHilfe->setToolTip(QStringLiteral("Kreidolin - Hilfe!"));
    imgHilfe->onClick = [this] { ShowHelp(); };
    Picture3 = place(new QLabel(frmWinkel), 115, 133, 40, 28);
    Picture3->hide();
    cmdWMessen = button(frmWinkel, QStringLiteral("&Messen an!"), 163, 132, 206, 22);
    flatFace(cmdWMessen, QColor(0xC0, 0xC0, 0xC0));
    txtDeltaWRot = normal(place(new QLineEdit(frmWinkel), 11, 162, 58, 19));
    txtDeltaWBlau = normal(place(new QLineEdit(frmWinkel), 86, 162, 58, 19));
    for (auto [box, colour] : {std::pair{txtDeltaWRot, QColor(255, 0, 0)}, std::pair{txtDeltaWBlau, QColor(0, 0, 255)}}) {
        setBackColour(box, colour);
        setTextColour(box, Qt::white);
        box->setAlignment(Qt::AlignCenter);
    }
    shpAnschlag = place(new Marker(palette().color(QPalette::Window), false, frmWinkel), 72, 162, 10, 19);
    Label2 = normal(place(new QLabel(QStringLiteral("Winkel von Bande"), frmWinkel), 151, 169, 106, 18));
    Picture2->raise();
}

// Tab walks the window as it is read: the cushion count first, "Ende" last. The focus starts
// in the cushion-count box, so that a stray key right after the start ends nothing.
void Form1::setReadingOrder()
{
    const QList<QWidget *> chain = {cmbBandenAnz, cmdNewDesign, optNeueBahn[0], optNeueBahn[1], optNeueBahn[2],
                                    optNeueBahn[3], optNeueBahn[4], lstDesign, cmdReadDesigns, cmdClearDes,
                                    cmdSpiegelH, cmdSpiegelV, Command1, cmdSaveDesign, txtDesignInfo,
                                    HScroll1[1], HScroll1[2], cmdSetBWinkel[0], cmdSetBWinkel[2],
                                    cmdSetBWinkel[1], cmdSetBWinkel[3], cmdWMessen, txtDeltaWRot,
                                    txtDeltaWBlau, cmdEnde};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    cmbBandenAnz->setFocus();
}

void Form1::setPicture2Place(int leftTwips, int topTwips)
{
    m_picture2LeftTwips = leftTwips;
    m_picture2TopTwips = topTwips;
    Picture2->move(int(roundEven(leftTwips / 15.0)), int(roundEven(topTwips / 15.0)));
}

void Form1::setText(QLineEdit *box, const QString &text)
{
    if (box->text() != text)
        box->setText(text);
}

void Form1::Form_Load()
{
    VersionCaption = QStringLiteral("Karomat – Bandenstudio für Karambolage und Kegelbillard   Version: ")
                     + QString::number(KAROMAT_VERSION_MAJOR) + QLatin1Char('.')
                     + QString::number(KAROMAT_VERSION_MINOR);
    lblVersion->setText(VersionCaption);
    m_designs = DesignLibrary(m_services.designPath.isEmpty() ? m_services.program.designPath() : m_services.designPath);

    m_protractor.setUp(Picture2->contentsRect().size(), m_protractor.Picture1Image());
    Picture3->setPixmap(QPixmap::fromImage(m_protractor.Picture3Image()));

    for (int i = 1; i <= 2; ++i) {
        HScroll1[i]->setRange(0, 360);
        HScroll1[i]->setPageStep(10);
        HScroll1[i]->setSingleStep(1);
        HScroll1[i]->setValue(i == 1 ? 180 : 0); // the first runs the change handler
    }
    for (int i = 1; i <= 2; ++i)
        setText(Text1[i], QString::number(HScroll1[i]->value()));
    MakePiecesRound();
    m_protractor.setReferences(Text1[1]->text().toInt(), Text1[2]->text().toInt());
    ResetTable(0);
    cmdSetBWinkel_Click(1);
}

} // namespace karomat
