#pragma once

#include "VideoJobFromSlideshow.h"

#include <QDialog>
#include <QMap>

#include <functional>

class AppContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The video format window: format, norm, resolution, codec and quality, and
// the disk space the video will need.
class DVDWizardForm : public QDialog
{
    Q_OBJECT
public:
    explicit DVDWizardForm(AppContext &ctx, QWidget *parent = nullptr);

    // Applies a format code: checks its button, sets the container item and
    // the code's presets.
    void setCode(const QString &code);
    QString code() const { return m_code; }
    QString containerItem() const { return m_containerItem; }
    VideoFormats::Norm norm() const;
    void setNorm(VideoFormats::Norm norm);
    int resolutionIndex() const;
    void setResolutionIndex(int index);
    int gp3Index() const;
    void setGp3Index(int index);
    bool burn() const;   // the burn box, effective only while enabled
    VideoFormatChoice choice(int audioKbit) const;

    // Picture times of the open slideshow for the estimate.
    std::function<QList<int>()> pictureSeconds;
    // Free space of the documents drive; shows it and the estimate.
    void computeDiskSpace();
    int estimateMb() const { return m_estimate; }
    qint64 freeMb() const { return m_freeMb; }

    // Saves the choices, closes the windows and starts the production with
    // the chosen code; answers whether it started.
    bool next();
    std::function<bool(const VideoFormatChoice &, bool burn)> startProduction;
    std::function<int()> audioKbit;

    // Runs the codec options dialog; tests answer for the user.
    std::function<int(QDialog &)> execDialog;
    void showCodecOptions();

    void readSettings();
    void writeSettings() const;

    QMap<QString, QRadioButton *> formatButtons;   // by code
    QRadioButton *RbHDVideo = nullptr;
    QRadioButton *PalRadioButton = nullptr;
    QRadioButton *NTSCRadioButton = nullptr;
    QComboBox *CbResolution = nullptr;
    QComboBox *Cb3gpResolutions = nullptr;
    QComboBox *CbCodecs = nullptr;
    QComboBox *CbCodecQual = nullptr;
    QCheckBox *ChkBurn = nullptr;
    QLineEdit *DiashowSizeEdit = nullptr;
    QLineEdit *FreeSpaceEdit = nullptr;
    QPushButton *CodecOptionsBtn = nullptr;
    QPushButton *CodecDownloadBtn = nullptr;   // menu of codec download pages
    QPushButton *WeiterBtn = nullptr;
    // Set while the selection window drives this window: the button
    // handlers keep the code it set.
    bool driven = false;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onFormatButton(const QString &code);
    void applyPresets();
    void updateEstimate();
    void fillCodecs();

    AppContext &m_ctx;
    QString m_code;
    QString m_containerItem;
    QList<int> m_seconds;   // picture times, read when the windows are shown
    int m_estimate = -1;
    qint64 m_freeMb = 0;
};
