#pragma once

#include "util/SaneScanner.h"

#include <QObject>
#include <QString>

#include <functional>

class AppContext;
class TMainForm;

// The scanner commands of the main menu: "Treiber auswählen" picks the
// scanner from the SANE devices (kept in the program settings),
// "Einlesen starten" scans one picture and appends it to the open
// slideshow. SANE works on a background thread while a progress window
// keeps the main window responsive.
class ScanCommands : public QObject
{
    Q_OBJECT

public:
    ScanCommands(TMainForm &form, AppContext &ctx);

    void chooseDriver();
    void scanPicture();

    // Where a scan lands before it is copied into the slideshow.
    QString scanFile() const;
    // The SANE name of the chosen scanner (Generator.ini, ScanDevice);
    // empty until the user chose one.
    QString chosenDevice() const;

private:
    // Runs work off the interface thread and waits for it with a progress
    // window; work gets a progress callback that answers false once the
    // user cancelled.
    template <typename Result>
    Result inBackground(const QString &label, const std::function<Result(const SaneScanner::Progress &)> &work);
    // The devices, or nothing after telling the user why there are none.
    std::vector<SaneScanner::Device> devicesOrMessage(bool network = false, bool sayNone = true);
    void showError(const QString &message);
    void setBusy(bool busy);
    void setChosenDevice(const QString &name);

    TMainForm &m_form;
    AppContext &m_ctx;
    bool m_busy = false;
};
