#pragma once
// A plain-text box that holds at most a given number of characters, however the text comes in.
#include <QPlainTextEdit>
#include <functional>

namespace karomat {

// Typing at the limit is refused; a paste or drop is cut to what still fits before it reaches
// the document, so even a huge clipboard costs no more than the characters kept. Text set by
// the program (setPlainText) is left alone: a hand-made stored description is shown as it is.
class BoundedTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit BoundedTextEdit(int limit, QWidget *parent = nullptr);

    int limit() const { return m_limit; }
    // Called after a paste or drop lost characters to the limit.
    std::function<void()> onCut;

protected:
    void insertFromMimeData(const QMimeData *source) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    // Characters that may still come in, counting the selection as given back.
    qsizetype room() const;

    int m_limit;
};

} // namespace karomat
