/*
 * Declares the Qt version of the UserDialogs interface. The protected overrides do the asking, and
 * two settings shape them: the parent that dialogs open over and the default title used when a
 * call brings none. Both are read anew for each dialog, so a change affects the next one and not
 * one already open.
 */
#pragma once

#include "UserDialogs.h"

#include <QPointer>
#include <QWidget>

// Asks the user with the standard Qt dialogs, modal over a parent window.
class QtUserDialogs : public UserDialogs
{
public:
    explicit QtUserDialogs(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }
    void setDefaultTitle(const QString &title) { m_title = title; }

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
    // An empty title means "use the default", so a dialog cannot be given an empty title while
    // m_title is set.
    QString titleOr(const QString &t) const { return t.isEmpty() ? m_title : t; }
    // Not owned. QPointer turns null when the widget is destroyed, and later dialogs then open
    // without a parent.
    QPointer<QWidget> m_parent;
    QString m_title;
};
