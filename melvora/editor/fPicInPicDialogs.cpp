/*
 * Collects what a text layer or a masked picture layer needs, in two modal dialogs that hold the
 * choices for the caller to read. The text dialog fills its fields from an ini file at
 * construction, gives corrected values through its getters and saves them in done(), after OK and
 * Cancel alike. The mask dialog takes a picture and a mask in either order; each successful load
 * keeps the full image, refreshes a scaled view and enables OK if the other image is present. Both
 * keep a reference to the editor, for texts and user dialogs, so the editor must outlive them.
 */
#include "fPicInPicDialogs.h"

#include "EffectPreview.h"
#include "MaskGrid.h"
#include "PicInPicTexts.h"
#include "PictureFiles.h"
#include "fBildModul.h"

#include "app/AppContext.h"
#include "util/IniFile.h"
#include "util/QVT_Colors.h"
#include "util/UserDialogs.h"

#include <QDir>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by the constructor's reads and save(); both must use the same section or the stored
// values are not found again.
const QString kSection = QStringLiteral("Text");

void paintSwatch(QPushButton *b, QColor c)
{
    b->setStyleSheet(QStringLiteral("background: %1").arg(c.name()));
}

QColor colourFromHex(const IniFile &ini, const QString &key, QColor fallback)
{
    // An entry that yields no colour gives the fallback, so a damaged value does not stop the
    // dialog from opening.
    const auto c = HexToColorPlain(ini.ReadString(kSection, key));
    return c ? QColorOf(*c) : fallback;
}

} // namespace

// ---- text layer -------------------------------------------------------------------------

TPicInPicFontForm::TPicInPicFontForm(TBildModulForm &editor, const QString &iniPath)
    : QDialog(&editor)
    , m_editor(editor)
    , m_iniPath(iniPath)
{
    setObjectName(QStringLiteral("PicInPicFontForm"));
    setModal(true);
    const int lang = editor.settings().languageNumber;
    auto t = [lang](PicInPicTexts::Id id) { return PicInPicTexts::text(id, lang); };
    setWindowTitle(t(PicInPicTexts::Text));
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    TextEdit = new QLineEdit(t(PicInPicTexts::YourText));
    TextEdit->setObjectName(QStringLiteral("TextEdit"));
    FontBox = new QFontComboBox;
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontColorBtn = new QPushButton;
    FontColorBtn->setObjectName(QStringLiteral("FontColorBtn"));
    ShadowColorBtn = new QPushButton;
    ShadowColorBtn->setObjectName(QStringLiteral("ShadowColorBtn"));
    ShadowEdit = new QLineEdit;
    ShadowEdit->setObjectName(QStringLiteral("ShadowEdit"));
    form->addRow(t(PicInPicTexts::Text), TextEdit);
    form->addRow(t(PicInPicTexts::Font), FontBox);
    form->addRow(t(PicInPicTexts::TextColour), FontColorBtn);
    form->addRow(t(PicInPicTexts::ShadowColour), ShadowColorBtn);
    form->addRow(t(PicInPicTexts::ShadowDistance), ShadowEdit);
    v->addLayout(form);
    OkBtn = AddOkCancel(this, v, t(PicInPicTexts::Cancel), [] { return true; });

    const IniFile ini(m_iniPath);
    // The stored name also goes into the edit field as plain text, because fontName() reads that
    // field and the family may not be installed. It comes second, since setCurrentFont can change
    // the field's text itself.
    FontBox->setCurrentFont(QFont(ini.ReadString(kSection, QStringLiteral("FontName"), QStringLiteral("Arial Black"))));
    FontBox->setEditText(ini.ReadString(kSection, QStringLiteral("FontName"), QStringLiteral("Arial Black")));
    setTextColour(colourFromHex(ini, QStringLiteral("FontColor"), QColor(255, 0, 0)));
    setShadowColour(colourFromHex(ini, QStringLiteral("ShadowColor"), QColor(0, 0, 0)));
    // Limited to the same 0 to 25 as shadow(), so a stored 40 shows as 25 and a stored -3 as 0.
    // The 8 stands in for a missing entry, unlike the 4 that shadow() gives for a field that holds
    // no number.
    ShadowEdit->setText(QString::number(std::clamp(ini.ReadInteger(kSection, QStringLiteral("Shadow"), 8), 0, 25)));

    auto pick = [this](bool shadowColour) {
        const QColor now = shadowColour ? m_shadowColour : m_textColour;
        // The colour dialog works with colour numbers, hence the conversion both ways. Without a
        // result the colour and its button stay as they are.
        if (const auto c = m_editor.context().dialogs->chooseColor(ColorNumberOf(now), windowTitle()))
            shadowColour ? setShadowColour(QColorOf(*c)) : setTextColour(QColorOf(*c));
    };
    connect(FontColorBtn, &QPushButton::clicked, this, [pick] { pick(false); });
    connect(ShadowColorBtn, &QPushButton::clicked, this, [pick] { pick(true); });
}

