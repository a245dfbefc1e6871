#pragma once

#include <QDialog>
#include <QImage>

class MaskGrid;
class QLabel;
class QPushButton;
class QScrollArea;
class TBildModulForm;

// The masks dialog ("Masken"): the picture laid over a plain background
// colour through a grey mask, so that it fades or breaks off into the
// background along the mask's shape. The editor hands the picture over in
// "gr32.bmp"; every compose starts again from that file and the
// background picture "maskk-bkg.bmp"; OK writes the result back into the
// hand-off file. Made for one use.
class TMasksForm : public QDialog
{
    Q_OBJECT

public:
    TMasksForm(TBildModulForm &editor, const QString &picturePath);
    ~TMasksForm() override;

    // A mask of the grid (0-based) or any mask file; false when it does
    // not load (the previous state stays).
    bool chooseMask(int index);
    bool useMask(const QString &path);
    // "Hintergrundfarbe" with its colour number chosen.
    bool setBackground(int colour);
    int background() const { return m_background; }
    const QImage &composed() const { return m_result; }
    double viewScale() const { return m_scale; }
    void setViewScale(double scale);
    bool writeResult();

    MaskGrid *Grid = nullptr;
    QScrollArea *ViewBox = nullptr;
    QLabel *ImgView = nullptr;
    QPushButton *BkgColorBtn = nullptr;
    QPushButton *OwnMaskBtn = nullptr;
    QPushButton *ZoomInBtn = nullptr;
    QPushButton *ZoomOutBtn = nullptr;
    QPushButton *OkBtn = nullptr;

private:
    QString T(int id) const;
    bool compose(const QString &maskPath);
    void showResult();

    TBildModulForm &m_editor;
    QString m_picturePath;
    QString m_backgroundPath;
    QString m_maskPath;
    QImage m_result;
    int m_background = 0xFFFFFF;
    double m_scale = 1.0;
};
