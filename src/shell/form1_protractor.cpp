// The protractor's share of the main window: drawing, the scroll bars and angle boxes, the
// handle drag, the cushion presets and the overlay on the table.
#include "shell/form1.h"
#include "base/numbers.h"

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

void Form1::Draw()
{
    const ArmEnds ends = m_protractor.Draw();
    Handle[1]->move(ends.handle1);
    Handle[2]->move(ends.handle2);
    protractor->update();
}

QImage Form1::protractorSurface() const
{
    if (m_protractor.Picture2AutoRedraw())
        return m_protractor.Picture2Image();
    QImage shown = m_protractor.Picture2Image().copy();
    QPainter p(&shown);
    for (int i = 1; i <= 2; ++i)
        Handle[i]->render(&p, Handle[i]->pos(), QRegion(), QWidget::DrawChildren);
    return shown;
}

void Form1::ShowOverlayAt(int x, int y) { table->repaint(m_protractor.ShowOverlayAt(x, y, protractorSurface())); }

void Form1::HScroll1_Change(int index)
{
    setText(Text1[index], patternZero(HScroll1[index]->value()));
    Draw();
    ShowOverlayAt(int(roundEven(LastX)), int(roundEven(LastY)));
}

void Form1::Text1_Change(int index)
{
    m_protractor.setArmText(index, Text1[index]->text()); // the box shows the arm's angle
    const int n = Text1[index]->text().toInt();
    if (index == 1)
        setText(txtDeltaWRot, QString::number(m_protractor.deviationRed(n)));
    else
        setText(txtDeltaWBlau, QString::number(m_protractor.deviationBlue(n)));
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
    m_protractor.press(QPointF(x, y), Handle[1]->geometry(), Handle[2]->geometry());
}

void Form1::Picture2_MouseMove(Qt::MouseButtons buttons, float x, float y)
{
    if (buttons == Qt::LeftButton && m_protractor.DraggedHandle() != 0) {
        const int arm = m_protractor.DraggedHandle();
        setText(Text1[arm], m_protractor.dragAngle(x, y));
        Text1_KeyDown(arm, 13, 0);
    } else if (buttons == Qt::RightButton) {
        // Counted in fifteenths of a pixel, so slow pointer offsets still add up.
        setPicture2Place(m_picture2LeftTwips, m_picture2TopTwips + int(roundEven(y - 95)));
        setPicture2Place(m_picture2LeftTwips + int(roundEven(x - 95)), m_picture2TopTwips);
    }
}

void Form1::Picture2_MouseUp()
{
    m_protractor.release();
    ShowOverlayAt(int(roundEven(LastX)), int(roundEven(LastY)));
    cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
}

void Form1::cmdSetBWinkel_Click(int index)
{
    const auto [red, blue] = m_protractor.preset(index);
    cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
    shpAnschlag->setFill(cmdSetBWinkel[index]->palette().color(QPalette::Button));
    HScroll1[1]->setValue(red);
    HScroll1[2]->setValue(blue);
    m_protractor.setReferences(HScroll1[1]->value(), HScroll1[2]->value());
    setText(txtDeltaWRot, QStringLiteral("0"));
    setText(txtDeltaWBlau, QStringLiteral("0"));
}

void Form1::cmdWMessen_Click()
{
    shpAnschlag->setFill(cmdWMessen->palette().color(QPalette::Button));
    if (m_protractor.toggleMeasuring()) {
        cmdWMessen->setText(QStringLiteral("Winkelmesser aus!"));
    } else {
        ShowOverlayAt(-1000, -1000);
        cmdWMessen->setText(QStringLiteral("Winkelmesser an!"));
    }
}

void Form1::Picture1_MouseDownMeasuring(Qt::MouseButton button)
{
    if (!m_protractor.MeasureOn())
        return;
    m_protractor.tablePress(button == Qt::RightButton);
    protractor->update();
}

void Form1::Picture1_MouseMove(float x, float y)
{
    if (m_protractor.OverlayFollows())
        ShowOverlayAt(int(roundEven(x)), int(roundEven(y)));
}

} // namespace karomat
