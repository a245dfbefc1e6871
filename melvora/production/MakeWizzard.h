#pragma once

#include <QDialog>

#include <functional>

class AppContext;
class QLabel;
class QPushButton;
class QRadioButton;

// "What do you want to make?": the eight output options of step 4. The
// chosen option is read from the radio buttons after the window closes.
class MakeWizzard : public QDialog
{
    Q_OBJECT
public:
    explicit MakeWizzard(AppContext &ctx, QWidget *parent = nullptr);

    QRadioButton *HTMLRadioButton = nullptr;
    QRadioButton *PCRadioButton = nullptr;
    QRadioButton *CDROMRadioButton = nullptr;
    QRadioButton *DVDRadioButton = nullptr;
    QRadioButton *ScreenSaverRadioButton = nullptr;
    QRadioButton *rbUTube = nullptr;
    QRadioButton *RbPortable = nullptr;
    QRadioButton *rbOpenFolder = nullptr;
    QPushButton *WeiterBtn = nullptr;
    QPushButton *AbbrechenBtn = nullptr;
    QPushButton *HilfeBtn = nullptr;

    // Clears the choice and sets the captions that depend on edition and
    // language; called before every showing.
    void prepare();
    // Video options open the video selection window; it answers whether the
    // production was started.
    std::function<bool()> showVideoSelect;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void next();
    QList<QRadioButton *> options() const;

    AppContext &m_ctx;
    QLabel *m_side = nullptr;
};
