/*
 * Holds three small dialogs that collect the settings for work on a list of pictures: which
 * operation, which width, which background colour. None of them touches a picture; each keeps its
 * answer for the caller to read after it was accepted. The first two check the input before they
 * close, while the colour dialog has a valid value from the start and closes directly. The helpers
 * at the top give them the same texts, button row and headings.
 */
#include "fStapel.h"

#include "ToolTexts.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/UserDialogs.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString text(TBildModulForm &editor, ToolTexts::Id id)
{
    return ToolTexts::text(id, editor.settings().languageNumber);
}

// The row and its buttons get their owner when the caller adds the row to the dialog's layout. The
// first button becomes the default, the one Return presses.
QHBoxLayout *buttonRow(QPushButton *a, QPushButton *b)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(a);
    row->addWidget(b);
    a->setDefault(true);
    return row;
}

QLabel *bold(const QString &t)
{
    auto *l = new QLabel(t);
    // font() gives read access only, so a copy is changed and set back; family and size stay as
    // they were.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TStapelForm::TStapelForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setWindowTitle(editor.settings().windowCaption);
    auto *v = new QVBoxLayout(this);
    auto *prompt = new QLabel(text(editor, ToolTexts::BatchChoice));
    prompt->setWordWrap(true);
    v->addWidget(prompt);
    m_group = new QButtonGroup(this);
    // The position in this array becomes the button id and is cast to Choice, so it has to follow
    // the enum: BatchResize is 0 like Resize, BatchAuto is 4 like AutoEnhance.
    const ToolTexts::Id ids[] = {ToolTexts::BatchResize, ToolTexts::BatchShadow, ToolTexts::BatchBrightness,
                                 ToolTexts::BatchColour, ToolTexts::BatchAuto};
    for (int i = 0; i < 5; ++i) {
        Options[i] = new QRadioButton(text(editor, ids[i]));
        m_group->addButton(Options[i], i);
        v->addWidget(Options[i]);
    }
    NextBtn = new QPushButton(text(editor, ToolTexts::Next));
    CancelBtn = new QPushButton(text(editor, ToolTexts::Cancel));
    v->addLayout(buttonRow(NextBtn, CancelBtn));
    connect(NextBtn, &QPushButton::clicked, this, &TStapelForm::tryNext);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

TStapelForm::Choice TStapelForm::choice() const
{
    // With nothing checked the group reports -1, which is the value of None.
    return Choice(m_group->checkedId());
}

bool TStapelForm::tryNext()
{
    // No button is checked at first, so this is what Next meets until the user picks one.
    if (choice() == None) {
        m_editor.context().dialogs->message(text(m_editor, ToolTexts::ChooseFirst), windowTitle(),
                                            UserDialogs::Icon::Information);
        return false;
    }
    accept();
    return true;
}

TBatchResizeForm::TBatchResizeForm(TBildModulForm &editor, const QString &heading)
    : QDialog(&editor)
    , m_editor(editor)
{
    setWindowTitle(editor.settings().windowCaption);
    auto *v = new QVBoxLayout(this);
    HeadingLabel = bold(heading);
    v->addWidget(HeadingLabel);
    v->addWidget(new QLabel(text(editor, ToolTexts::NewWidth)));
    WidthEdit = new QLineEdit;
    v->addWidget(WidthEdit);
    v->addWidget(new QLabel(text(editor, ToolTexts::HeightFollows)));
    OkBtn = new QPushButton(QStringLiteral("OK"));
    CancelBtn = new QPushButton(text(editor, ToolTexts::Cancel));
    v->addLayout(buttonRow(OkBtn, CancelBtn));
    connect(OkBtn, &QPushButton::clicked, this, &TBatchResizeForm::tryAccept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TBatchResizeForm::tryAccept()
{
    bool ok = false;
    const int v = WidthEdit->text().trimmed().toInt(&ok);
    // Overflowing text already fails in toInt(). The range catches the rest: " 800 " is taken
    // after trimming, while 0 and 70000 get the same message as letters.
    if (!ok || v < 1 || v > 65535) {
        m_editor.context().dialogs->message(text(m_editor, ToolTexts::NoNumber), windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    // Stored only after the check, so a refused entry leaves value() as it was.
    m_value = v;
    accept();
    return true;
}

TSchattenForm::TSchattenForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setWindowTitle(editor.settings().windowCaption);
    auto *v = new QVBoxLayout(this);
    v->addWidget(bold(text(editor, ToolTexts::BatchHeading)));
    v->addWidget(new QLabel(text(editor, ToolTexts::AllPictures)));
    auto *prompt = new QLabel(text(editor, ToolTexts::ShadowPrompt));
    prompt->setWordWrap(true);
    v->addWidget(prompt);
    auto *row = new QHBoxLayout;
    ColourBtn = new QPushButton(text(editor, ToolTexts::BackgroundColour));
    ColourPanel = new QLabel;
    ColourPanel->setFixedSize(60, 24);
    ColourPanel->setAutoFillBackground(true);
    row->addWidget(ColourBtn);
    row->addWidget(ColourPanel);
    row->addStretch(1);
    v->addLayout(row);
    NextBtn = new QPushButton(text(editor, ToolTexts::Next));
    CancelBtn = new QPushButton(text(editor, ToolTexts::Cancel));
    v->addLayout(buttonRow(NextBtn, CancelBtn));
    // Comes after the panel is made, because setColour() paints it.
    setColour(0xFFFFFF);
    connect(ColourBtn, &QPushButton::clicked, this, [this] {
        // The chooser starts at the present colour; when it returns nothing, that colour stays.
        if (const auto c = m_editor.context().dialogs->chooseColor(m_colour, windowTitle()))
            setColour(*c);
    });
    connect(NextBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The lowest byte is red, then green, then blue, the reverse of the usual web notation: 0xFF8000
// paints rgb(0,128,255). Bits above the lower 24 are dropped.
void TSchattenForm::setColour(int colour)
{
    m_colour = colour & 0xFFFFFF;
    ColourPanel->setStyleSheet(QStringLiteral("background-color: rgb(%1,%2,%3)")
                                   .arg(m_colour & 0xff)
                                   .arg((m_colour >> 8) & 0xff)
                                   .arg((m_colour >> 16) & 0xff));
}
