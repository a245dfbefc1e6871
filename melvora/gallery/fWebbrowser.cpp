/*
 * Shows pages in an embedded browser view inside a dialog. showAt sets the start address and
 * begins loading, and open adds the modal wait. After a load has finished, navigationFinished
 * brings the address line, the slideshow notice and the stored state up to date from the view.
 * m_current is what the default browser gets, and m_document tells done whether to step back
 * before closing.
 */
#include "fWebbrowser.h"

#include "PreviewRules.h"
#include "app/AppContext.h"
#include "util/QVT_Programs.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

TWebbroserForm::TWebbroserForm(AppContext &ctx, QWidget *parent)
    : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("WebbroserForm"));
    resize(950, 700);
    setMinimumSize(950, 700);
    setSizeGripEnabled(true);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("TopBar"));
    auto *h = new QHBoxLayout(bar);
    TitleLabel = new QLabel(u' ' + ctx.Translate(1504));
    QFont big = TitleLabel->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    TitleLabel->setFont(big);
    const auto button = [this](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Without focus, a click on a button leaves the keyboard where it was, and Space cannot
        // press the button again.
        b->setFocusPolicy(Qt::NoFocus);
    };
    button(BackBtn, "BackBtn", QStringLiteral("<"));
    button(ForwardBtn, "ForwardBtn", QStringLiteral(">"));
    button(StandardBrowserBtn, "StandardBrowserBtn", QStringLiteral("Standard Browser (F9)"));
    button(CloseBtn, "CloseBtn", ctx.Translate(3514) + QStringLiteral(" (Esc)"));
    h->addWidget(TitleLabel, 1);
    h->addWidget(BackBtn);
    h->addWidget(ForwardBtn);
    h->addWidget(StandardBrowserBtn);
    h->addWidget(CloseBtn);
    v->addWidget(bar);

    AddressLabel = new QLabel;
    AddressLabel->setObjectName(QStringLiteral("AddressLabel"));
    AddressLabel->setAutoFillBackground(true);
    AddressLabel->setStyleSheet(QStringLiteral("background: white; color: black; padding: 2px;"));
    v->addWidget(AddressLabel);
    SlidshowInfoPanel = new QLabel;
    SlidshowInfoPanel->setObjectName(QStringLiteral("SlidshowInfoPanel"));
    SlidshowInfoPanel->setStyleSheet(QStringLiteral("background: #D00000; color: white; padding: 3px; font-weight: bold;"));
    SlidshowInfoPanel->setAlignment(Qt::AlignCenter);
    // Stays hidden until a finished load shows whether the address calls for the notice.
    SlidshowInfoPanel->hide();
    v->addWidget(SlidshowInfoPanel);
    WebBrowser1 = new QWebEngineView(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    v->addWidget(WebBrowser1, 1);

    connect(BackBtn, &QPushButton::clicked, WebBrowser1, &QWebEngineView::back);
    connect(ForwardBtn, &QPushButton::clicked, WebBrowser1, &QWebEngineView::forward);
    connect(StandardBrowserBtn, &QPushButton::clicked, this, &TWebbroserForm::openInDefaultBrowser);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(WebBrowser1, &QWebEngineView::loadFinished, this, &TWebbroserForm::navigationFinished);
}

void TWebbroserForm::showAt(const QUrl &start, const QString &caption, const QString &info)
{
    setWindowTitle(caption);
    SlidshowInfoPanel->setText(info);
    // Set before the load has finished, so F9 already has an address to pass on while the page is
    // still coming.
    m_current = start;
    AddressLabel->setText(QStringLiteral("  ") + start.toDisplayString());
    WebBrowser1->load(start);
    show();
}

int TWebbroserForm::open(const QUrl &start, const QString &caption, const QString &info)
{
    showAt(start, caption, info);
    return exec();
}

// Also covers links and the back and forward buttons, since they end in a load as well. The
// success flag is not used: after a failed load, address and state are taken from the view in the
// same way.
void TWebbroserForm::navigationFinished(bool)
{
    const QUrl url = WebBrowser1->url();
    const QString address = url.toDisplayString();
    AddressLabel->setText(QStringLiteral("  ") + address);
    m_current = url;
    m_document = PreviewRules::isDocument(address);
    SlidshowInfoPanel->setVisible(PreviewRules::showsSlideshowInfo(address));
    emit navigated(url);
}

void TWebbroserForm::openInDefaultBrowser()
{
    OpenInBrowser(m_current.toString());
}

void TWebbroserForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F9) {
        openInDefaultBrowser();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc closes the dialog
}

// Esc, the close button and the window frame all arrive here, because QDialog's reject calls done.
// The view belongs to the dialog and survives the closing, so it can still carry out the step back
// and be loaded again by a later showAt.
void TWebbroserForm::done(int result)
{
    // A PDF or DOC document is left by one step back before the window closes.
    if (m_document)
        WebBrowser1->back();
    QDialog::done(result);
}
