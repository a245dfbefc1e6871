#pragma once

#include <QString>

// Texts of the picture-in-picture, masks and text-page tools. German for
// language number 1, English for every other.
namespace PicInPicTexts {

enum Id : int {
    Title, HeadingClipart, HeadingPicture, HeadingSymbol, HeadingObjects,
    HintClipart, HintPicture, HintSymbol, HintObject,
    MorePicture, MorePictureEffect, Clipart, Symbols, Text, Expert, ClickClipart, Credit,
    MissingFiles, Open, Balloon, Transparency, Rotation,
    Turn90, Turn180, MirrorVertical, MirrorHorizontal, Forward, Backward, Remove,
    Zoom, Zoom100, Fit, SaveChanges, Ok, Cancel, NotLoaded,
    MasksTitle, BackgroundColour, OwnMask, ZoomIn, ZoomOut,
    OpenPicture, YourText, Font, TextColour, ShadowColour, ShadowDistance,
    Count
};

QString text(Id id, int languageNumber);

} // namespace PicInPicTexts
