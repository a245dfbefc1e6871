#pragma once

#include <QDialog>
#include <QUrl>

class AppContext;
class QLabel;
class QPushButton;
class QWebEngineView;

// The preview window after a gallery build: the pages in an embedded
// browser, back and forward, the default browser on F9, Esc to close, and a
// red line on the slideshow page that works correctly only online.
class TWebbroserForm : public QDialog
{
    Q_OBJECT
public:
    explicit TWebbroserForm(AppContext &ctx, QWidget *parent = nullptr);

    // Sets caption, start address and information line, then shows the
    // window modally; returns when it closes.
    int open(const QUrl &start, const QString &caption, const QString &info);
    // The same without waiting (for callers that keep their own loop).
    void showAt(const QUrl &start, const QString &caption, const QString &info);

    QLabel *TitleLabel = nullptr;
    QPushButton *BackBtn = nullptr;
    QPushButton *ForwardBtn = nullptr;
    QPushButton *StandardBrowserBtn = nullptr;
    QPushButton *CloseBtn = nullptr;
    QLabel *AddressLabel = nullptr;
    QLabel *SlidshowInfoPanel = nullptr;
    QWebEngineView *WebBrowser1 = nullptr;

    QUrl currentAddress() const { return m_current; }

signals:
    void navigated(const QUrl &address);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    void navigationFinished(bool ok);
    void openInDefaultBrowser();

    AppContext &m_ctx;
    QUrl m_current;
    bool m_document = false;
};
