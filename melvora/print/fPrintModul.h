#pragma once

#include "MailPictures.h"
#include "PrintLayout.h"
#include "PrintModulSettings.h"
#include "PrintPreview.h"
#include "StudioDialog.h"

class QCheckBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QSlider;
class QTableWidget;

// The print module: the editor's pictures in a list with a tick and a text
// each, and one of three panels: printing pictures (photo formats, whole
// pages, thumbnails, photo cards), printing a photo album, or sending the
// pictures by e-mail.
class TPrintModulForm : public StudioDialog
{
    Q_OBJECT

public:
    enum class Mode { Pictures = 0, Album = 1, Email = 2 };
    enum Column { ColThumb = 0, ColTick = 1, ColThumbPath = 2, ColText = 3, ColName = 4 };

    TPrintModulForm(Mode mode, const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent = nullptr);
    ~TPrintModulForm() override;

    Mode mode() const { return m_mode; }
    bool textsEditable() const { return m_mode != Mode::Email; }

    // The main button: the preview of the pages, or the mail prepared and
    // the window closed (accepted) for the editor to send it.
    void PrintBitBtnClick();
    // The pages the current choices give for the ticked rows.
    PrintDocument pages();
    PrintLayout::Options layoutOptions() const;
    // The mail prepared by "E-Mail versenden" and its recipient.
    const MailPictures::Mail &mail() const { return m_mail; }
    QString recipient() const { return m_recipient; }

    // Settings as the controls hold them, and back.
    PrintModulSettings::Settings settingsFromControls() const;
    PrintModulSettings::Album albumFromControls() const;
    void saveSettings();

    QString printModulIni() const { return m_input.settingsFolder + QStringLiteral("printmodul.ini"); }
    QString photoAlbumIni() const { return m_input.settingsFolder + QStringLiteral("photoalbum.ini"); }
    QString albumTextsIni() const { return m_input.settingsFolder + QStringLiteral("photoalbum-texts.ini"); }
    QString sendFolder() const { return m_input.settingsFolder + QStringLiteral("sendmails/"); }

    PrintPreview preview;   // how the pages are shown (tests replace its execDialog)

    QLabel *HeadlineLabel = nullptr;
    QTableWidget *GalleryNextGrid = nullptr;
    QPushButton *AlleMarkierenBtn = nullptr;
    QPushButton *AlleUnmarkierenBtn = nullptr;
    QPushButton *BildHochBtn = nullptr;
    QPushButton *BildRunterBtn = nullptr;
    QPushButton *PrintBitBtn = nullptr;
    QPushButton *AbortBitBtn = nullptr;
    QProgressBar *ProgressBar = nullptr;
    QLabel *ProgressLabel = nullptr;

    QWidget *PrintPanel = nullptr;
    QRadioButton *AlleBilderRadio = nullptr;
    QRadioButton *ThumbnailsRadio = nullptr;
    QRadioButton *FotocardsRadio = nullptr;
    QGroupBox *BildformatGroup = nullptr;
    QRadioButton *Format9x13Radio = nullptr;
    QRadioButton *Format10x15Radio = nullptr;
    QRadioButton *Format13x18Radio = nullptr;
    QRadioButton *AndereGroesseRadio = nullptr;
    QRadioButton *DinA4Radio = nullptr;
    QRadioButton *DinA5Radio = nullptr;
    QLineEdit *WidthEdit = nullptr;
    QLabel *WidthLabel = nullptr;
    QGroupBox *AusrichtungGroup = nullptr;
    QCheckBox *CenterCheckBox = nullptr;
    QGroupBox *TexteGroup = nullptr;
    QCheckBox *FileNameCheckBox = nullptr;
    QCheckBox *TextCheckBox = nullptr;
    QPushButton *TexteEingebenBtn = nullptr;
    QCheckBox *FooterCheckBox = nullptr;
    QGroupBox *FotocardsGroup = nullptr;
    QRadioButton *Card9x13Radio = nullptr;
    QRadioButton *Card10x15Radio = nullptr;
    QRadioButton *Card13x18Radio = nullptr;

    QWidget *PhotoalbumPanel = nullptr;
    QLineEdit *TitleEdit = nullptr;
    QFontComboBox *TitleFontBox = nullptr;
    QSlider *TitleSizeBar = nullptr;
    QLineEdit *TitleSizeEdit = nullptr;
    QPushButton *TitleColorBtn = nullptr;
    QLabel *TitleColorSwatch = nullptr;
    QGroupBox *AlbumTexteGroup = nullptr;
    QCheckBox *AlbumTextCheckBox = nullptr;
    QPushButton *AlbumTexteEingebenBtn = nullptr;
    QCheckBox *AlbumFooterCheckBox = nullptr;
    QFontComboBox *TextFontBox = nullptr;
    QSlider *TextSizeBar = nullptr;
    QLineEdit *TextSizeEdit = nullptr;
    QPushButton *TextColorBtn = nullptr;
    QLabel *TextColorSwatch = nullptr;
    QCheckBox *ShadowCheckBox = nullptr;
    QLabel *BackgroundLabel = nullptr;
    QPushButton *BackgroundChooseBtn = nullptr;
    QPushButton *BackgroundClearBtn = nullptr;

    QWidget *EmailPanel = nullptr;
    QLineEdit *EmailEdit = nullptr;
    QRadioButton *BigPicRadio = nullptr;
    QRadioButton *MiddlePicRadio = nullptr;
    QRadioButton *SmallPicRadio = nullptr;
    QRadioButton *OriginalPicRadio = nullptr;

protected:
    void done(int result) override;

private:
    void buildList();
    QWidget *buildPrintPanel();
    QWidget *buildAlbumPanel();
    QWidget *buildEmailPanel();
    void loadList();
    void settingsToControls(const PrintModulSettings::Settings &s, const PrintModulSettings::Album &a);
    void updatePrintPanel();
    void textEdited(int row, int column);
    void sendEmail();
    QString workingPath(int row) const;
    QList<int> tickedRows() const;
    void showProgress(int percent);

    Mode m_mode;
    PrintModulSettings::AlbumTexts m_texts;
    QColor m_titleColour = Qt::black;
    QColor m_textColour = Qt::black;
    QString m_background;
    MailPictures::Mail m_mail;
    QString m_recipient;
};
