/*
 * Builds a frameless splash window that stays on top, with a stretched picture behind the product
 * name, a status text and a bar that moves on one notch for each call of step().
 */
#include "fLanguage.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TLanguageForm::TLanguageForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("LanguageForm"));
    setWindowTitle(QStringLiteral("Language"));
    setFixedSize(440, 150);
    // Created first so that the labels and the bar made after it are stacked above it; later
    // siblings are drawn on top of earlier ones.
    m_picture = new QLabel(this);
    m_picture->setGeometry(0, 0, 440, 150);
    m_picture->setScaledContents(true);

    m_name = new QLabel(this);
    m_name->setGeometry(20, 30, 280, 40);
    QFont f = m_name->font();
    f.setPointSizeF(f.pointSizeF() * 2.0);
    f.setBold(true);
    m_name->setFont(f);
    m_name->setStyleSheet(QStringLiteral("color:#263a63"));

    m_loading = new QLabel(this);
    m_loading->setGeometry(20, 74, 280, 20);
    m_loading->setStyleSheet(QStringLiteral("color:#263a63"));

    QProgressBar1 = new QProgressBar(this);
    QProgressBar1->setGeometry(20, 104, 260, 14);
    QProgressBar1->setRange(0, 28);
    QProgressBar1->setTextVisible(false);
}

void TLanguageForm::setPicture(const QString &pictureFile, const QString &productName, bool german)
{
    m_picture->setPixmap(QPixmap(pictureFile));
    m_name->setText(productName);
    m_loading->setText(german ? QStringLiteral("wird gestartet ...") : QStringLiteral("starting ..."));
}

void TLanguageForm::step()
{
    QProgressBar1->setValue(qMin(QProgressBar1->value() + 1, QProgressBar1->maximum()));
    repaint();
    // Lets pending paint and system events through while the start keeps the event loop waiting.
    // Clicks and key presses stay queued until later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
