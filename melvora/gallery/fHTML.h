#pragma once

#include "GalleryBuild.h"
#include "GallerySettings.h"

#include <QDialog>

class AppContext;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TFTPForm;
class TWebbroserForm;

// The gallery window: the options of the slideshow's web gallery, the build
// (on a worker thread, with progress), the upload and the preview.
class THTMLForm : public QDialog
{
    Q_OBJECT
public:
    struct Input {
        QString programFolder;      // with trailing '/'
        QString title;
        bool gradientLook = true;
        QStringList entries;        // "path | text" per picture
        QString programName;
        QString sidePicture;
        QString settingsFile;
    };

    explicit THTMLForm(AppContext &ctx, QWidget *parent = nullptr);
    ~THTMLForm() override;

    // Takes the inputs and shows the window modally. Accepted when at least
    // one gallery was built while it was open.
    int open(const Input &input);
    // The same without waiting.
    void showWith(const Input &input);

    QLabel *Label16 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *PicProRowMaskEdit = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *SmallPicMaskEdit = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *LargePicMaskEdit = nullptr;
    QCheckBox *TextCheckBox = nullptr;
    QCheckBox *FileNameCheckBox = nullptr;
    QCheckBox *RahmenCheckBox = nullptr;
    QPushButton *PathAdvGlowButton = nullptr;
    QLineEdit *PathEdit = nullptr;
    QGroupBox *GroupBox2 = nullptr;
    QPushButton *BKGColorButton = nullptr;
    QLabel *BKGColorPanel = nullptr;
    QPushButton *TextcolorButton = nullptr;
    QLabel *TextColorPanel = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLabel *ButtonPreview = nullptr;
    QLabel *KonvertLabel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;

    const GallerySettings &settings() const { return m_settings; }
    QString workingFolder() const;
    TWebbroserForm *preview() const { return m_preview; }
    bool building() const { return m_building; }
    // The preview after a build; tests switch it off.
    bool showPreviewAfterBuild = true;

    void BitBtn1Click();
    TFTPForm *BitBtn2Click();
    void BitBtn3Click();

signals:
    void buildFinished(const GalleryResult &result);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showSettings();
    void chooseColour(int *colour, QLabel *swatch);
    void showSwatch(QLabel *swatch, int colour);
    void buildDone(const GalleryResult &result);

    AppContext &m_ctx;
    Input m_input;
    GallerySettings m_settings;
    QLabel *m_side = nullptr;
    TWebbroserForm *m_preview = nullptr;
    bool m_building = false;
    bool m_built = false;
};
