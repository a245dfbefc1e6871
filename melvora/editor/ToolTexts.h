/*
 * Gives each text of the editor's tools a number, so that a tool asks text() for an id and a
 * language instead of holding the words itself.
 */
#pragma once

#include <QString>

// Texts of the editor's geometry, batch, conversion, file-type, morph,
// drawing, text and symbol tools in the editor's five languages (language
// number 1 German, 2 English, 3 Spanish, 4 Italian, 5 French).
namespace ToolTexts {

// The values count up from 0 without gaps, so an id inserted in the middle shifts all that follow.
// Anything arranged by these numbers has to change along with them.
enum Id : int {
    // rotation
    RotateTitle, RotateRight, RotateLeft, Apply, Cancel, Angle,
    // size
    SizeHeading, PictureSizeHeading, Unit, Pixel, WidthPixel, HeightPixel, WidthCm, HeightCm, WidthMm, HeightMm,
    Resolution, ChooseFormat, Portrait, Landscape, KeepAspect, TooLarge, FixedFormats,
    // batch
    BatchChoice, BatchResize, BatchShadow, BatchBrightness, BatchColour, BatchAuto, Next, ChooseFirst,
    BatchHeading, NewWidth, HeightFollows, NoNumber, AllPictures, ShadowPrompt, BackgroundColour,
    BatchRunning, BatchCancel, BatchFailed, BatchDone, BatchStopped, BatchCancelled, FolderNotWritable,
    // conversion
    ConvertHeading, ConvertButton, MarkAll, UnmarkAll, FileType, OriginalSize, OtherSize, ConvertQuestion,
    // file types
    FileTypesTitle, LinkWith, Unlink, LinkAllWith, Help, FileTypesHelp, RegJpeg, RegGif, RegTiff, RegBmp, RegAll,
    FreeJpeg, FreeGif, FreeTiff, FreeBmp, FileTypesFailed,
    // morph
    MorphTitle, MorphStrength, BrushSize, Feather, Pressure, Pinch, Softness, Strength, Petals, Rate, Reset,
    BrushMask, Warp, Zoom, Twirl, Flower, Tool, BrushGroup,
    // airbrush
    AirbrushTitle, Size, Opacity, BrushColour, PickColour, PickHint, Undo, Fit, SaveChanges,
    ShapeRound, ShapeSquare, ShapeSlashLeft, ShapeSlashRight, ShapeHorizontal, ShapeVertical, ShapeSpray, Close,
    // text
    TextTitle, TextLabel, FontLabel, FontSize, TextRotation, ShadowDistance, FontColour, LightColour, ShadowColour,
    RotationOneLine, InitialText, TextStylePrompt,
    // These must stay consecutive and in the order of TextOverlay::Style, because StyleNames adds
    // the style number to Style0: DropShadow is 9 and takes Style9. A new style needs its id
    // directly after Style11.
    Style0, Style1, Style2, Style3, Style4, Style5, Style6, Style7, Style8, Style9, Style10, Style11, OkButton,
    // symbols
    SymbolTitle, ShapeRectangle, ShapeEllipse, ShapePolygon, ShapeStar, ShapeLine, ShapeTriangle, LineColour,
    FillColour, FillSymbol, LineWidth, SymbolAspect, RoundCorners, CornerCount, SpikeCount, SpikeLength,
    // Has to stay last, where its value equals the number of ids before it.
    Count
};

QString text(Id id, int languageNumber);

} // namespace ToolTexts
