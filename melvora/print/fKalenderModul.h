#pragma once

#include "CalendarLayout.h"
#include "PrintPreview.h"
#include "StudioDialog.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// "Kalender drucken": twelve pictures of the editor's list, ticked and put
// in order (the first ticked is January), a layout of the thirty, the year,
// and the fonts and colours of months and days.
class TKalenderModulForm : public StudioDialog
{
    Q_OBJECT

public:
    enum Column { ColThumb = 0, ColTick = 1, ColThumbPath = 2, ColMonth = 3, ColName = 4, ColOrientation = 5 };

    TKalenderModulForm(const PrintStudioInput &input, UserDialogs &dialogs, QWidget *parent = nullptr);

    QString settingsIni() const { return m_input.settingsFolder + QStringLiteral("calendermodul.ini"); }
    QString picsIni() const { return m_input.settingsFolder + QStringLiteral("calenderpics.ini"); }
    QString picsTotalIni() const { return m_input.settingsFolder + QStringLiteral("calenderpicstotal.ini"); }
    QString layoutFile() const;
    QString layoutPicture() const;

    CalendarLayout::Settings settingsFromControls() const;
    void setLayoutNumber(int number);
    void assignMonths();
    void saveSettings();
    // "Vorschau / Drucken".
    void PreviewBtnClick();

    PrintPreview preview;

    QLabel *HeadlineLabel = nullptr;
    QTableWidget *GalleryNextGrid = nullptr;
    QPushButton *BildHochBtn = nullptr;
    QPushButton *BildRunterBtn = nullptr;
    QSpinBox *LayoutEdit = nullptr;
    QPushButton *LayoutImage = nullptr;
    QLabel *Tipp1Label = nullptr;
    QLabel *Tipp2Label = nullptr;
    QLabel *Tipp3Label = nullptr;
    QLineEdit *YearEdit = nullptr;
    QFontComboBox *MonthFontBox = nullptr;
    QComboBox *MonthSizeBox = nullptr;
    QCheckBox *MonthBoldCheckBox = nullptr;
    QCheckBox *MonthItalicCheckBox = nullptr;
    QPushButton *MonthColorBtn = nullptr;
    QLabel *MonthColorSwatch = nullptr;
    QCheckBox *MonthShadowCheckBox = nullptr;
    QPushButton *MonthShadowColorBtn = nullptr;
    QLabel *MonthShadowColorSwatch = nullptr;
    QComboBox *DayFontBox = nullptr;
    QCheckBox *DayBoldCheckBox = nullptr;
    QCheckBox *DayItalicCheckBox = nullptr;
    QPushButton *WeekDayColorBtn = nullptr;
    QLabel *WeekDayColorSwatch = nullptr;
    QPushButton *SundayColorBtn = nullptr;
    QLabel *SundayColorSwatch = nullptr;
    QPushButton *BkgColorBtn = nullptr;
    QLabel *BkgColorSwatch = nullptr;
    QPushButton *PreviewBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

protected:
    void done(int result) override;

private:
    void loadList();
    void settingsToControls(const CalendarLayout::Settings &s);

    QColor m_monthColour, m_shadowColour, m_weekDayColour, m_sundayColour, m_background;
    CalendarLayout::Kind m_kind = CalendarLayout::Kind::Horizontal;
    bool m_assigning = false;
};

// "Tipp's": the calendar advertised in the German editor around the turn
// of the year; ticking "Tipp nicht mehr anzeigen" switches it off for good.
class TKalenderTipForm : public QDialog
{
    Q_OBJECT

public:
    explicit TKalenderTipForm(const QString &switchOffFile, QWidget *parent = nullptr);

    QCheckBox *NoTipCheckBox = nullptr;
    QPushButton *CloseBtn = nullptr;

protected:
    void done(int result) override;

private:
    QString m_switchOffFile;
};
