#pragma once

#include "UserDialogs.h"

#include <QVariant>

#include <deque>

// Answers questions from a queue, in order, and records every text that was
// shown, so a test can assert the exact message and a script can run a
// command without a window.
//
// Queue entries: bool for yes/no and OK/Cancel, UserDialogs::Answer for the
// three-way question, QString for text input and single file or folder
// choices (an empty string cancels), QStringList for several files, int for
// a colour, QString (the entry's text; empty cancels) for a list choice. With the queue empty, every question is answered No/Cancel and
// noted in unexpected().
class ScriptedDialogs : public UserDialogs
{
public:
    struct Shown {
        QString kind;   // "message", "yesno", "yesnocancel", "okcancel", "text", "open", "opens", "save", "folder", "color", "item"
        QString text;
        QString title;
    };

    ScriptedDialogs &answer(const QVariant &a);
    ScriptedDialogs &answer(Answer a);

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;          // text of every shown dialog, in order
    QString lastText() const;
    QStringList unexpected() const { return m_unexpected; }
    bool queueEmpty() const { return m_queue.empty(); }
    // Progress windows: every distinct line they showed, in order (also kept
    // in shown() as kind "progress" with the window's title). After
    // cancelProgressAfter updates of the bar, the window reports one cancel
    // request (-1: never).
    QStringList progressLines() const { return m_progressLines; }
    int cancelProgressAfter = -1;
    void clear();

protected:
    void doMessage(const QString &text, const QString &title, Icon icon) override;
    bool doAskYesNo(const QString &text, const QString &title, Icon icon) override;
    Answer doAskYesNoCancel(const QString &text, const QString &title) override;
    bool doAskOkCancel(const QString &text, const QString &title, Icon icon) override;
    std::optional<QString> doAskText(const QString &prompt, const QString &title, const QString &initial) override;
    QString doOpenFile(const QString &title, const QString &folder, const QString &filter) override;
    QStringList doOpenFiles(const QString &title, const QString &folder, const QString &filter) override;
    QString doSaveFile(const QString &title, const QString &suggested, const QString &filter) override;
    QString doChooseFolder(const QString &title, const QString &folder) override;
    std::optional<int> doChooseColor(int initial, const QString &title) override;
    std::optional<int> doChooseItem(const QString &prompt, const QStringList &items, int current,
                                    const QString &title) override;
    std::unique_ptr<ProgressWindow> doOpenProgress(const QString &title, const QString &cancelText) override;

private:
    friend class ScriptedProgress;
    std::optional<QVariant> take(const QString &kind, const QString &text, const QString &title);

    std::deque<QVariant> m_queue;
    std::vector<Shown> m_shown;
    QStringList m_unexpected;
    QStringList m_progressLines;
};

Q_DECLARE_METATYPE(UserDialogs::Answer)
