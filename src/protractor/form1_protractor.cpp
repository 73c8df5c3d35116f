// The protractor's share of the main window: drawing, the scroll bars and angle boxes, the
// handle drag, the cushion presets and the overlay on the table.
#include "shell/form1.h"
#include "shell/numbers.h"

#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

namespace karomat {

void Form1::wireProtractor()
{
    for (int i = 1; i <= 2; ++i) {
        connect(HScroll1[i], &QScrollBar::valueChanged, this, [this, i] { HScroll1_Change(i); });
        connect(Text1[i], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    }
    for (int k = 0; k < 4; ++k)
        connect(cmdSetBWinkel[k], &QPushButton::clicked, this, [this, k] { cmdSetBWinkel_Click(k); });
    connect(cmdWMessen, &QPushButton::clicked, this, &Form1::cmdWMessen_Click);
    protractor->onPress = [this](const MouseInput &in) {
        Picture2_MouseDown(in.button, float(in.pos.x()), float(in.pos.y()));
    };
    protractor->onMove = [this](const MouseInput &in) {
        Picture2_MouseMove(in.buttons, float(in.pos.x()), float(in.pos.y()));
    };
    protractor->onRelease = [this](const MouseInput &) { Picture2_MouseUp(); };
}

ProtractorMetrics Form1::metrics() const
{
    ProtractorMetrics m;
    m.centreX = CentreX;
    m.centreY = CentreY;
    m.rangeX = RangeX;
    m.scaleX = ScaleX;
    m.scaleY = ScaleY;
    m.pi = Pi;
    m.degToRad = DegToRad;
    return m;
}

double Form1::Atan(double x, double y) const { return karomat::Atan(x, y); }

void Form1::Draw()
{
    const ProtractorMetrics m = metrics();
    ArmEnds ends;
    if (Picture2AutoRedraw) {
        Picture2Image.fill(Qt::white);
        ends = drawProtractor(Picture2Image, Text1[1]->text(), Text1[2]->text(), m);
    } else {
        // Without the persistent image the figure goes straight to the screen, and the refresh
        // at the end puts the kept image back over it: only the handle markers move.
        ends = armEnds(Text1[1]->text(), Text1[2]->text(), m);
    }
    Handle[1]->move(ends.handle1);
    Handle[2]->move(ends.handle2);
    protractor->update();
}

QImage Form1::protractorSurface() const
{
    if (Picture2AutoRedraw)
        return Picture2Image;
    QImage shown = Picture2Image.copy();
    QPainter p(&shown);
    for (int i = 1; i <= 2; ++i)
        Handle[i]->render(&p, Handle[i]->pos(), QRegion(), QWidget::DrawChildren);
    return shown;
}

void Form1::ShowOverlayAt(int x, int y)
{
    layOverlay(Picture1Image, Picture3Image, protractorSurface(), ProtractorRect, x, y);
    // Only where the old and the new overlay lie can the table have changed.
    const QRect now = overlayArea(ProtractorRect, x, y) & table->rect();
    table->repaint(QRegion(m_overlayArea) + now);
    m_overlayArea = now;
}

void Form1::HScroll1_Change(int index)
{
    setText(Text1[index], patternZero(HScroll1[index]->value()));
    Draw();
    ShowOverlayAt(int(roundEven(LastX)), int(roundEven(LastY)));
}

void Form1::Text1_Change(int index)
{
    const int n = Text1[index]->text().toInt();
    const int reference = index == 1 ? RefAngleRed : RefAngleBlue;
    setText(index == 1 ? txtDeltaWRot : txtDeltaWBlau, QString::number(deviation(reference, n)));
}

void Form1::Text1_KeyDown(int index, int keyCode, int /*shift*/)
{
    if (keyCode != 13)
        return;
    HScroll1[index]->setValue(int(roundEven(armDegrees(Text1[index]->text()))));
    Draw();
}

void Form1::Picture2_MouseDown(Qt::MouseButton, float x, float y)
{
    DraggedHandle = 0;
    Picture2AutoRedraw = true;
    for (int i = 1; i <= 2; ++i) {
        const QRect r = Handle[i]->geometry();
        if (r.left() <= x && x < r.left() + r.width() && r.top() <= y && y < r.top() + r.height()) {
            DraggedHandle = int16_t(i);
            break;
        }
    }
}

void Form1::Picture2_MouseMove(Qt::MouseButtons buttons, float x, float y)
{
    if (buttons == Qt::LeftButton && DraggedHandle != 0) {
        const double angle = Atan(x - CentreX, CentreY - y) / DegToRad;
        setText(Text1[DraggedHandle], dragAngleText(angle));
        Text1_KeyDown(DraggedHandle, 13, 0);
    } else if (buttons == Qt::RightButton) {
        // Counted in fifteenths of a pixel, so slow pointer offsets still add up.
        setPicture2Place(m_picture2LeftTwips, m_picture2TopTwips + int(roundEven(y - 95)));
        setPicture2Place(m_picture2LeftTwips + int(roundEven(x - 95)), m_picture2TopTwips);
    }
}

void Form1::Picture2_MouseUp()
{
    DraggedHandle = 0;
    ShowOverlayAt(int(roundEven(LastX)), int(roundEven(LastY)));
    MeasureOn = true;
    cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
}

void Form1::cmdSetBWinkel_Click(int index)
{
    static constexpr int arms[4][2] = {{0, 180}, {180, 0}, {90, 270}, {270, 90}};
    MeasureOn = true;
    cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
    Picture2AutoRedraw = true;
    shpAnschlag->setFill(cmdSetBWinkel[index]->palette().color(QPalette::Button));
    HScroll1[1]->setValue(arms[index][0]);
    HScroll1[2]->setValue(arms[index][1]);
    RefAngleRed = HScroll1[1]->value();
    RefAngleBlue = HScroll1[2]->value();
    setText(txtDeltaWRot, QStringLiteral("0"));
    setText(txtDeltaWBlau, QStringLiteral("0"));
}

void Form1::cmdWMessen_Click()
{
    shpAnschlag->setFill(cmdWMessen->palette().color(QPalette::Button));
    MeasureOn = !MeasureOn;
    if (!MeasureOn) {
        ShowOverlayAt(-1000, -1000);
        cmdWMessen->setText(QStringLiteral("Winkelmesser an!"));
    } else {
        OverlayFollows = true;
        cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
    }
}

void Form1::Picture1_MouseDownMeasuring(Qt::MouseButton button)
{
    if (!MeasureOn)
        return;
    Picture2AutoRedraw = true;
    protractor->update();
    if (button == Qt::RightButton)
        OverlayFollows = !OverlayFollows;
    else
        Picture2AutoRedraw = false;
}

void Form1::Picture1_MouseMove(float x, float y)
{
    if (OverlayFollows)
        ShowOverlayAt(int(roundEven(x)), int(roundEven(y)));
}

} // namespace karomat