// Field and button change together here, so the colour on the button is the one save() writes. Set
// the field only through this method.
void TPicInPicFontForm::setTextColour(QColor c)
{
    m_textColour = c;
    paintSwatch(FontColorBtn, c);
}

void TPicInPicFontForm::setShadowColour(QColor c)
{
    m_shadowColour = c;
    paintSwatch(ShadowColorBtn, c);
}

QString TPicInPicFontForm::text() const
{
    const QString t = TextEdit->text();
    // Only a truly empty field is replaced; blanks count as text, whereas fontName() trims them
    // away.
    return t.isEmpty() ? PicInPicTexts::text(PicInPicTexts::YourText, m_editor.settings().languageNumber) : t;
}

QString TPicInPicFontForm::fontName() const
{
    const QString typed = FontBox->currentText().trimmed();
    return typed.isEmpty() ? QStringLiteral("Arial Black") : typed;
}

// Reads the field afresh on each call, so it is valid while the user types. " 7 " gives 7, "30"
// gives 25 and "-2" gives 0; an empty field, "abc" or "3.5" is no whole number and gives 4.
int TPicInPicFontForm::shadow() const
{
    bool ok = false;
    const int s = ShadowEdit->text().trimmed().toInt(&ok);
    return ok ? std::clamp(s, 0, 25) : 4;
}

// Stores the values as the getters correct them, not the raw field contents. The layer's text is
// left out, so each new dialog starts with the default text.
void TPicInPicFontForm::save() const
{
    IniFile ini(m_iniPath);
    ini.WriteString(kSection, QStringLiteral("FontName"), fontName());
    ini.WriteString(kSection, QStringLiteral("FontColor"), ColorToHexRaw(ColorNumberOf(m_textColour)));
    ini.WriteString(kSection, QStringLiteral("ShadowColor"), ColorToHexRaw(ColorNumberOf(m_shadowColour)));
    ini.WriteInteger(kSection, QStringLiteral("Shadow"), shadow());
    ini.UpdateFile();
}

// QDialog leads accept(), reject() and the window's close button here, which makes this the one
// place that saves on every such closing. The base call comes last, so whoever waits for the
// result finds the corrected fields.
void TPicInPicFontForm::done(int result)
{
    // The default text is filled in only on OK; after Cancel an empty field stays empty. The
    // distance below is corrected in both cases.
    if (result == QDialog::Accepted && TextEdit->text().isEmpty())
        TextEdit->setText(text());
    ShadowEdit->setText(QString::number(shadow()));
    save();
    QDialog::done(result);
}

// ---- picture with an effect mask --------------------------------------------------------

TPicInPicRGBALoaderForm::TPicInPicRGBALoaderForm(TBildModulForm &editor)
    : QDialog(&editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("PicInPicRGBALoaderForm"));
    setModal(true);
    setWindowTitle(T(PicInPicTexts::MorePictureEffect));
    auto *v = new QVBoxLayout(this);
    auto *h = new QHBoxLayout;
    Grid = new MaskGrid;
    Grid->setMinimumHeight(360);
    h->addWidget(Grid);
    MaskView = new QLabel;
    MaskView->setObjectName(QStringLiteral("MaskView"));
    MaskView->setMinimumSize(120, 120);
    h->addWidget(MaskView);
    PictureBox = new QScrollArea;
    PictureBox->setMinimumSize(360, 360);
    PictureView = new QLabel;
    PictureView->setObjectName(QStringLiteral("PictureView"));
    PictureBox->setWidget(PictureView);
    h->addWidget(PictureBox, 1);
    v->addLayout(h);
    auto *row = new QHBoxLayout;
    OpenBtn = new QPushButton(T(PicInPicTexts::OpenPicture));
    OpenBtn->setObjectName(QStringLiteral("OpenBtn"));
    ZoomInBtn = new QPushButton(T(PicInPicTexts::ZoomIn));
    ZoomOutBtn = new QPushButton(T(PicInPicTexts::ZoomOut));
    row->addWidget(OpenBtn);
    row->addWidget(ZoomInBtn);
    row->addWidget(ZoomOutBtn);
    row->addStretch(1);
    v->addLayout(row);
    // OK needs both images. The same condition is kept in the button's enabled state, which
    // chooseMask() and openPicture() each update for their half.
    OkBtn = AddOkCancel(this, v, T(PicInPicTexts::Cancel), [this] { return !m_picture.isNull() && !m_mask.isNull(); });
    OkBtn->setEnabled(false);

    connect(Grid, &MaskGrid::chosenChanged, this, [this](int k) { chooseMask(k); });
    connect(OpenBtn, &QPushButton::clicked, this, [this] {
        const QString file = m_editor.context().dialogs->openFile(
            T(PicInPicTexts::Open), {}, QStringLiteral("*.jpg;*.jpeg;*.bmp (*.jpg *.jpeg *.bmp)"));
        if (!file.isEmpty())
            openPicture(file);
    });
    connect(ZoomInBtn, &QPushButton::clicked, this, [this] { zoom(1.5); });
    // The exact inverse of zooming in, so one step each way returns to the same scale (0.24, 0.36,
    // 0.24) unless a limit was hit.
    connect(ZoomOutBtn, &QPushButton::clicked, this, [this] { zoom(1 / 1.5); });

    // The folder name is joined without a separator, so programFolder has to end with one.
    const QString folder = editor.context().folders.programFolder + QStringLiteral("masks/");
    Grid->fill(MaskGrid::ThumbnailsIn(folder));
    // Without thumbnails the dialog still opens after the message, but no mask can be chosen and
    // OK stays disabled. Otherwise the first mask is preselected; this has to stay at the end,
    // since chooseMask() uses the grid, the mask view and OkBtn.
    if (Grid->thumbnails().isEmpty())
        editor.context().dialogs->message(T(PicInPicTexts::MissingFiles) + QDir::toNativeSeparators(folder),
                                          windowTitle(), UserDialogs::Icon::Error);
    else
        chooseMask(0);
}

