#pragma once

#include <QString>

// The burner's own texts. It has German and English only; every other
// language reads the English ones.
enum class BurnText {
    Window, ProgressLabel, SourceGroup, DriveLabel,
    TypeVideoCd,       // IDS_10
    Source,            // IDS_11
    EraseCdRw,         // IDS_12
    WriteCd,           // IDS_13
    TypeDataDisc,      // IDS_14
    EraseDataDisc,     // IDS_16
    WriteDataDisc,     // IDS_17
    NoRecorder,        // IDS_18
    NoData,            // IDS_1
    CueSheetError,     // IDS_22
    Title,             // IDS_23
    InsertMedia,       // IDS_24
    NotEnoughSpace,    // IDS_26
    WritingCueSheet,   // IDS_28
    StartBurning,      // IDS_37
    StartWriting,      // IDS_39
    NeededSpace,       // IDS_15
    WriteError,        // IDS_47
    WriteFinished,     // IDS_49
    NoDisc,            // IDS_50
    EraseError,        // IDS_54
    Erased,            // IDS_55
    Erasing,
    ImageFile,         // the image-file entry of the drive list
    ImageFileDialog,   // title of its file dialog
    VcdCreateError,
};

// Texts of one language word ("GERMAN" gives German, anything else English).
class BurnTexts
{
public:
    explicit BurnTexts(const QString &languageWord = QStringLiteral("GERMAN"));
    QString operator()(BurnText key) const;
    bool german() const { return m_german; }

private:
    bool m_german;
};
