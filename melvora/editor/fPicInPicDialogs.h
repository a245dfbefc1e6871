#pragma once

#include <QColor>
#include <QDialog>
#include <QImage>

class MaskGrid;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class TBildModulForm;

// The text-layer dialog of the picture-in-picture tool: text, font, text
// and shadow colour, shadow distance. Font, colours and distance are read
// from "text_picinpic.ini" (section "Text") when it opens and written back
// at every closing.
class TPicInPicFontForm : public QDialog
{
    Q_OBJECT

public:
    TPicInPicFontForm(TBildModulForm &editor, const QString &iniPath);

    // The values as OK leaves them (an empty text becomes "Ihr Text", a
    // distance that is no number "4").
    QString text() const;
    QString fontName() const;
    QColor textColour() const { return m_textColour; }
    QColor shadowColour() const { return m_shadowColour; }
    int shadow() const;
    void setTextColour(QColor c);
    void setShadowColour(QColor c);

    QLineEdit *TextEdit = nullptr;
    QFontComboBox *FontBox = nullptr;
    QPushButton *FontColorBtn = nullptr;
    QPushButton *ShadowColorBtn = nullptr;
    QLineEdit *ShadowEdit = nullptr;
    QPushButton *OkBtn = nullptr;

    void done(int result) override;

private:
    void save() const;

    TBildModulForm &m_editor;
    QString m_iniPath;
    QColor m_textColour{255, 0, 0};
    QColor m_shadowColour{0, 0, 0};
};

// "Weiteres Bild mit Effekt": a picture and an effect mask from "masks/";
// the mask decides where the picture shows.
class TPicInPicRGBALoaderForm : public QDialog
{
    Q_OBJECT

public:
    explicit TPicInPicRGBALoaderForm(TBildModulForm &editor);

    // "Bild öffnen" with the chosen file; false when it does not load.
    bool openPicture(const QString &path);
    bool chooseMask(int index);
    const QImage &picture() const { return m_picture; }
    const QImage &mask() const { return m_mask; }
    double pictureScale() const { return m_scale; }
    void zoom(double factor);

    MaskGrid *Grid = nullptr;
    QLabel *MaskView = nullptr;
    QLabel *PictureView = nullptr;
    QScrollArea *PictureBox = nullptr;
    QPushButton *OpenBtn = nullptr;
    QPushButton *ZoomInBtn = nullptr;
    QPushButton *ZoomOutBtn = nullptr;
    QPushButton *OkBtn = nullptr;

private:
    QString T(int id) const;
    void showPicture();

    TBildModulForm &m_editor;
    QImage m_picture;
    QImage m_mask;
    double m_scale = 0.24;
};