QString TPicInPicRGBALoaderForm::T(int id) const
{
    return PicInPicTexts::text(PicInPicTexts::Id(id), m_editor.settings().languageNumber);
}

// Replaces the mask only after the new one has loaded. A bad index or an unreadable file returns
// false and leaves the previous mask and its view in place; a failed load is logged, without a
// message to the user.
bool TPicInPicRGBALoaderForm::chooseMask(int index)
{
    if (index < 0 || index >= Grid->thumbnails().size())
        return false;
    const QString path = MaskGrid::MaskOf(Grid->thumbnails()[index]);
    const QImage mask = PictureFiles::load(path);
    if (mask.isNull()) {
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(PicInPicRGBALoaderForm.Mask): ") + path);
        return false;
    }
    m_mask = mask;
    // The mask as the grey picture of the alpha it gives.
    const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
    // Only the view is reduced; m_mask keeps its full size. A side of 500 shows as 120, and a side
    // of 2 would round to 0, which the lower limit lifts to 1 because scaling to an empty size
    // gives a null image.
    const QSize shown(std::max(1, int(std::lround(grey.width() * 0.24))), std::max(1, int(std::lround(grey.height() * 0.24))));
    MaskView->setPixmap(QPixmap::fromImage(grey.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    OkBtn->setEnabled(!m_picture.isNull());
    return true;
}

// On failure the earlier picture, its view and the state of OK remain. On success the current zoom
// carries over to the new picture.
bool TPicInPicRGBALoaderForm::openPicture(const QString &path)
{
    PictureFiles::LoadError error = PictureFiles::LoadError::None;
    const QImage picture = PictureFiles::load(path, &error);
    if (picture.isNull()) {
        m_editor.context().errorLog.append(QStringLiteral("LoadFileException(PicInPicRGBALoaderForm.Open): ") + path);
        m_editor.context().dialogs->message(T(PicInPicTexts::NotLoaded) + QDir::toNativeSeparators(path),
                                            windowTitle(), UserDialogs::Icon::Error);
        return false;
    }
    m_picture = picture;
    showPicture();
    OkBtn->setEnabled(!m_mask.isNull());
    return true;
}

void TPicInPicRGBALoaderForm::zoom(double factor)
{
    // The scale changes even before a picture is open and applies to the next one. Clamping breaks
    // the symmetry of the steps: from about 9.23 one step in stops at 10, and one step out then
    // gives 6.67.
    m_scale = std::clamp(m_scale * factor, 0.01, 10.0);
    showPicture();
}

void TPicInPicRGBALoaderForm::showPicture()
{
    if (m_picture.isNull())
        return;
    // Scaling starts from m_picture each time, not from the last view, so repeated zooming loses
    // no detail. At 0.24 a picture of 1000 x 800 shows as 240 x 192.
    const QSize size(std::max(1, int(std::lround(m_picture.width() * m_scale))),
                     std::max(1, int(std::lround(m_picture.height() * m_scale))));
    PictureView->setPixmap(QPixmap::fromImage(m_picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The scroll area does not resize its widget by default, so the label must take the new size
    // itself for the scroll bars to fit.
    PictureView->resize(size);
}
