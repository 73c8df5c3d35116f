#pragma once
// Message boxes that tests answer and observe: what was said and asked, answered in order.
#include "base/dialogs.h"

#include <QStringList>
#include <deque>

namespace karomat::test {

struct FakeDialogs : Dialogs {
    QStringList notices, plains, questions;
    std::deque<bool> answers; // answered in order; No once they run out
    void notice(const QString &t) override { notices << t; }
    void plain(const QString &t) override { plains << t; }
    bool ask(const QString &t) override
    {
        questions << t;
        if (answers.empty())
            return false;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    // Questions of a row ("Ja, alle" offered): answered from rowAnswers, then like ask().
    QStringList rowQuestions;
    std::deque<Answer> rowAnswers;
    Answer askInRow(const QString &t) override
    {
        rowQuestions << t;
        if (rowAnswers.empty())
            return ask(t) ? Answer::Yes : Answer::No;
        questions << t;
        const Answer a = rowAnswers.front();
        rowAnswers.pop_front();
        return a;
    }
    int total() const { return int(notices.size() + plains.size() + questions.size()); }
};

} // namespace karomat::test
