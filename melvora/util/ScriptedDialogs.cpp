/*
 * Answers dialogs from a script and keeps a log of what was shown. Each question method calls
 * take(), which logs the dialog, then removes the front entry of the queue, or notes the question
 * as unexpected when none is left; the method then converts that entry to its own return type.
 * Messages and progress windows are logged too but use up no answer, so a script queues entries
 * for its questions alone, in the order they will be asked. Progress windows write their lines
 * back into the ScriptedDialogs that opened them.
 */
#include "ScriptedDialogs.h"

ScriptedDialogs &ScriptedDialogs::answer(const QVariant &a)
{
    m_queue.push_back(a);
    return *this;
}

// Wrapped with fromValue so that the entry's userType() is Answer's meta type, which the yes/no
// and OK/Cancel methods test for before they fall back to toBool().
ScriptedDialogs &ScriptedDialogs::answer(Answer a)
{
    m_queue.push_back(QVariant::fromValue(a));
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

QString ScriptedDialogs::lastText() const
{
    return m_shown.empty() ? QString() : m_shown.back().text;
}

void ScriptedDialogs::clear()
{
    m_queue.clear();
    m_shown.clear();
    m_unexpected.clear();
}

std::optional<QVariant> ScriptedDialogs::take(const QString &kind, const QString &text, const QString &title)
{
    // Logged before the queue is checked, so shown() also holds questions that found no answer.
    m_shown.push_back({kind, text, title});
    if (m_queue.empty()) {
        m_unexpected << kind + u':' + text;
        return std::nullopt;
    }
    QVariant v = m_queue.front();
    m_queue.pop_front();
    return v;
}

void ScriptedDialogs::doMessage(const QString &text, const QString &title, Icon)
{
    m_shown.push_back({QStringLiteral("message"), text, title});
}

bool ScriptedDialogs::doAskYesNo(const QString &text, const QString &title, Icon)
{
    const auto v = take(QStringLiteral("yesno"), text, title);
    if (!v)
        return false;
    // Ok counts as Yes here, and doAskOkCancel takes Yes as Ok, so a script may queue either for
    // both kinds of question.
    if (v->canConvert<Answer>() && v->userType() == qMetaTypeId<Answer>())
        return v->value<Answer>() == Answer::Yes || v->value<Answer>() == Answer::Ok;
    return v->toBool();
}

UserDialogs::Answer ScriptedDialogs::doAskYesNoCancel(const QString &text, const QString &title)
{
    const auto v = take(QStringLiteral("yesnocancel"), text, title);
    if (!v)
        return Answer::Cancel;
    if (v->userType() == qMetaTypeId<Answer>())
        return v->value<Answer>();
    // A bool can say Yes or No but not Cancel; that takes a queued Answer::Cancel or an empty
    // queue.
    return v->toBool() ? Answer::Yes : Answer::No;
}

bool ScriptedDialogs::doAskOkCancel(const QString &text, const QString &title, Icon)
{
    const auto v = take(QStringLiteral("okcancel"), text, title);
    if (!v)
        return false;
    if (v->userType() == qMetaTypeId<Answer>())
        return v->value<Answer>() == Answer::Ok || v->value<Answer>() == Answer::Yes;
    return v->toBool();
}

std::optional<QString> ScriptedDialogs::doAskText(const QString &prompt, const QString &title, const QString &)
{
    const auto v = take(QStringLiteral("text"), prompt, title);
    if (!v || v->isNull())
        return std::nullopt;
    return v->toString();
}

QString ScriptedDialogs::doOpenFile(const QString &title, const QString &, const QString &)
{
    // File and folder dialogs have no prompt, so the title is logged as the text as well and turns
    // up in texts().
    const auto v = take(QStringLiteral("open"), title, title);
    return v ? v->toString() : QString();
}

QStringList ScriptedDialogs::doOpenFiles(const QString &title, const QString &, const QString &)
{
    const auto v = take(QStringLiteral("opens"), title, title);
    return v ? v->toStringList() : QStringList();
}

QString ScriptedDialogs::doSaveFile(const QString &title, const QString &, const QString &)
{
    const auto v = take(QStringLiteral("save"), title, title);
    return v ? v->toString() : QString();
}

QString ScriptedDialogs::doChooseFolder(const QString &title, const QString &)
{
    const auto v = take(QStringLiteral("folder"), title, title);
    return v ? v->toString() : QString();
}

std::optional<int> ScriptedDialogs::doChooseColor(int, const QString &title)
{
    const auto v = take(QStringLiteral("color"), title, title);
    // Cancelling takes a null entry or an empty queue; a queued 0 is a real colour, black.
    if (!v || v->isNull())
        return std::nullopt;
    return v->toInt();
}

std::optional<int> ScriptedDialogs::doChooseItem(const QString &prompt, const QStringList &items, int,
                                                 const QString &title)
{
    const auto v = take(QStringLiteral("item"), prompt, title);
    if (!v || v->toString().isEmpty())
        return std::nullopt;
    // The entry is matched by its exact text: with items "A" and "B", a queued "B" gives 1. A
    // queued "C" is used up, noted as "item:C" and answered as cancelled.
    const qsizetype index = items.indexOf(v->toString());
    if (index < 0) {
        m_unexpected << QStringLiteral("item:") + v->toString();
        return std::nullopt;
    }
    return int(index);
}

// Keeps a reference to its owner, so the ScriptedDialogs must outlive the window. A line already
// in the owner's list is not added again, even when another window showed it.
class ScriptedProgress : public ProgressWindow
{
public:
    explicit ScriptedProgress(ScriptedDialogs &owner) : m_owner(owner) {}
    void setLines(const QStringList &lines) override
    {
        for (const QString &line : lines)
            if (!line.isEmpty() && !m_owner.m_progressLines.contains(line))
                m_owner.m_progressLines << line;
    }
    void setProgress(qint64, qint64) override { ++m_updates; }
    bool takeCancelRequest() override
    {
        // Counts calls of setProgress, not the values passed. With cancelProgressAfter at 2,
        // asking after one update gives false, the first time after the second update gives true,
        // and later calls give false again; at 0 the first call already cancels.
        if (m_cancelSeen || m_owner.cancelProgressAfter < 0 || m_updates < m_owner.cancelProgressAfter)
            return false;
        m_cancelSeen = true;
        return true;
    }

private:
    ScriptedDialogs &m_owner;
    int m_updates = 0;
    bool m_cancelSeen = false;
};

std::unique_ptr<ProgressWindow> ScriptedDialogs::doOpenProgress(const QString &title, const QString &cancelText)
{
    m_shown.push_back({QStringLiteral("progress"), cancelText, title});
    return std::make_unique<ScriptedProgress>(*this);
}
