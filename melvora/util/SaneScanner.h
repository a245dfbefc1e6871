#pragma once

#include <QString>

#include <functional>
#include <vector>

// Scanning through SANE: the scanners the system knows and one picture from
// one of them into a JPEG file. No window is opened; the caller runs these
// off the interface thread and shows progress and messages itself.
//
// Every call starts SANE and ends it again, so a scanner plugged in later is
// found by the next call. Calls must not overlap.
namespace SaneScanner {

struct Device {
    QString name;     // what SANE opens, e.g. "genesys:libusb:001:004"
    QString vendor;
    QString model;
    QString type;     // "flatbed scanner", "virtual device" ...

    // "Vendor Model (name)" for a list to choose from.
    QString label() const;
};

struct DeviceList {
    std::vector<Device> devices;
    QString error;    // SANE's message when it could not be asked at all
};

// Scanners attached to this computer; with `network`, also those that
// backends find on the network (which asks hosts on the network and may
// set up network libraries, so only on the user's request).
DeviceList ListDevices(bool network = false);

struct ScanOptions {
    int resolution = 300;   // dots per inch; the nearest the device offers
    bool colour = true;     // colour mode when the device has one
};

struct ScanResult {
    enum class Status { Scanned, Cancelled, Failed };
    Status status = Status::Failed;
    QString message;        // the scanner's message when it failed
    bool ok() const { return status == Status::Scanned; }
};

// Called with 0 ... 100 while the picture comes in; answering false
// cancels the scan.
using Progress = std::function<bool(int percent)>;

// Scans one picture from the device (the first device SANE lists when
// device is empty) and writes it to jpegPath as a 24-bit JPEG. Nothing is
// written when the scan fails or is cancelled. The first device is looked
// for among the attached ones only.
ScanResult ScanToJpeg(const QString &device, const QString &jpegPath, const ScanOptions &options = {},
                      const Progress &progress = {});

} // namespace SaneScanner
