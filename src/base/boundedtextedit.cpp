#include "base/boundedtextedit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <algorithm>

namespace karomat {

namespace {
// The first n characters of text, never ending in half a surrogate pair.
QString headOf(const QString &text, qsizetype n)
{
    QString head = text.left(n);
    if (!head.isEmpty() && head.back().isHighSurrogate())
        head.chop(1);
    return head;
}
} // namespace

BoundedTextEdit::BoundedTextEdit(int limit, QWidget *parent) : QPlainTextEdit(parent), m_limit(limit) {}

qsizetype BoundedTextEdit::room() const
{
    // characterCount() counts each line break as one character, as toPlainText() does, and one
    // more for the closing paragraph; it needs no copy of the text.
    const qsizetype length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    const qsizetype selected = cursor.selectionEnd() - cursor.selectionStart();
    return std::max<qsizetype>(0, m_limit - (length - selected));
}

void BoundedTextEdit::insertFromMimeData(const QMimeData *source)
{
    // Plain text only: other formats (markdown, HTML) would be laid out in full first.
    if (!source || !source->hasText())
        return;
    const QString text = source->text();
    QMimeData kept;
    kept.setText(headOf(text, room()));
    if (!kept.text().isEmpty())
        QPlainTextEdit::insertFromMimeData(&kept);
    if (kept.text().size() < text.size() && onCut)
        onCut();
}

void BoundedTextEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const Qt::KeyboardModifiers m = event->modifiers();
    const bool shortcut = (m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && !(m & Qt::AltModifier));
    qsizetype adds = 0;
    if (shortcut)
        adds = 0; // paste, undo and the like: not typed text
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        adds = 1; // a line break
    else if (!text.isEmpty() && (text.front().isPrint() || text.front() == QLatin1Char('\t')))
        adds = text.size();
    if (adds > room()) {
        event->accept(); // refused: the box is full
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void BoundedTextEdit::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    const qsizetype fits = room();
    if (commit.size() <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(headOf(commit, fits), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&cut);
}

} // namespace karomat
