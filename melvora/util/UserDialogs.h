#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A window that shows how far long work has come, with a Cancel button. The
// caller keeps the event loop running and updates it; it closes when the
// object is destroyed.
class ProgressWindow
{
public:
    virtual ~ProgressWindow() = default;
    // The text lines above the bar, top to bottom.
    virtual void setLines(const QStringList &lines) = 0;
    // value of maximum; a maximum of 0 shows a busy bar.
    virtual void setProgress(qint64 value, qint64 maximum) = 0;
    // True once the user asked to cancel; asking clears it, so a cancel the
    // user took back (after a question) is not seen again.
    virtual bool takeCancelRequest() = 0;
};

// Every question the program puts to the user goes through this interface:
// message boxes, yes/no and OK/Cancel questions, text input, file, folder
// and colour choices. The program's windows answer with real dialogs
// (QtUserDialogs); tests and the command line answer from a script
// (ScriptedDialogs). Core code never opens a window itself.
class UserDialogs
{
public:
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Yes, No, Ok, Cancel };

    virtual ~UserDialogs() = default;

    void message(const QString &text, const QString &title = {}, Icon icon = Icon::Information)
    { doMessage(text, title, icon); }
    bool askYesNo(const QString &text, const QString &title = {}, Icon icon = Icon::Question)
    { return doAskYesNo(text, title, icon); }
    Answer askYesNoCancel(const QString &text, const QString &title = {})
    { return doAskYesNoCancel(text, title); }
    bool askOkCancel(const QString &text, const QString &title = {}, Icon icon = Icon::Question)
    { return doAskOkCancel(text, title, icon); }
    // std::nullopt when the user cancels.
    std::optional<QString> askText(const QString &prompt, const QString &title = {}, const QString &initial = {})
    { return doAskText(prompt, title, initial); }
    // Empty results when the user cancels.
    QString openFile(const QString &title, const QString &folder = {}, const QString &filter = {})
    { return doOpenFile(title, folder, filter); }
    QStringList openFiles(const QString &title, const QString &folder = {}, const QString &filter = {})
    { return doOpenFiles(title, folder, filter); }
    QString saveFile(const QString &title, const QString &suggested = {}, const QString &filter = {})
    { return doSaveFile(title, suggested, filter); }
    QString chooseFolder(const QString &title, const QString &folder = {})
    { return doChooseFolder(title, folder); }
    // Colour numbers (red in the lowest byte); std::nullopt when cancelled.
    std::optional<int> chooseColor(int initial, const QString &title = {})
    { return doChooseColor(initial, title); }
    // One entry of a list, answered by its index; std::nullopt when cancelled.
    std::optional<int> chooseItem(const QString &prompt, const QStringList &items, int current = 0,
                                  const QString &title = {})
    { return doChooseItem(prompt, items, current, title); }
    // A progress window (see ProgressWindow); never null.
    std::unique_ptr<ProgressWindow> openProgress(const QString &title, const QString &cancelText)
    { return doOpenProgress(title, cancelText); }

protected:
    virtual void doMessage(const QString &text, const QString &title, Icon icon) = 0;
    virtual bool doAskYesNo(const QString &text, const QString &title, Icon icon) = 0;
    virtual Answer doAskYesNoCancel(const QString &text, const QString &title) = 0;
    virtual bool doAskOkCancel(const QString &text, const QString &title, Icon icon) = 0;
    virtual std::optional<QString> doAskText(const QString &prompt, const QString &title, const QString &initial) = 0;
    virtual QString doOpenFile(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QStringList doOpenFiles(const QString &title, const QString &folder, const QString &filter) = 0;
    virtual QString doSaveFile(const QString &title, const QString &suggested, const QString &filter) = 0;
    virtual QString doChooseFolder(const QString &title, const QString &folder) = 0;
    virtual std::optional<int> doChooseColor(int initial, const QString &title) = 0;
    // A dialog layer without a list choice answers as if cancelled.
    virtual std::optional<int> doChooseItem(const QString &prompt, const QStringList &items, int current,
                                            const QString &title)
    { return std::nullopt; }
    // A dialog layer without progress windows shows nothing and never cancels.
    virtual std::unique_ptr<ProgressWindow> doOpenProgress(const QString &title, const QString &cancelText)
    {
        struct Silent : ProgressWindow {
            void setLines(const QStringList &) override {}
            void setProgress(qint64, qint64) override {}
            bool takeCancelRequest() override { return false; }
        };
        return std::make_unique<Silent>();
    }
};
